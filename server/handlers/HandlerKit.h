#pragma once
// What every handler shares: reading its parameters, the faults it answers with, pages, the
// texts the service writes for dates and the codes it hands out for letters and contacts.
#include <QHash>
#include <QString>
#include <functional>

#include "OfficeService.h"

namespace office {

using Handler = std::function<Answer(Call&)>;
using HandlerMap = QHash<QString, Handler>;

/// A page asked for: `size` 0 means every record.
struct PageRequest {
    qint64 index = 0;
    qint64 size = 0;
    qint64 offset() const { return index * size; }
    /// SQLite's LIMIT: -1 for no limit.
    qint64 limit() const { return size == 0 ? -1 : size; }
};

class HandlerKit {
public:
    static QString text(const Call& call, const char* name);
    /// An integer parameter; nil answers `fallback`.
    static qint64 integer(const Call& call, const char* name, qint64 fallback = 0);
    static bool isNil(const Call& call, const char* name);
    static bool flag(const Call& call, const char* name, bool fallback = false);
    static QStringList texts(const Call& call, const char* name);
    static PageRequest page(const Call& call);

    /// "%text%" for LIKE ... ESCAPE '\\', the pattern characters of the text taken literally.
    static QString containing(const QString& text);

    [[noreturn]] static void badArgument(const QString& parameter);
    [[noreturn]] static void notFound(const QString& what);
    [[noreturn]] static void notAllowed();

    static Answer done() { return Answer{WireValue::boolean(true), {}, {}}; }
    static Answer value(WireValue v) { return Answer{std::move(v), {}, {}}; }

    /// The referral type of a receiver none was chosen for: a copy goes "for information"
    /// (type 2 as the store is seeded), the others "for action" (type 1).
    static qint64 defaultReferType(const QString& copyType);

    /// "LR-<referral id>"; `referralId` of a code, 0 when it is not one.
    static QString letterCode(qint64 referralId);
    static qint64 referralOf(const QString& code);
    /// Contacts are positions: "P-<position id>".
    static QString contactCode(qint64 positionId);
    static qint64 positionOfContact(const QString& code);

    /// Display texts in the Solar Hijri calendar: "1402/12/15" and "1402/12/15 10:05".
    static QString solarDate(qint64 ms);
    static QString solarDateTime(qint64 ms);
    /// Local time without zone, "2024-03-05T10:05:00".
    static QString isoLocal(qint64 ms);
    static QDateTime local(qint64 ms);
};

}  // namespace office
