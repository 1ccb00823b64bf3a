#pragma once
// Test operations of the reminder list.
#include "HandlerKit.h"

namespace office {

class ReminderTestHandlers {
public:
    /// "TestReminders"(openCount, doneCount): the caller's position keeps only that many open and
    /// done reminders, all ahead of now, an hour apart. The first open one and the first done one
    /// are about a letter of the position's inbox (when it has one); every text says its number,
    /// the open ones "open N", the done ones "done N".
    static void addTestOperations(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
