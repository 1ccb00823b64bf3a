/*
 * Answers the read-only queries behind the workbench and the menu. A handler checks its arguments,
 * reads rows from the store or counts from LetterRows, and packs them into a list or record. The
 * folder and referral-type operations come in pairs, one giving names and the other counts. A
 * client can match the two by id, so both halves must derive ids in the same way. Small helpers
 * shared by the handlers hold the accepted folder kinds, the row shapes and the record layouts.
 */
#include "WorkbenchHandlers.h"

#include "MenuTestHandlers.h"
#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

// Returns the trimmed folder kind, or faults. Matching is case-sensitive. Callers for which drafts
// make no sense pass false, and "Draft" is then refused like an unknown word. No return follows
// the fault, because badArgument does not come back.
QString folderKind(const Call& call, bool draftAllowed = true) {
    const QString kind = K::text(call, "folderKind").trimmed();
    if (kind == QLatin1String("Inbox") || kind == QLatin1String("SentItem") || (draftAllowed && kind == QLatin1String("Draft")))
        return kind;
    K::badArgument(QStringLiteral("folderKind"));
}

// Expects a kind that folderKind has let through: whatever is neither "SentItem" nor "Draft" maps
// to the inbox, so an unchecked word would be counted as inbox too.
LetterRows::Box boxOf(const QString& kind) {
    if (kind == QLatin1String("SentItem")) return LetterRows::Box::Sent;
    if (kind == QLatin1String("Draft")) return LetterRows::Box::Draft;
    return LetterRows::Box::Inbox;
}

// A common row for folders and referral types, so both can be listed in the same way.
struct FolderRow {
    qint64 id;
    QString name;
    qint64 order;
};

// Reads one position's folders of one kind. Folders with the same sort_order follow their id,
// which keeps the list stable between calls.
QList<FolderRow> employeeFolders(OfficeStore& store, qint64 position, const QString& kind) {
    auto s = store.prepare("SELECT id, name, sort_order FROM folders WHERE position_id = ?1 AND kind = ?2 ORDER BY sort_order, id");
    s.bind(1, position).bind(2, kind);
    QList<FolderRow> out;
    while (s.step()) out.append({s.integer(0), s.text(1), s.integer(2)});
    return out;
}

// Referral types are common to all positions, and the id doubles as their order.
QList<FolderRow> referTypes(OfficeStore& store) {
    auto s = store.prepare("SELECT id, name FROM refer_types ORDER BY id");
    QList<FolderRow> out;
    while (s.step()) out.append({s.integer(0), s.text(1), s.integer(0)});
    return out;
}

// Builds one count record. The pair is total first, unread second, as LetterRows::count hands it
// over. The id may be a folder or a referral type, depending on the caller.
WireValue folderCount(qint64 id, std::pair<qint64, qint64> counts, qint64 position, const QString& kind) {
    WireValue c = WireValue::record();
    c.set(QStringLiteral("Count"), WireValue::integer(counts.first))
        .set(QStringLiteral("EmployeePositionIdReceiver"), WireValue::text(QString::number(position)))
        .set(QStringLiteral("FolderKind"), WireValue::text(kind))
        .set(QStringLiteral("Id"), WireValue::integer(id))
        .set(QStringLiteral("UnreadCount"), WireValue::integer(counts.second));
    return c;
}

// Reads the columns by index, so a query that feeds it must select them in exactly the order given
// inside. Archive 12 gets the ArchiveCode "A-12" and the Code "Archive-12".
WireValue archiveRecord(OfficeStore::Statement& s) {
    // id, parent_id, name, description, can_archive, has_child
    WireValue a = WireValue::record();
    a.set(QStringLiteral("ArchiveCode"), WireValue::text(QStringLiteral("A-%1").arg(s.integer(0))))
        .set(QStringLiteral("ArchiveId"), WireValue::integer(s.integer(0)))
        .set(QStringLiteral("ArchiveIdParent"), WireValue::integer(s.integer(1)))
        .set(QStringLiteral("CanArchive"), WireValue::boolean(s.integer(4) != 0))
        .set(QStringLiteral("Code"), WireValue::text(QStringLiteral("Archive-%1").arg(s.integer(0))))
        .set(QStringLiteral("Description"), WireValue::text(s.text(3)))
        .set(QStringLiteral("HasChild"), WireValue::boolean(s.integer(5) != 0))
        .set(QStringLiteral("Name"), WireValue::text(s.text(2)));
    return a;
}

// Binding 0 makes the first half of the WHERE true for each row and so switches the filter off; 1
// leaves just the archives with can_archive set. The child test looks at all archives, so HasChild
// may be true for a child that the filter leaves out.
WireValue archives(OfficeStore& store, bool onlyArchivable) {
    auto s = store.prepare(
        "SELECT a.id, a.parent_id, a.name, a.description, a.can_archive, "
        "EXISTS (SELECT 1 FROM archives c WHERE c.parent_id = a.id) FROM archives a "
        "WHERE ?1 = 0 OR a.can_archive = 1 ORDER BY a.id");
    s.bind(1, onlyArchivable ? 1 : 0);
    WireValue list = WireValue::list();
    while (s.step()) list.append(archiveRecord(s));
    return list;
}

}  // namespace

// The lambdas hold the store by reference, so it has to live as long as the map does.
void WorkbenchHandlers::add(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("GetDashboard"), [&store](Call& call) {
        const qint64 pos = call.positionId;
        // Read once and used twice, so the first item and the record's UnreadCount agree.
        const qint64 unread = LetterRows::unread(store, pos);
        const qint64 drafts = LetterRows::count(store, {LetterRows::Box::Draft, pos}).first;
        auto reminders = store.prepare("SELECT COUNT(*) FROM reminders WHERE position_id = ?1 AND is_final = 0");
        reminders.bind(1, pos);
        const qint64 open = reminders.step() ? reminders.integer(0) : 0;
        LetterRows::Filter flagged{LetterRows::Box::Inbox, pos};
        // Narrows the inbox to flagged referrals; just the total of the resulting pair is used.
        flagged.extra.append({"r.is_flagged = ?", 1});
        // The array order is the order of the answer.
        const std::pair<const char16_t*, qint64> items[] = {{u"نامه‌های خوانده‌نشده", unread},
                                                            {u"پیش‌نویس‌ها", drafts},
                                                            {u"یادآوری‌های باز", open},
                                                            {u"نامه‌های پیگیری", LetterRows::count(store, flagged).first}};
        WireValue list = WireValue::list();
        int index = 0;
        for (const auto& [name, value] : items) {
            WireValue item = WireValue::record();
            // Incremented before use, so the images are numbered 1 to 4 in item order.
            item.set(QStringLiteral("ImageIndex"), WireValue::integer(++index))
                .set(QStringLiteral("Name"), WireValue::text(QString::fromUtf16(name)))
                .set(QStringLiteral("Value"), WireValue::integer(value));
            list.append(item);
        }
        WireValue d = WireValue::record();
        d.set(QStringLiteral("Items"), list).set(QStringLiteral("UnreadCount"), WireValue::integer(unread));
        return K::value(d);
    });

    h.insert(QStringLiteral("GetEmployeePositionFolder"), [&store](Call& call) {
        const QString kind = folderKind(call);
        WireValue list = WireValue::list();
        for (const FolderRow& f : employeeFolders(store, call.positionId, kind)) {
            WireValue r = WireValue::record();
            // The code joins kind and id, as in "Inbox-7". The kind echoes the request, which
            // folderKind has already limited to the known words.
            r.set(QStringLiteral("Code"), WireValue::text(kind + QLatin1Char('-') + QString::number(f.id)))
                .set(QStringLiteral("EmployeeFolderTypeKind"), WireValue::text(kind))
                .set(QStringLiteral("EmployeePositionFolderId"), WireValue::integer(f.id))
                .set(QStringLiteral("EmployeePositionIdOwner"), WireValue::integer(call.positionId))
                .set(QStringLiteral("HasChild"), WireValue::boolean(false))
                .set(QStringLiteral("Name"), WireValue::text(f.name))
                .set(QStringLiteral("Order"), WireValue::integer(f.order));
            list.append(r);
        }
        return K::value(list);
    });

    h.insert(QStringLiteral("GetInboxEmployeePositionFolderItemCount"), [&store](Call& call) {
        const QString kind = folderKind(call);
        const LetterRows::Box box = boxOf(kind);
        WireValue list = WireValue::list();
        // The first entry, with id 0, counts the whole box without a folder condition; the entries
        // after it count one folder each.
        list.append(folderCount(0, LetterRows::count(store, {box, call.positionId}), call.positionId, kind));
        for (const FolderRow& f : employeeFolders(store, call.positionId, kind)) {
            // A fresh filter for each folder, so no folderId carries over from the one before.
            // Each folder costs a count query of its own.
            LetterRows::Filter filter{box, call.positionId};
            filter.folderId = f.id;
            list.append(folderCount(f.id, LetterRows::count(store, filter), call.positionId, kind));
        }
        // A test can ask for one more entry, whose id comes from MenuTestHandlers and whose counts
        // are both zero.
        if (MenuTestHandlers::extraFolderCount(store))
            list.append(folderCount(MenuTestHandlers::kStrayFolderId, {0, 0}, call.positionId, kind));
        return K::value(list);
    });

    h.insert(QStringLiteral("GetLetterReferType"), [&store](Call& call) {
        // Drafts are refused here, as referral types are offered for the inbox and the sent items
        // alone.
        const QString kind = folderKind(call, false);
        // Sent types are shifted by 1000 so that their ids differ from the inbox ones: type 3 is 3
        // in the inbox and 1003, with code "ReferType-1003", among the sent items.
        // GetInboxLetterReferItemCount applies the same shift, and the two must stay equal. Order
        // keeps the unshifted id.
        const qint64 offset = kind == QLatin1String("SentItem") ? 1000 : 0;
        WireValue list = WireValue::list();
        for (const FolderRow& t : referTypes(store)) {
            WireValue r = WireValue::record();
            r.set(QStringLiteral("Code"), WireValue::text(QStringLiteral("ReferType-%1").arg(t.id + offset)))
                .set(QStringLiteral("InboxType"), WireValue::text(kind))
                .set(QStringLiteral("LetterReferTypeId"), WireValue::integer(t.id + offset))
                .set(QStringLiteral("Name"), WireValue::text(t.name))
                .set(QStringLiteral("Order"), WireValue::integer(t.order));
            list.append(r);
        }
        return K::value(list);
    });

    h.insert(QStringLiteral("GetInboxLetterReferItemCount"), [&store](Call& call) {
        const QString kind = folderKind(call, false);
        const bool sent = kind == QLatin1String("SentItem");
        WireValue list = WireValue::list();
        for (const FolderRow& t : referTypes(store)) {
            LetterRows::Filter filter{sent ? LetterRows::Box::Sent : LetterRows::Box::Inbox, call.positionId};
            // The shifted id goes both into the filter and into the answer, so the count carries
            // the id that GetLetterReferType gave for this kind.
            const qint64 id = t.id + (sent ? 1000 : 0);
            filter.referTypeId = id;
            list.append(folderCount(id, LetterRows::count(store, filter), call.positionId, kind));
        }
        return K::value(list);
    });

    // Takes no argument and lists all archives; GetArchiveList lists the archivable ones unless
    // onlyArchivable is sent as false.
    h.insert(QStringLiteral("GetAllArchiveList"), [&store](Call&) { return K::value(archives(store, false)); });
    h.insert(QStringLiteral("GetArchiveList"),
             [&store](Call& call) { return K::value(archives(store, K::flag(call, "onlyArchivable", true))); });

    h.insert(QStringLiteral("GetPersonalArchive"), [&store](Call& call) {
        // Personal archives have no can_archive column here, so the child test is column 4 and
        // archiveRecord, which expects it at 5, cannot be used.
        auto s = store.prepare(
            "SELECT a.id, a.parent_id, a.name, a.description, "
            "EXISTS (SELECT 1 FROM personal_archives c WHERE c.parent_id = a.id) FROM personal_archives a "
            "WHERE a.position_id = ?1 ORDER BY a.id");
        s.bind(1, call.positionId);
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue a = WireValue::record();
            a.set(QStringLiteral("Code"), WireValue::text(QStringLiteral("PersonalArchive-%1").arg(s.integer(0))))
                .set(QStringLiteral("Description"), WireValue::text(s.text(3)))
                .set(QStringLiteral("HasChild"), WireValue::boolean(s.integer(4) != 0))
                .set(QStringLiteral("Name"), WireValue::text(s.text(2)))
                .set(QStringLiteral("PersonalArchiveId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("PersonalArchiveIdParent"), WireValue::integer(s.integer(1)));
            list.append(a);
        }
        return K::value(list);
    });

    // The send types are fixed in the code, so this handler needs no store.
    h.insert(QStringLiteral("GetLetterReferSendType"), [](Call&) {
        WireValue list = WireValue::list();
        const std::pair<int, const char16_t*> types[] = {{0, u"عادی"}, {1, u"فوری"}, {2, u"آنی"}};
        for (const auto& [id, name] : types) {
            WireValue t = WireValue::record();
            t.set(QStringLiteral("LetterReferSendTypeId"), WireValue::integer(id)).set(QStringLiteral("Name"), WireValue::text(QString::fromUtf16(name)));
            list.append(t);
        }
        return K::value(list);
    });

    h.insert(QStringLiteral("GetDayTips"), [&store](Call& call) {
        const qint64 count = K::integer(call, "count", 10);
        // SQLite takes a negative LIMIT as no limit at all, so a negative count is refused. A
        // count of 0 passes and gives an empty list.
        if (count < 0) K::badArgument(QStringLiteral("count"));
        // A different choice each day, the same all day long.
        auto s = store.prepare("SELECT text FROM day_tips ORDER BY (id * 7919 + ?1) % 1009 LIMIT ?2");
        // The Julian day shifts every tip's sort key by one a day, and a key that reaches 1009
        // wraps to 0 and moves to the front. On day 2461000 tip 1 has key 905 and tip 2 has 752,
        // so tip 2 comes first; 104 days later tip 1 wraps to 0 and precedes tip 2 at 856.
        s.bind(1, QDate::currentDate().toJulianDay()).bind(2, count);
        WireValue list = WireValue::list();
        while (s.step()) list.append(WireValue::text(s.text(0)));
        return K::value(list);
    });

    h.insert(QStringLiteral("GetAnnouncement"), [&store](Call&) {
        // Newest first; of two announcements created in the same millisecond the one with the
        // higher id leads.
        auto s = store.prepare("SELECT id, title, text, image_path, created_ms FROM announcements ORDER BY created_ms DESC, id DESC");
        WireValue list = WireValue::list();
        while (s.step()) {
            // Kept in a variable because it fills Body and also Brief. A body of 40 UTF-16 units
            // is repeated whole in Brief, and one of 41 is cut to 40 with an ellipsis added.
            const QString body = s.text(2);
            WireValue a = WireValue::record();
            a.set(QStringLiteral("AnnouncementId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("Body"), WireValue::text(body))
                .set(QStringLiteral("Brief"), WireValue::text(body.size() > 40 ? body.left(40) + QChar(0x2026) : body))
                .set(QStringLiteral("ImageUrl"), WireValue::text(s.text(3)))
                .set(QStringLiteral("StartDate"), WireValue::dateTime(K::local(s.integer(4))))
                .set(QStringLiteral("StartDateStandard"), WireValue::text(K::solarDate(s.integer(4))))
                .set(QStringLiteral("Title"), WireValue::text(s.text(1)));
            list.append(a);
        }
        return K::value(list);
    });
}

}  // namespace office
