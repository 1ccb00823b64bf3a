#pragma once
// Long letter boxes for the demo: routine circulars that every position received over the last
// months (read and unread, some flagged, urgent, confidential or with a deadline), so that each
// inbox pages; and the archives: every position has filed its oldest letters, one into the
// organisation's archive and one into its own second personal archive (both moved out of the
// inbox), and one more into the organisation's archive while keeping it in the inbox.
#include <QtGlobal>
#include <functional>

namespace office {
class OfficeStore;
}

namespace office::demo {

class DemoBoxes {
public:
    /// Sends the circulars, numbered by `secretariat` in the series that `lastNumberBefore` (of a
    /// date) says has run so far. Runs before the other letters, so numbers follow dates.
    static void seedCirculars(OfficeStore& store, qint64 now, qint64 secretariat,
                              const std::function<qint64(qint64)>& lastNumberBefore);
    /// Files the letters already stored. Runs inside the seeding transaction.
    static void seed(OfficeStore& store, qint64 now);
};

}  // namespace office::demo
