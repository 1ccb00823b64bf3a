#pragma once
// Drafts the demo user is writing, one of each kind the composer edits: a typed text, a pen
// drawing on the official letterhead, a picture of a signed page, and one written in a word
// processor elsewhere that the composer keeps as it is.
#include <QString>

namespace office {
class OfficeStore;
}

namespace office::demo {

class DemoCompose {
public:
    /// The four drafts of every position of the first user, addressed to another user's default
    /// position; templates and the files' organisation must be there already. Runs inside the
    /// seeding transaction.
    static void seed(OfficeStore& store, const QString& filesDir, qint64 now);

    /// A text page as the composer stores it: a 2-byte big-endian byte count, then the UTF-8.
    static QByteArray textPage(const QString& text);
};

}  // namespace office::demo
