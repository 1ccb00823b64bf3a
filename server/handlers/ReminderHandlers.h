#pragma once
// Reminders (add, list in pages, delay, close, delete), the positions they may be addressed to,
// and the two letter searches.
#include "HandlerKit.h"

namespace office {

class ReminderHandlers {
public:
    static void add(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
