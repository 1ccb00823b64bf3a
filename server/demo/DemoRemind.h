#pragma once
// The reminders of the demo user's first position fill more than one page of the reminder list:
// two dozen open ones over the coming weeks, several about letters in its inbox, and a few done.
#include <QtGlobal>

namespace office {
class OfficeStore;
}

namespace office::demo {

class DemoRemind {
public:
    /// Adds the reminders to what is stored already. Runs inside the seeding transaction.
    static void seed(OfficeStore& store, qint64 now);
};

}  // namespace office::demo
