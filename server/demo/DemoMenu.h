#pragma once
// What the side menu shows in the demo: every position finds fresh unread letters in its inbox
// under two referral types and in its first inbox folder, and has reminders still ahead beside
// the overdue ones.
#include <QtGlobal>

namespace office {
class OfficeStore;
}

namespace office::demo {

class DemoMenu {
public:
    /// Adds the letters and reminders to what is stored already. Runs inside the seeding
    /// transaction.
    static void seed(OfficeStore& store, qint64 now);
};

}  // namespace office::demo
