/*
 * Lists the letter boxes page by page and serves the operations on a single letter. The listings
 * share one factory, box, which turns a call's arguments into a LetterRows::Filter, checks that a
 * named folder or archive exists for the caller, and leaves the query to LetterRows::page. The
 * single-letter handlers first resolve the letter code for the calling position: through
 * visibleLetter where the letter as a whole is concerned, and through ownReferral where one
 * referral is changed or faxed. Their writes go straight to the store.
 */
#include "LetterBoxHandlers.h"

#include <QRegularExpression>

#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;
using Box = LetterRows::Box;

// An invalid QVariant means that no filter was asked for. A nil argument and 0 both give that, 5
// gives 5, and a negative number is refused as a bad argument.
QVariant optionalId(const Call& call, const char* name) {
    if (K::isNil(call, name)) return {};
    const qint64 id = K::integer(call, name);
    // 0 is how some clients say "none".
    if (id < 0) K::badArgument(QString::fromLatin1(name));
    return id == 0 ? QVariant() : QVariant(id);
}

// Each bound is optional by itself: a nil argument leaves the filter's field as it was, so a call
// may limit only one end of the period.
void timeBounds(const Call& call, LetterRows::Filter* f) {
    // The first letter of the name picks the field, 'f' for from and anything else for to, so
    // another name in this list would land in to.
    for (const char* name : {"fromDate", "toDate"}) {
        const WireValue v = call.params.value(QString::fromLatin1(name));
        if (v.isNil()) continue;
        (name[0] == 'f' ? f->from : f->to) = v.asDateTime().toMSecsSinceEpoch();
    }
}

// Builds the handler for one listing. The store is captured by reference and must outlive the
// handler; idParam is kept as a bare pointer, so pass a string literal. With referType set, the id
// filters by referral type; otherwise it names an archive or a folder, depending on kind.
Handler box(OfficeStore& store, Box kind, const char* idParam, bool referType) {
    return [&store, kind, idParam, referType](Call& call) {
        // The position comes from the call itself and not from an argument, so a client cannot ask
        // for the box of another position here.
        LetterRows::Filter f{kind, call.positionId};
        const QVariant id = optionalId(call, idParam);
        if (referType) f.referTypeId = id;
        else if (kind == Box::Archive || kind == Box::PersonalArchive) f.archiveId = id;
        else f.folderId = id;
        // A referral type id goes into the filter without this lookup, as does a call that names
        // no folder at all.
        if (id.isValid() && !referType) {
            // A folder or archive the position cannot see is not found, rather than empty.
            const char* sql = kind == Box::Archive          ? "SELECT 1 FROM archives WHERE id = ?1 AND ?2 > 0"
                              : kind == Box::PersonalArchive ? "SELECT 1 FROM personal_archives WHERE id = ?1 AND position_id = ?2"
                                                             : "SELECT 1 FROM folders WHERE id = ?1 AND position_id = ?2";
            // One bind line serves all three statements, so each has to use both parameters.
            // Archives are looked up by id alone; their "?2 > 0" is there to take the position.
            auto s = store.prepare(sql);
            s.bind(1, id).bind(2, call.positionId);
            if (!s.step()) K::notFound(kind == Box::Archive || kind == Box::PersonalArchive ? QStringLiteral("archive") : QStringLiteral("folder"));
        }
        timeBounds(call, &f);
        return LetterRows::page(store, f, K::page(call));
    };
}

}  // namespace

void LetterBoxHandlers::add(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("GetInboxByFolder"), box(store, Box::Inbox, "folderId", false));
    h.insert(QStringLiteral("GetSentInboxByFolder"), box(store, Box::Sent, "folderId", false));
    h.insert(QStringLiteral("GetDraftInboxByFolder"), box(store, Box::Draft, "folderId", false));
    // The same box as GetInboxByFolder; only the filter field that the id goes into differs.
    h.insert(QStringLiteral("GetInboxByReferType"), box(store, Box::Inbox, "letterReferTypeId", true));
    h.insert(QStringLiteral("GetSentInboxByReferType"), box(store, Box::Sent, "letterReferTypeId", true));
    h.insert(QStringLiteral("GetArchiveInboxByFolder"), box(store, Box::Archive, "archiveId", false));
    h.insert(QStringLiteral("GetPersonalArchiveInboxByFolder"), box(store, Box::PersonalArchive, "personalArchiveId", false));

    h.insert(QStringLiteral("GetInboxModel"), [&store](Call& call) {
        const QString code = K::text(call, "letterCode");
        // The result is dropped because the call is made for its check on the caller; the row
        // below is then looked up by the referral inside the code.
        LetterRows::visibleLetter(store, call.positionId, code);
        return K::value(LetterRows::row(store, K::referralOf(code.trimmed()), call.positionId));
    });

    h.insert(QStringLiteral("SetReadFlag"), [&store](Call& call) {
        const qint64 id = LetterRows::ownReferral(store, call.positionId, K::text(call, "letterCode"));
        // Only the first view is recorded: the IS NULL condition keeps the earlier time when the
        // flag is set again, and the repeated call still succeeds.
        auto s = store.prepare("UPDATE referrals SET first_view_ms = ?2 WHERE id = ?1 AND first_view_ms IS NULL");
        s.bind(1, id).bind(2, QDateTime::currentMSecsSinceEpoch());
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("SetLetterReferFlag"), [&store](Call& call) {
        const qint64 id = LetterRows::ownReferral(store, call.positionId, K::text(call, "letterCode"));
        auto s = store.prepare("UPDATE referrals SET is_flagged = ?2 WHERE id = ?1");
        // The argument is stored as 1 or 0, so this one operation both sets and clears the flag.
        s.bind(1, id).bind(2, K::flag(call, "isFlagged", true) ? 1 : 0);
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("GetLetterRefer"), [&store](Call& call) {
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, K::text(call, "letterCode"));
        const PageRequest page = K::page(call);
        // Counts the whole history, not the page, so a client can work out how many pages there
        // are. Its WHERE clause must stay the same as that of the list query, or the total and the
        // rows drift apart.
        auto count = store.prepare("SELECT COUNT(*) FROM referrals WHERE letter_id = ?1 AND is_own = 0");
        count.bind(1, letter);
        const qint64 total = count.step() ? count.integer(0) : 0;
        // The columns are read by position further down, so new ones belong at the end. The LEFT
        // JOIN keeps referrals without a type, and the id in the ordering settles equal send
        // times, so that a row does not move between pages.
        auto s = store.prepare(
            "SELECT r.id, sp.person_name || ' - ' || sp.title, rp.person_name || ' - ' || rp.title, r.sent_ms, r.first_view_ms, "
            "t.name, r.pen_path, rp.image_path, r.refer_text, sp.image_path, r.copy_type, r.refer_type_id, r.sender_position_id, "
            "r.receiver_position_id, r.is_urgent, r.parent_id, r.is_confidential FROM referrals r JOIN positions sp ON sp.id = r.sender_position_id "
            "JOIN positions rp ON rp.id = r.receiver_position_id LEFT JOIN refer_types t ON t.id = r.refer_type_id "
            "WHERE r.letter_id = ?1 AND r.is_own = 0 ORDER BY r.sent_ms, r.id LIMIT ?2 OFFSET ?3");
        s.bind(1, letter).bind(2, page.limit()).bind(3, page.offset());
        WireValue list = WireValue::list();
        // Row numbers run on across pages: with an offset of 20, the first row of the page is
        // number 21.
        qint64 n = page.offset();
        while (s.step()) {
            // A stored pen path makes this a handwritten referral. ReferText is then sent empty
            // even if the row has a text, and PenImageUrl carries the content.
            const bool pen = !s.text(6).isEmpty();
            WireValue r = WireValue::record();
            r.set(QStringLiteral("ContactNameReceiver"), WireValue::text(s.text(2)))
                .set(QStringLiteral("ContactNameSender"), WireValue::text(s.text(1)))
                .set(QStringLiteral("CopyTypeKind"), WireValue::text(s.text(10)))
                .set(QStringLiteral("EmployeePositionIdReceiver"), WireValue::integer(s.integer(13)))
                .set(QStringLiteral("EmployeePositionIdSender"), WireValue::integer(s.integer(12)))
                .set(QStringLiteral("PenTypeKind"), WireValue::text(pen ? QStringLiteral("TabletPen") : QStringLiteral("None")))
                .set(QStringLiteral("Read"), WireValue::boolean(!s.value(4).isNull()))
                .set(QStringLiteral("IsDraft"), WireValue::boolean(false))
                .set(QStringLiteral("IsConfidential"), WireValue::boolean(s.integer(16) != 0))
                .set(QStringLiteral("CopyTypeKindName"),
                     WireValue::text(s.text(10) == QLatin1String("Original") ? QString::fromUtf16(u"اصل") : QString::fromUtf16(u"رونوشت")))
                .set(QStringLiteral("LetterId"), WireValue::integer(letter))
                .set(QStringLiteral("LetterReferId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("LetterReferIdParent"), s.value(15).isNull() ? WireValue::nil() : WireValue::integer(s.integer(15)))
                .set(QStringLiteral("LetterReferTypeId"), s.value(11).isNull() ? WireValue::nil() : WireValue::integer(s.integer(11)))
                .set(QStringLiteral("LetterReferTypeName"), s.value(5).isNull() ? WireValue::nil() : WireValue::text(s.text(5)))
                .set(QStringLiteral("PenImageUrl"), WireValue::text(s.text(6)))
                .set(QStringLiteral("ReceiveDate"), WireValue::dateTime(K::local(s.integer(3))))
                .set(QStringLiteral("ReceiveDateStandard"), WireValue::text(K::solarDateTime(s.integer(3))))
                .set(QStringLiteral("ReceiverImageUrl"), WireValue::text(s.text(7)))
                .set(QStringLiteral("ReferText"), WireValue::text(pen ? QString() : s.text(8)))
                .set(QStringLiteral("RowNumber"), WireValue::integer(++n))
                .set(QStringLiteral("SenderImageUrl"), WireValue::text(s.text(9)));
            // An unread referral leaves both first-view fields out of the record altogether,
            // unlike the type and parent fields, which are sent as nil.
            if (!s.value(4).isNull())
                r.set(QStringLiteral("FirstViewDateStandard"), WireValue::text(K::solarDateTime(s.integer(4))))
                    .set(QStringLiteral("FirstViewDate"), WireValue::dateTime(K::local(s.integer(4))));
            list.append(r);
        }
        // The total travels beside the list as the second part of the answer.
        return Answer{list, WireValue::integer(total), {}};
    });

    h.insert(QStringLiteral("AddLetterResponse"), [&store](Call& call) {
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, K::text(call, "letterCode"));
        // Trimming comes before the check, so a note made only of spaces is refused like an empty
        // one, and the stored text has no blank edges.
        const QString text = K::text(call, "text").trimmed();
        if (text.isEmpty()) K::badArgument(QStringLiteral("text"));
        auto s = store.prepare("INSERT INTO notes (letter_id, position_id, created_ms, text) VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, letter).bind(2, call.positionId).bind(3, QDateTime::currentMSecsSinceEpoch()).bind(4, text);
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("SendLetterReferAsFax"), [&store](Call& call) {
        // Faxing needs a referral of the caller's own; being able to see the letter is not enough,
        // as it is for adding a note.
        const qint64 id = LetterRows::ownReferral(store, call.positionId, K::text(call, "letterCode"));
        QStringList numbers;
        // Empty parts are skipped, so a trailing comma does no harm. A part holding just a space
        // is not empty, though: in "1234, ,5678" it trims to nothing, fails the pattern and
        // refuses the whole call.
        for (const QString& n : K::text(call, "faxNumbers").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = n.trimmed();
            // Wants an optional plus, a digit, and then at least two more digits, spaces or
            // hyphens: "123" and "+123" pass, "12" and "+12" do not. Being static, the pattern is
            // built once and reused.
            static const QRegularExpression valid(QStringLiteral("^\\+?[0-9][0-9 -]{2,}$"));
            if (!valid.match(t).hasMatch()) K::badArgument(QStringLiteral("faxNumbers"));
            numbers.append(t);
        }
        // Reached with an empty list when the argument is blank or holds only commas, as in ",,".
        if (numbers.isEmpty()) K::badArgument(QStringLiteral("faxNumbers"));
        // All numbers of a call share one row, joined again by commas after trimming: "1234, 5678"
        // is stored as "1234,5678". The insert happens only once every number has passed, so a bad
        // one leaves nothing behind.
        auto s = store.prepare("INSERT INTO faxes (referral_id, position_id, numbers, with_attachments, sent_ms) VALUES (?1, ?2, ?3, ?4, ?5)");
        s.bind(1, id).bind(2, call.positionId).bind(3, numbers.join(QLatin1Char(','))).bind(4, K::flag(call, "withAttachments") ? 1 : 0)
            .bind(5, QDateTime::currentMSecsSinceEpoch());
        s.step();
        return K::done();
    });
}

}  // namespace office
