#pragma once
// The workbench and the menu: dashboard counters, day tips, announcements, the position's
// folders and referral types with their counts, the archives and the send types.
#include "HandlerKit.h"

namespace office {

class WorkbenchHandlers {
public:
    static void add(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
