#pragma once
// A whole letter as the composer and the reader get it (LetterDetailModel), and its text.
#include <QString>

#include "OfficeStore.h"
#include "WireValue.h"

namespace office {

class LetterDetails {
public:
    /// The letter held by the position through `referral` (its code goes out as LetterCode).
    static WireValue detail(OfficeStore& store, qint64 letterId, qint64 referral, qint64 viewer);
    /// Whether the letter is a draft that `position` wrote: only then may its attachments change.
    static bool isWritersDraft(OfficeStore& store, qint64 letterId, qint64 position);
    /// The letter's attachments; the viewer may delete them when the letter is its own draft.
    static WireValue attachments(OfficeStore& store, qint64 letterId, qint64 viewer);
    /// The letter's text: its text pages in order, or the text it was created with.
    static QString text(OfficeStore& store, qint64 letterId);
    /// A text page as stored: a 2-byte big-endian length, then that many bytes of UTF-8.
    static QByteArray textPage(const QString& text);
    static QString fromTextPage(const QByteArray& page);
};

}  // namespace office
