#pragma once
// Reminders (add, list in pages, delay, close, delete) and the positions they may be addressed to.
#include "HandlerKit.h"

namespace office {

class ReminderHandlers {
public:
    static void add(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
