#pragma once
// How the demo's letters travelled after they were first sent: referrals passed on from one desk
// to the next (one written with the tablet pen, one with formatted text), a letter that went
// through many hands, and the notes people left on letters of the finance manager's inbox.
#include <QString>

namespace office {
class OfficeStore;
}

namespace office::demo {

class DemoHistory {
public:
    /// Adds the histories to the letters already stored; the pen drawings go to
    /// `filesDir`/pictures/pen. Runs inside the seeding transaction.
    static void seed(OfficeStore& store, const QString& filesDir, qint64 now);
};

}  // namespace office::demo
