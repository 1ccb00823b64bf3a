#pragma once
// Letter rows (InboxModel records) as a position sees them. Every box is a filter over the
// referrals: the ones it received, the ones it sent, its own referrals of drafts and the ones it
// filed. The filters are fixed texts of this file; what a client sends is only ever bound.
#include <QList>
#include <QVariant>

#include "OfficeStore.h"
#include "WireValue.h"
#include "handlers/HandlerKit.h"

namespace office {

class LetterRows {
public:
    enum class Box { Inbox, Sent, Draft, Archive, PersonalArchive, Visible };

    struct Filter {
        Filter(Box b, qint64 p) : box(b), position(p) {}
        Box box = Box::Inbox;
        qint64 position = 0;
        QVariant folderId;       // employee folder
        QVariant referTypeId;    // referral type
        QVariant archiveId;      // archive or personal archive
        QVariant from, to;       // bounds of the received time, in ms
        // Searches: extra conditions, each a fixed clause with one bound value.
        QList<std::pair<const char*, QVariant>> extra;
    };

    /// One page of a box and the count of all its rows.
    static Answer page(OfficeStore& store, const Filter& filter, const PageRequest& page);
    /// The row of one referral as `viewer` sees it.
    static WireValue row(OfficeStore& store, qint64 referralId, qint64 viewer);
    /// All rows of a box and the unread ones among them.
    static std::pair<qint64, qint64> count(OfficeStore& store, const Filter& filter);
    /// Unread rows of the position's inbox.
    static qint64 unread(OfficeStore& store, qint64 position);

    /// The referral through which `position` acts on the letter a code names: the code's own
    /// referral when the position received or holds it, else the position's live referral of
    /// the same letter. Faults "Not found" when the position has none.
    static qint64 ownReferral(OfficeStore& store, qint64 position, const QString& code);
    /// The letter a code names, when the position may see it; faults "Not found" otherwise.
    static qint64 visibleLetter(OfficeStore& store, qint64 position, const QString& code);
};

}  // namespace office
