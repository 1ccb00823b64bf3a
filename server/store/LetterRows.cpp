/*
 * Turns referrals into wire records and resolves letter codes to the referral or letter a position
 * may use. A filter becomes a WHERE text and a parallel list of values; page and count put that
 * text behind the same joins, so their totals agree, and build turns each selected row into a
 * record. Texts and values meet by position alone, so the order of columns, of placeholders and of
 * bound values has to be kept in step by hand.
 */
#include "LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

// build reads these columns by index through Col, so a column added, removed or moved here needs
// the same change in the enum. The attachment count is a subquery because a join would repeat the
// letter's row for each attachment.
const char* kColumns =
    "SELECT r.id, r.parent_id, r.sender_position_id, r.receiver_position_id, r.refer_type_id, r.receiver_folder_id, "
    "r.sent_ms, r.first_view_ms, r.is_flagged, r.is_urgent, r.refer_text, r.copy_type, r.is_own, r.archive_id, "
    "r.personal_archive_id, r.archived_ms, l.id, l.subject, l.number, l.letter_date_ms, l.created_ms, "
    "l.creator_position_id, l.letter_type, l.confidential_type_id, l.is_draft, l.deadline_ms, "
    "sp.person_name || ' - ' || sp.title, rp.person_name || ' - ' || rp.title, rp.image_path, "
    "cp.person_name || ' - ' || cp.title, (SELECT COUNT(*) FROM attachments a WHERE a.letter_id = l.id), "
    "ar.name, pa.name, r.sender_folder_id, sp.image_path, r.signed_signature_id, sg.name ";

// The letter and the three positions are inner joins: a referral that lacks one of them drops out
// of both the rows and the totals. Archives and the signature are optional, hence the left joins,
// which keep the row and give null names.
const char* kJoins =
    "FROM referrals r JOIN letters l ON l.id = r.letter_id "
    "JOIN positions sp ON sp.id = r.sender_position_id JOIN positions rp ON rp.id = r.receiver_position_id "
    "JOIN positions cp ON cp.id = l.creator_position_id LEFT JOIN archives ar ON ar.id = r.archive_id "
    "LEFT JOIN personal_archives pa ON pa.id = r.personal_archive_id LEFT JOIN signatures sg ON sg.id = r.signed_signature_id ";

// Indexes into kColumns, counted from 0: cId is r.id, cLetter is 16 for l.id, and cSignatureName
// is 36 for the last column.
enum Col {
    cId, cParent, cSender, cReceiver, cReferType, cReceiverFolder, cSent, cFirstView, cFlagged, cUrgent, cReferText,
    cCopyType, cOwn, cArchive, cPersonalArchive, cArchived, cLetter, cSubject, cNumber, cLetterDate, cCreated,
    cCreator, cLetterType, cConfidential, cDraft, cDeadline, cSenderName, cReceiverName, cReceiverImage,
    cCreatorName, cAttachments, cArchiveName, cPersonalArchiveName, cSenderFolder, cSenderImage, cSignature, cSignatureName
};

// Returns the WHERE text and appends one value to binds for each "?" in it, in the same order. The
// position always comes first, since each box's text opens with it. Callers number the values from
// 1 and may add placeholders of their own only after these.
QByteArray whereOf(const LetterRows::Filter& f, QList<QVariant>* binds) {
    QByteArray w;
    binds->append(f.position);
    switch (f.box) {
    case LetterRows::Box::Inbox:
        // A position's own referrals, those it deleted or moved out, and letters that are still
        // drafts stay out of the inbox. LetterRows::unread repeats these conditions, so a change
        // here belongs there too.
        w = "WHERE r.receiver_position_id = ? AND r.is_own = 0 AND r.receiver_deleted = 0 AND r.moved_out = 0 AND l.is_draft = 0 ";
        break;
    case LetterRows::Box::Sent:
        // Only the sender's deletion mark counts here: a letter the receiver deleted stays among
        // the sent ones.
        w = "WHERE r.sender_position_id = ? AND r.is_own = 0 AND r.sender_deleted = 0 ";
        break;
    case LetterRows::Box::Draft:
        // A draft is listed through the own referral of its position, which is the row that the
        // inbox and the sent box exclude with is_own = 0.
        w = "WHERE r.receiver_position_id = ? AND r.is_own = 1 AND l.is_draft = 1 AND r.receiver_deleted = 0 ";
        break;
    case LetterRows::Box::Archive:
        w = "WHERE r.receiver_position_id = ? AND r.archive_id IS NOT NULL AND r.receiver_deleted = 0 ";
        break;
    case LetterRows::Box::PersonalArchive:
        w = "WHERE r.receiver_position_id = ? AND r.personal_archive_id IS NOT NULL AND r.receiver_deleted = 0 ";
        break;
    case LetterRows::Box::Visible:
        w = "WHERE r.receiver_position_id = ? AND r.receiver_deleted = 0 ";
        break;
    }
    // Validity, not the value, decides whether an optional condition applies: an unset QVariant
    // adds nothing, while a folder id of 0 is still compared.
    if (f.folderId.isValid()) {
        // Sender and receiver file the same referral separately, so the sent box has to look at
        // the sender's folder column.
        w += f.box == LetterRows::Box::Sent ? "AND r.sender_folder_id = ? " : "AND r.receiver_folder_id = ? ";
        binds->append(f.folderId);
    }
    if (f.referTypeId.isValid()) {
        // Type ids for the sent box arrive 1000 higher than they are stored: a filter value of
        // 1003 finds sent referrals of type 3, while the other boxes would ask for 3 itself.
        w += f.box == LetterRows::Box::Sent ? "AND r.refer_type_id + 1000 = ? " : "AND r.refer_type_id = ? ";
        binds->append(f.referTypeId);
    }
    if (f.archiveId.isValid()) {
        w += f.box == LetterRows::Box::PersonalArchive ? "AND r.personal_archive_id = ? " : "AND r.archive_id = ? ";
        binds->append(f.archiveId);
    }
    // Both time bounds are inclusive, so a referral sent exactly at from or at to is part of the
    // result.
    if (f.from.isValid()) {
        w += "AND r.sent_ms >= ? ";
        binds->append(f.from);
    }
    if (f.to.isValid()) {
        w += "AND r.sent_ms <= ? ";
        binds->append(f.to);
    }
    // Each clause is joined with AND and follows the conditions above, so its values are appended
    // last. A clause with two "?" such as a search over two columns gets its value twice. Every
    // question mark is counted, even one inside a quoted literal, so a clause must use the
    // character for placeholders only.
    for (const auto& [clause, value] : f.extra) {
        w += "AND ";
        w += clause;
        w += ' ';
        // A clause may use its value more than once (one "?" each).
        for (const char* c = clause; *c; ++c)
            if (*c == '?') binds->append(value);
    }
    return w;
}

// Keeps a missing value apart from an empty one: null goes out as nil, an empty string as empty
// text.
WireValue str(const QVariant& v) { return v.isNull() ? WireValue::nil() : WireValue::text(v.toString()); }
// Some flags of the record are the words "true" and "false" as text, while others, such as
// IsFlagged and IsUrgent, are wire booleans. The two kinds are different on the wire, so keep the
// kind when changing a field.
WireValue yes(bool b) { return WireValue::text(b ? QStringLiteral("true") : QStringLiteral("false")); }

// Lists the notes oldest first, with the id settling the order of notes made in the same
// millisecond. A letter without notes gives an empty list, not nil.
WireValue notes(OfficeStore& store, qint64 letterId) {
    auto s = store.prepare(
        "SELECT n.created_ms, p.person_name || ' - ' || p.title, n.text FROM notes n JOIN positions p ON p.id = n.position_id "
        "WHERE n.letter_id = ?1 ORDER BY n.created_ms, n.id");
    s.bind(1, letterId);
    WireValue list = WireValue::list();
    while (s.step()) {
        WireValue n = WireValue::record();
        n.set(QStringLiteral("CreateDateTime"), WireValue::dateTime(K::local(s.integer(0))))
            .set(QStringLiteral("CreaterName"), WireValue::text(s.text(1)))
            .set(QStringLiteral("Text"), WireValue::text(s.text(2)));
        list.append(n);
    }
    return list;
}

// Expects s to stand on a row selected with kColumns. It also runs the notes query for the row's
// letter, so a page of 20 rows costs 20 further queries.
WireValue build(OfficeStore& store, const OfficeStore::Statement& s, qint64 viewer, qint64 rowNumber) {
    const qint64 id = s.integer(cId);
    const bool own = s.integer(cOwn) != 0;
    // True when the viewer sent the referral to somebody else. It selects the sender's folder for
    // EmployeePositionFolderId; a referral sent to oneself, or an own one, shows the receiver's
    // folder.
    const bool sentView = !own && s.integer(cSender) == viewer && s.integer(cReceiver) != viewer;
    const QVariant parent = s.value(cParent);
    const QString letterType = s.text(cLetterType);
    // The three helpers below give nil for a null time, so a letter that was never viewed or has
    // no deadline shows no date instead of a formatted zero. The sent time is formatted without
    // them, as it is taken to be set on every referral.
    auto ms = [&](int c) { return s.value(c); };
    auto solar = [&](int c) { return ms(c).isNull() ? WireValue::nil() : WireValue::text(K::solarDate(s.integer(c))); };
    auto solarTime = [&](int c) { return ms(c).isNull() ? WireValue::nil() : WireValue::text(K::solarDateTime(s.integer(c))); };
    auto iso = [&](int c) { return ms(c).isNull() ? WireValue::nil() : WireValue::text(K::isoLocal(s.integer(c))); };

    WireValue r = WireValue::record();
    // LetterCodeParent falls back to the row's own code when the referral is an own one or has no
    // parent: referral 7 with parent 5 gives the code of 5, otherwise the code of 7.
    // LetterReferIdParent still carries the stored parent, or nil. Any letter type other than
    // "External" is presented as internal, and only confidential type 2 counts as confidential.
    r.set(QStringLiteral("ReceiverImageUrl"), WireValue::text(s.text(cReceiverImage)))
        .set(QStringLiteral("LetterCode"), WireValue::text(K::letterCode(id)))
        .set(QStringLiteral("LetterCodeParent"),
             WireValue::text(K::letterCode(own || parent.isNull() ? id : parent.toLongLong())))
        .set(QStringLiteral("IsConfidential"), WireValue::boolean(s.integer(cConfidential) == 2))
        .set(QStringLiteral("RowNumber"), WireValue::text(QString::number(rowNumber)))
        .set(QStringLiteral("LetterReferIdParent"), str(parent))
        .set(QStringLiteral("FirstViewDateTimeStandard"), solarTime(cFirstView))
        .set(QStringLiteral("FirstViewDateStandard"), solar(cFirstView))
        .set(QStringLiteral("FirstView"), iso(cFirstView))
        .set(QStringLiteral("CreateDate"), iso(cCreated))
        .set(QStringLiteral("CreateDateStandard"), solar(cCreated))
        .set(QStringLiteral("CreateDateTimeStandard"), solarTime(cCreated))
        .set(QStringLiteral("Subject"), WireValue::text(s.text(cSubject)))
        .set(QStringLiteral("IsDraft"), yes(s.integer(cDraft) != 0))
        .set(QStringLiteral("ReferEmployeePositionIdSender"), WireValue::text(QString::number(s.integer(cSender))))
        .set(QStringLiteral("ReferEmployeePositionIdReceiver"), WireValue::text(QString::number(s.integer(cReceiver))))
        .set(QStringLiteral("DraftTypeKind"), WireValue::text(QStringLiteral("WebEditor")))
        .set(QStringLiteral("ReplyToCreator"), yes(false))
        .set(QStringLiteral("IsNewLetter"), yes(ms(cFirstView).isNull()))
        .set(QStringLiteral("InOutTypeKind"), WireValue::text(letterType))
        .set(QStringLiteral("ReferText"), WireValue::text(s.text(cReferText)))
        .set(QStringLiteral("EmployeePositionSignatureId"), str(s.value(cSignature)))
        .set(QStringLiteral("EmployeePositionSignatureName"), str(s.value(cSignatureName)))
        .set(QStringLiteral("PersonalArchiveName"), str(s.value(cPersonalArchiveName)))
        .set(QStringLiteral("PersonalArchiveId"), str(s.value(cPersonalArchive)))
        .set(QStringLiteral("EmployeePositionCreatorName"), WireValue::text(s.text(cCreatorName)))
        .set(QStringLiteral("EmployeePositionCreatorId"), WireValue::text(QString::number(s.integer(cCreator))))
        .set(QStringLiteral("IsExpired"), yes(false))
        .set(QStringLiteral("IsPersonal"), yes(false))
        .set(QStringLiteral("ReceivedDateTimeStandard"), WireValue::text(K::solarDateTime(s.integer(cSent))))
        .set(QStringLiteral("ReceivedDateStandard"), WireValue::text(K::solarDate(s.integer(cSent))))
        .set(QStringLiteral("ReceivedDate"), WireValue::text(K::isoLocal(s.integer(cSent))))
        .set(QStringLiteral("LetterNumber"), str(s.value(cNumber)))
        .set(QStringLiteral("LetterNumberStandard"), str(s.value(cNumber)))
        .set(QStringLiteral("ConfidentialTypeName"),
             WireValue::text(s.integer(cConfidential) == 2 ? QString::fromUtf16(u"محرمانه") : QString::fromUtf16(u"عادی")))
        .set(QStringLiteral("HasCarbonCopy"), yes(false))
        .set(QStringLiteral("EmployeePositionFolderId"), str(sentView ? s.value(cSenderFolder) : s.value(cReceiverFolder)))
        .set(QStringLiteral("HasAttachment"), WireValue::boolean(s.integer(cAttachments) > 0))
        .set(QStringLiteral("DeadlineDateTimeStandard"), solarTime(cDeadline))
        .set(QStringLiteral("DeadlineDateTime"), iso(cDeadline))
        .set(QStringLiteral("ArchiveDate"), iso(cArchived))
        .set(QStringLiteral("ArchiveDateStandard"), solar(cArchived))
        .set(QStringLiteral("ArchiveName"), str(s.value(cArchiveName)))
        .set(QStringLiteral("ArchiveId"), str(s.value(cArchive)))
        .set(QStringLiteral("HasNotify"), yes(false))
        .set(QStringLiteral("LetterDateStandard"), solar(cLetterDate))
        .set(QStringLiteral("LetterDate"), iso(cLetterDate))
        .set(QStringLiteral("LetterTypeId"),
             WireValue::text(letterType == QLatin1String("External") ? QStringLiteral("1") : QStringLiteral("3")))
        .set(QStringLiteral("LetterTypeName"),
             WireValue::text(letterType == QLatin1String("External") ? QString::fromUtf16(u"وارده") : QString::fromUtf16(u"داخلی")))
        .set(QStringLiteral("LetterReferId"), WireValue::integer(id))
        .set(QStringLiteral("LetterId"), WireValue::integer(s.integer(cLetter)))
        .set(QStringLiteral("IsFlagged"), WireValue::boolean(s.integer(cFlagged) != 0))
        .set(QStringLiteral("ReferContactNameReceiver"), WireValue::text(s.text(cReceiverName)))
        .set(QStringLiteral("ReferContactNameSender"), WireValue::text(s.text(cSenderName)))
        .set(QStringLiteral("ContactNameSender"), WireValue::text(s.text(cCreatorName)))
        .set(QStringLiteral("IsCancelled"), yes(false))
        .set(QStringLiteral("CopyTypeKind"), WireValue::text(s.text(cCopyType)))
        .set(QStringLiteral("CopyTypeKindName"),
             WireValue::text(s.text(cCopyType) == QLatin1String("Original") ? QString::fromUtf16(u"اصل") : QString::fromUtf16(u"رونوشت")))
        .set(QStringLiteral("IsUrgent"), WireValue::boolean(s.integer(cUrgent) != 0))
        .set(QStringLiteral("HasRelatedLetter"), yes(false))
        .set(QStringLiteral("InOutTypeKindName"),
             WireValue::text(letterType == QLatin1String("External") ? QString::fromUtf16(u"وارده") : QString::fromUtf16(u"داخلی")))
        .set(QStringLiteral("Response"), notes(store, s.integer(cLetter)))
        .set(QStringLiteral("ConfidentialTypeId"), WireValue::integer(s.integer(cConfidential)))
        .set(QStringLiteral("IconIndex"), WireValue::integer(letterType == QLatin1String("External") ? 1 : 0));
    return r;
}

}  // namespace

Answer LetterRows::page(OfficeStore& store, const Filter& filter, const PageRequest& page) {
    QList<QVariant> binds;
    const QByteArray where = whereOf(filter, &binds);
    // Counts with the joins and conditions of the row query, because the total covers all pages
    // and must not include rows that no page would show.
    auto count = store.prepare(QByteArray("SELECT COUNT(*) " + QByteArray(kJoins) + where).constData());
    for (int i = 0; i < binds.size(); ++i) count.bind(i + 1, binds[i]);
    const qint64 total = count.step() ? count.integer(0) : 0;

    WireValue list = WireValue::list();
    // A page that starts at or beyond the total skips the second query and returns an empty list,
    // still with the right total.
    if (page.offset() < total) {
        // The id breaks ties between referrals sent in the same millisecond; without it such rows
        // could change places between two queries and show up on two pages or on none.
        auto rows = store.prepare(
            QByteArray(kColumns + QByteArray(kJoins) + where + "ORDER BY r.sent_ms DESC, r.id DESC LIMIT ? OFFSET ?").constData());
        // i outlives the loop because the limit and offset placeholders follow the filter's own:
        // with three filter values they are numbers 4 and 5.
        int i = 0;
        for (; i < binds.size(); ++i) rows.bind(i + 1, binds[i]);
        rows.bind(i + 1, page.limit()).bind(i + 2, page.offset());
        // Row numbers run on across pages: with an offset of 20 the first row here is number 21.
        qint64 n = page.offset();
        while (rows.step()) list.append(build(store, rows, filter.position, ++n));
    }
    return Answer{list, WireValue::integer(total), {}};
}

std::pair<qint64, qint64> LetterRows::count(OfficeStore& store, const Filter& filter) {
    QList<QVariant> binds;
    const QByteArray where = whereOf(filter, &binds);
    // The IS NULL test yields 1 or 0, so its sum is the number of unviewed rows. Over an empty box
    // SUM gives null, which COALESCE turns into 0.
    auto s = store.prepare(
        QByteArray("SELECT COUNT(*), COALESCE(SUM(r.first_view_ms IS NULL), 0) " + QByteArray(kJoins) + where).constData());
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    if (!s.step()) return {0, 0};
    return {s.integer(0), s.integer(1)};
}

// The viewer only influences how the row is shaped, through the folder it shows; the referral is
// found by its id alone, and the row number is always 1.
WireValue LetterRows::row(OfficeStore& store, qint64 referralId, qint64 viewer) {
    auto s = store.prepare(QByteArray(kColumns + QByteArray(kJoins) + "WHERE r.id = ?").constData());
    s.bind(1, referralId);
    if (!s.step()) HandlerKit::notFound(QStringLiteral("letter"));
    return build(store, s, viewer, 1);
}

// Leaves out the position and archive joins, since a bare count needs only the letter's draft mark
// beside the referral itself.
qint64 LetterRows::unread(OfficeStore& store, qint64 position) {
    auto s = store.prepare(
        "SELECT COUNT(*) FROM referrals r JOIN letters l ON l.id = r.letter_id WHERE r.receiver_position_id = ?1 "
        "AND r.is_own = 0 AND r.receiver_deleted = 0 AND r.moved_out = 0 AND l.is_draft = 0 AND r.first_view_ms IS NULL");
    s.bind(1, position);
    return s.step() ? s.integer(0) : 0;
}

qint64 LetterRows::ownReferral(OfficeStore& store, qint64 position, const QString& code) {
    const qint64 id = HandlerKit::referralOf(code.trimmed());
    // A code that yields no referral id is a bad argument, whereas a readable code without a row
    // below is "Not found".
    if (id == 0) HandlerKit::badArgument(QStringLiteral("letterCode"));
    auto s = store.prepare("SELECT letter_id, receiver_position_id FROM referrals WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) HandlerKit::notFound(QStringLiteral("letter"));
    // Taken as it is, even when this referral is marked deleted or moved out; those marks matter
    // only in the search below.
    if (s.integer(1) == position) return id;
    // A code of another referral of the letter: act through the position's own, the newest
    // live one first.
    auto mine = store.prepare(
        "SELECT id FROM referrals WHERE letter_id = ?1 AND receiver_position_id = ?2 "
        "ORDER BY receiver_deleted, moved_out, sent_ms DESC, id DESC LIMIT 1");
    // The marks sort a referral back but do not exclude it. Of live ones sent at 100 and 200 and a
    // deleted one sent at 300, the one sent at 200 is chosen; the deleted one would be returned if
    // it were the only one.
    mine.bind(1, s.integer(0)).bind(2, position);
    if (!mine.step()) HandlerKit::notFound(QStringLiteral("letter"));
    return mine.integer(0);
}

// Wider than ownReferral: having sent any referral of the letter is enough here, while acting on a
// letter takes a referral that the position received.
qint64 LetterRows::visibleLetter(OfficeStore& store, qint64 position, const QString& code) {
    const qint64 id = HandlerKit::referralOf(code.trimmed());
    if (id == 0) HandlerKit::badArgument(QStringLiteral("letterCode"));
    // Finds the letter in one query, so an unknown referral and a letter the position has no part
    // in give the same fault. Deletion marks are not looked at, so a letter stays visible to a
    // position that deleted its referral.
    auto s = store.prepare(
        "SELECT r.letter_id FROM referrals r WHERE r.id = ?1 AND EXISTS (SELECT 1 FROM referrals m WHERE "
        "m.letter_id = r.letter_id AND (m.receiver_position_id = ?2 OR m.sender_position_id = ?2))");
    s.bind(1, id).bind(2, position);
    if (!s.step()) HandlerKit::notFound(QStringLiteral("letter"));
    return s.integer(0);
}

}  // namespace office
