/*
 * Carries out what a position does with letters it holds: deleting, filing, signing and referring
 * them, plus the lists a client needs to offer those actions. Clients name letters by referral
 * code, and the codes are resolved to referral ids before any row is written. Both referring
 * handlers feed the same insert routine inside a transaction that they roll back on any exception,
 * while both kinds of filing share one routine. A referral row carries the state of one letter for
 * its receiver and sender, so most actions are updates of flags and timestamps on it. Replies are
 * worked out from the sender, parent and sending time stored when the letter was referred.
 */
#include "LetterActionHandlers.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include "ReferTestHandlers.h"
#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

// Refuses an empty list and any malformed code, so callers can rely on at least one code, each
// with a positive id. Whether the referral exists and belongs to the caller is still for them to
// check.
QStringList letterCodes(const Call& call) {
    const QStringList codes = K::texts(call, "letterCodes");
    if (codes.isEmpty()) K::badArgument(QStringLiteral("letterCodes"));
    for (const QString& c : codes)
        if (K::referralOf(c) == 0) K::badArgument(QStringLiteral("letterCodes"));
    return codes;
}

/// Files the position's referrals of the letters; every code is checked before any is filed.
void file(OfficeStore& store, const Call& call, const QStringList& codes, bool personal, qint64 archiveId, bool moveOut) {
    // A personal archive must belong to the calling position; one owned by somebody else is
    // answered exactly like one that does not exist.
    if (personal) {
        auto s = store.prepare("SELECT 1 FROM personal_archives WHERE id = ?1 AND position_id = ?2");
        s.bind(1, archiveId).bind(2, call.positionId);
        if (!s.step()) K::notFound(QStringLiteral("archive"));
    } else {
        // An organisation archive has no owner to compare, so its `can_archive` column decides. A
        // missing archive and a forbidden one give different faults.
        auto s = store.prepare("SELECT can_archive FROM archives WHERE id = ?1");
        s.bind(1, archiveId);
        if (!s.step()) K::notFound(QStringLiteral("archive"));
        if (s.integer(0) == 0) K::notAllowed();
    }
    // Resolving comes before BEGIN, so a code that is refused here ends the call with no
    // transaction open.
    QList<qint64> ids;
    for (const QString& c : codes) ids.append(LetterRows::ownReferral(store, call.positionId, c));
    store.exec("BEGIN");
    for (qint64 id : ids) {
        // The two archive columns are independent: filing in one kind leaves the other in place,
        // though both overwrite `archived_ms`. The OR means a letter already out of the box stays
        // out when it is filed again without `moveOut`.
        auto s = store.prepare(personal ? "UPDATE referrals SET personal_archive_id = ?2, archived_ms = ?3, moved_out = moved_out OR ?4 WHERE id = ?1"
                                        : "UPDATE referrals SET archive_id = ?2, archived_ms = ?3, moved_out = moved_out OR ?4 WHERE id = ?1");
        s.bind(1, id).bind(2, archiveId).bind(3, QDateTime::currentMSecsSinceEpoch()).bind(4, moveOut ? 1 : 0);
        s.step();
    }
    store.exec("COMMIT");
}

// One receiver in the form `refer` inserts it. `readReceiver` fills it from a request and the fast
// referral handler fills it from a stored row, so a new field needs a sensible default for the
// latter.
struct Receiver {
    qint64 position = 0;
    QVariant referType;
    QString text;
    QString copyType;
    qint64 sendType = 0;
    // Picture bytes of a handwritten text; when present they take the place of `text` in the
    // stored referral.
    QByteArray pen;
    bool confidential = false;
    /// The answer date as this server's local time; invalid without one.
    QVariant answerMs;
};

// Turns one receiver record into a checked `Receiver`, throwing on the first bad field. It only
// reads from the store, which lets the caller run it for all receivers before opening a
// transaction.
Receiver readReceiver(OfficeStore& store, const WireValue& r) {
    Receiver out;
    // The contact code wins: "P-7" gives position 7. The numeric field is consulted only when the
    // code yields 0, and the result of either must exist in `positions`.
    out.position = K::positionOfContact(r.field(QStringLiteral("Code")).asText().trimmed());
    if (out.position == 0 && r.field(QStringLiteral("EmployeePositionId")).kind() == WireValue::Kind::Int)
        out.position = r.field(QStringLiteral("EmployeePositionId")).asInt();
    auto exists = store.prepare("SELECT 1 FROM positions WHERE id = ?1");
    exists.bind(1, out.position);
    if (out.position <= 0 || !exists.step()) K::badArgument(QStringLiteral("receivers"));
    const WireValue type = r.field(QStringLiteral("LetterReferTypeId"));
    // A type of 0 counts as not chosen, just like a missing one, and is left invalid here so that
    // the default can be applied further down.
    if (type.kind() == WireValue::Kind::Int && type.asInt() != 0) {
        auto t = store.prepare("SELECT 1 FROM refer_types WHERE id = ?1");
        t.bind(1, type.asInt());
        if (!t.step()) K::badArgument(QStringLiteral("receivers"));
        out.referType = type.asInt();
    }
    out.text = r.field(QStringLiteral("ReferText")).asText();
    out.copyType = r.field(QStringLiteral("CopyTypeKind")).asText().trimmed();
    if (out.copyType.isEmpty()) out.copyType = QStringLiteral("Original");
    if (out.copyType != QLatin1String("Original") && out.copyType != QLatin1String("Copy") &&
        out.copyType != QLatin1String("BlindCarbonCopy"))
        K::badArgument(QStringLiteral("receivers"));
    // This must follow the copy type checks, since the default depends on the settled value:
    // "Original" gives 1, while "Copy" and "BlindCarbonCopy" both give 2.
    if (!out.referType.isValid()) out.referType = K::defaultReferType(out.copyType);
    out.sendType = r.field(QStringLiteral("LetterReferSendTypeId")).asInt();
    // Any value above 0 in this range also makes `refer` mark the referral urgent.
    if (out.sendType < 0 || out.sendType > 2) K::badArgument(QStringLiteral("receivers"));
    out.pen = r.field(QStringLiteral("PenReferContent")).asBytes();
    out.confidential = r.field(QStringLiteral("IsConfidential")).kind() == WireValue::Kind::Bool &&
                       r.field(QStringLiteral("IsConfidential")).asBool();
    const WireValue answer = r.field(QStringLiteral("AnswerDate"));
    if (answer.kind() == WireValue::Kind::DateTime && answer.asDateTime().isValid()) {
        // The form sends the wall-clock time it shows as if it were UTC, as for reminders.
        const QDateTime utc = answer.asDateTime().toUTC();
        // The clock reading is kept and the instant changes: 10:05 UTC is reread as 10:05 local,
        // which on a server at +03:30 is stored as 06:35 UTC.
        out.answerMs = QDateTime(utc.date(), utc.time(), Qt::LocalTime).toMSecsSinceEpoch();
    }
    // A pen text must be a picture; anything else is refused rather than served back.
    if (!out.pen.isEmpty() && QImage::fromData(out.pen).isNull()) K::badArgument(QStringLiteral("receivers"));
    return out;
}

/// Refers the letter the position holds by `parent` to each receiver.
void refer(OfficeStore& store, const QString& filesDir, qint64 position, qint64 parent, const QList<Receiver>& receivers) {
    // Callers pass a `parent` already resolved as their own, because ownership is not tested here.
    // They also hold the transaction, so any throw below undoes the rows already inserted.
    auto p = store.prepare("SELECT r.letter_id, l.is_draft FROM referrals r JOIN letters l ON l.id = r.letter_id WHERE r.id = ?1");
    p.bind(1, parent);
    if (!p.step()) K::notFound(QStringLiteral("letter"));
    if (p.integer(1) != 0) K::notAllowed();  // a draft is sent, not referred
    const qint64 letter = p.integer(0);
    // Read once, outside the loop: all receivers of this sending must get the same `sent_ms`,
    // because reply-to-all finds the fellow receivers by comparing it. A time taken per row would
    // split the group.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const Receiver& r : receivers) {
        auto s = store.prepare(
            "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, sent_ms, "
            "is_urgent, refer_text, copy_type, send_type_id, is_confidential, answer_ms) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        // A send type of 1 or 2 sets `is_urgent`, and the typed text is stored empty when a pen
        // drawing is given, so a referral never carries both.
        s.bind(1, letter).bind(2, parent).bind(3, position).bind(4, r.position).bind(5, r.referType).bind(6, now)
            .bind(7, r.sendType > 0 ? 1 : 0).bind(8, r.pen.isEmpty() ? r.text : QString()).bind(9, r.copyType).bind(10, r.sendType)
            .bind(11, r.confidential ? 1 : 0).bind(12, r.answerMs);
        s.step();
        if (!r.pen.isEmpty()) {
            // The drawing is named after its row, so the row has to be inserted first and its id
            // read before another insert replaces it.
            const qint64 id = store.lastInsertId();
            const QString rel = QStringLiteral("pens/%1.jpg").arg(id);
            QDir(filesDir).mkpath(QStringLiteral("pens"));
            QFile f(QDir(filesDir).filePath(rel));
            // A short write counts as failure too. The exception reaches the calling handler,
            // which rolls back, so no row is committed that points to an incomplete drawing.
            if (!f.open(QIODevice::WriteOnly) || f.write(r.pen) != r.pen.size()) throw std::runtime_error("cannot store a pen drawing");
            auto u = store.prepare("UPDATE referrals SET pen_path = ?2 WHERE id = ?1");
            // The row holds the served path, not the one on disk: referral 42 is written to
            // pens/42.jpg under `filesDir` and recorded as /files/pens/42.jpg.
            u.bind(1, id).bind(2, QStringLiteral("/files/") + rel);
            u.step();
        }
    }
}

// Builds a receiver under the same field names that `readReceiver` accepts, so a client can hand
// it back when sending. It has no `LetterReferTypeId`, and with copy type "Original" it would then
// get the default type 1.
WireValue replyReceiver(qint64 position, const QString& name) {
    WireValue r = WireValue::record();
    r.set(QStringLiteral("Code"), WireValue::text(K::contactCode(position)))
        .set(QStringLiteral("ContactName"), WireValue::text(name))
        .set(QStringLiteral("ContactPositionId"), WireValue::text(QString::number(position)))
        .set(QStringLiteral("CopyTypeKind"), WireValue::text(QStringLiteral("Original")))
        .set(QStringLiteral("EmployeePositionId"), WireValue::integer(position))
        .set(QStringLiteral("HideAttachment"), WireValue::boolean(false))
        .set(QStringLiteral("Id"), WireValue::integer(0))
        .set(QStringLiteral("IsConfidential"), WireValue::boolean(false))
        .set(QStringLiteral("LetterId"), WireValue::integer(0))
        .set(QStringLiteral("LetterReferSendTypeId"), WireValue::integer(0))
        .set(QStringLiteral("LetterReferSendTypeName"), WireValue::text(QString::fromUtf16(u"عادی")))
        .set(QStringLiteral("PenTypeKind"), WireValue::text(QStringLiteral("None")))
        .set(QStringLiteral("ReferText"), WireValue::text(QString()));
    return r;
}

/// Positions matching the text, under a heading row (nil `Code`) per department.
WireValue contacts(OfficeStore& store, const Call& call) {
    const QString text = K::text(call, "searchText").trimmed();
    // Empty search text matches every position through the `?1 = ''` branch. Otherwise the text is
    // sought in name, title and department joined by spaces, so a phrase may run from the name
    // into the title. Ordering by department first is what gives each department a single heading.
    auto s = store.prepare(
        "SELECT id, person_name || ' - ' || title, department, image_path FROM positions "
        "WHERE ?1 = '' OR person_name || ' ' || title || ' ' || department LIKE ?2 ESCAPE '\\' ORDER BY department, user_id, sort_order, id");
    s.bind(1, text).bind(2, K::containing(text));
    WireValue list = WireValue::list();
    QString department;
    // Without this flag, positions with an empty department, which sort first, would get no
    // heading, since `department` also starts out empty.
    bool first = true;
    while (s.step()) {
        if (first || s.text(2) != department) {
            department = s.text(2);
            first = false;
            WireValue h = WireValue::record();
            h.set(QStringLiteral("ContactName"), WireValue::text(department))
                .set(QStringLiteral("PersonKind"), WireValue::text(QStringLiteral("Group")))
                .set(QStringLiteral("ContactImageUrl"), WireValue::text(QString()));
            list.append(h);
        }
        WireValue p = WireValue::record();
        p.set(QStringLiteral("ContactName"), WireValue::text(s.text(1)))
            .set(QStringLiteral("Code"), WireValue::text(K::contactCode(s.integer(0))))
            .set(QStringLiteral("PersonKind"), WireValue::text(QStringLiteral("EmployeePosition")))
            .set(QStringLiteral("ContactPositionId"), WireValue::text(QString::number(s.integer(0))))
            .set(QStringLiteral("EmployeePositionId"), WireValue::integer(s.integer(0)))
            .set(QStringLiteral("ContactImageUrl"), WireValue::text(s.text(3)));
        list.append(p);
    }
    return list;
}

// Common shape for fast archives and fast referrals; the latter pass kind 0, as they have no
// archive kind.
WireValue fastCommand(qint64 id, qint64 kind, qint64 position, const QString& title) {
    WireValue c = WireValue::record();
    c.set(QStringLiteral("ArchiveTypeKind"), WireValue::integer(kind))
        .set(QStringLiteral("EmployeePositionId"), WireValue::integer(position))
        .set(QStringLiteral("HotKey"), WireValue::text(QString()))
        .set(QStringLiteral("Id"), WireValue::integer(id))
        .set(QStringLiteral("IsConfidential"), WireValue::boolean(false))
        .set(QStringLiteral("Title"), WireValue::text(title));
    return c;
}

}  // namespace

// The handlers keep a reference to `store`, which must therefore outlive the map, but those that
// write drawings hold their own copy of `filesDir`.
void LetterActionHandlers::add(HandlerMap& h, OfficeStore& store, const QString& filesDir) {
    h.insert(QStringLiteral("DeleteLetterRefer"), [&store](Call& call) {
        const QStringList codes = letterCodes(call);
        // Rows are gathered first and updated in a second pass, so one unknown or foreign code
        // refuses the whole request before anything is marked.
        QList<std::pair<qint64, bool>> rows;  // referral, as its receiver
        for (const QString& c : codes) {
            auto s = store.prepare("SELECT receiver_position_id, sender_position_id, is_own FROM referrals WHERE id = ?1");
            s.bind(1, K::referralOf(c));
            if (!s.step()) K::notFound(QStringLiteral("letter"));
            // The receiver side is tested first, so someone who referred a letter to their own
            // position deletes it as receiver. A sender may delete only where `is_own` is 0, and a
            // stranger gets the same answer as for a missing letter.
            if (s.integer(0) == call.positionId) rows.append({K::referralOf(c), true});
            else if (s.integer(1) == call.positionId && s.integer(2) == 0) rows.append({K::referralOf(c), false});
            else K::notFound(QStringLiteral("letter"));
        }
        for (const auto& [id, asReceiver] : rows) {
            // The row itself stays and only one side's flag is set, so the other party's flag is
            // unaffected.
            auto s = store.prepare(asReceiver ? "UPDATE referrals SET receiver_deleted = 1 WHERE id = ?1"
                                              : "UPDATE referrals SET sender_deleted = 1 WHERE id = ?1");
            s.bind(1, id);
            s.step();
        }
        return K::done();
    });

    h.insert(QStringLiteral("ArchiveLetterRefer"), [&store](Call& call) {
        // Needed because `integer` would turn a nil into 0, and the request would then be reported
        // as an unknown archive instead of a bad argument.
        if (K::isNil(call, "archiveId")) K::badArgument(QStringLiteral("archiveId"));
        file(store, call, letterCodes(call), false, K::integer(call, "archiveId"), K::flag(call, "moveOutOfBox"));
        return K::done();
    });
    h.insert(QStringLiteral("PersonalArchiveLetterRefer"), [&store](Call& call) {
        if (K::isNil(call, "personalArchiveId")) K::badArgument(QStringLiteral("personalArchiveId"));
        file(store, call, letterCodes(call), true, K::integer(call, "personalArchiveId"), K::flag(call, "moveOutOfBox"));
        return K::done();
    });

    h.insert(QStringLiteral("GetEmployeePositionFastArchive"), [&store](Call& call) {
        // Both flags default to true, so a call without them lists everything. In the rows, kind 1
        // is an organisation archive and kind 2 a personal one; any other kind is left out.
        const bool org = K::flag(call, "includeOrganisationArchives", true);
        const bool personal = K::flag(call, "includePersonalArchives", true);
        auto s = store.prepare("SELECT id, kind, title FROM fast_archives WHERE position_id = ?1 ORDER BY id");
        s.bind(1, call.positionId);
        WireValue list = WireValue::list();
        while (s.step())
            if ((s.integer(1) == 1 && org) || (s.integer(1) == 2 && personal))
                list.append(fastCommand(s.integer(0), s.integer(1), call.positionId, s.text(2)));
        return K::value(list);
    });
    h.insert(QStringLiteral("EmployeePositionFastArchive"), [&store](Call& call) {
        // Archive, kind and moving out come from the stored shortcut, not from the call. The
        // position is part of the lookup, so a shortcut of another position is not found.
        auto s = store.prepare("SELECT kind, archive_id, move_out FROM fast_archives WHERE id = ?1 AND position_id = ?2");
        s.bind(1, K::integer(call, "fastArchiveId")).bind(2, call.positionId);
        if (!s.step()) K::notFound(QStringLiteral("fast archive"));
        // Kind 2 selects the personal branch and any other value the organisation one. The archive
        // is checked again there, so a shortcut to a removed archive or one closed to filing is
        // refused.
        file(store, call, letterCodes(call), s.integer(0) == 2, s.integer(1), s.integer(2) != 0);
        return K::done();
    });

    h.insert(QStringLiteral("GetEmployeePositionFastSignature"), [&store](Call& call) {
        auto s = store.prepare("SELECT id, title, signature_id FROM fast_signatures WHERE position_id = ?1 ORDER BY id");
        s.bind(1, call.positionId);
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue f = WireValue::record();
            // Two different ids go out: this one names the shortcut and is what
            // `EmployeePositionFastSignatures` looks up, while `EmployeePositionSignatureId` is
            // the signature it applies.
            f.set(QStringLiteral("EmployeePositionFastSignatureId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("EmployeePositionIdReceiver"), WireValue::integer(call.positionId))
                .set(QStringLiteral("EmployeePositionSignatureId"), WireValue::integer(s.integer(2)))
                .set(QStringLiteral("HasCertificate"), WireValue::boolean(false))
                .set(QStringLiteral("HotKey"), WireValue::text(QString()))
                .set(QStringLiteral("Title"), WireValue::text(s.text(1)));
            list.append(f);
        }
        return K::value(list);
    });
    h.insert(QStringLiteral("EmployeePositionFastSignatures"), [&store](Call& call) {
        auto s = store.prepare("SELECT signature_id FROM fast_signatures WHERE id = ?1 AND position_id = ?2");
        s.bind(1, K::integer(call, "fastSignatureId")).bind(2, call.positionId);
        if (!s.step()) K::notFound(QStringLiteral("fast signature"));
        const qint64 signature = s.integer(0);
        QList<qint64> ids;
        // All letters are resolved before the first is signed, so a code that is refused leaves
        // none of them signed.
        for (const QString& c : letterCodes(call)) ids.append(LetterRows::ownReferral(store, call.positionId, c));
        for (qint64 id : ids) {
            // Which signature was put on the letter shows in its row, so the signing can be seen.
            auto u = store.prepare(
                "UPDATE referrals SET signed_ms = ?2, signed_signature_id = ?3, first_view_ms = COALESCE(first_view_ms, ?2) WHERE id = ?1");
            u.bind(1, id).bind(2, QDateTime::currentMSecsSinceEpoch()).bind(3, signature);
            u.step();
        }
        return K::done();
    });

    h.insert(QStringLiteral("SendLetterRefer"), [&store, filesDir](Call& call) {
        const QStringList codes = letterCodes(call);
        QList<Receiver> receivers;
        const WireValue sent = call.params.value(QStringLiteral("receivers"));
        // Receivers and then letters are checked before BEGIN, so bad input is refused with no
        // transaction to undo. An empty receiver list is an error, not a request that does
        // nothing.
        for (const WireValue& r : sent.items()) receivers.append(readReceiver(store, r));
        if (receivers.isEmpty()) K::badArgument(QStringLiteral("receivers"));
        QList<qint64> parents;
        for (const QString& c : codes) parents.append(LetterRows::ownReferral(store, call.positionId, c));
        store.exec("BEGIN");
        try {
            // Every letter goes to every receiver: 2 letters and 3 receivers make 6 new referrals.
            // A draft among the letters is noticed only inside `refer`, and the rollback then also
            // removes what was added for the letters before it.
            for (qint64 parent : parents) {
                refer(store, filesDir, call.positionId, parent, receivers);
                // The letter stays in the box unless the client explicitly sends false. Moving it
                // out counts as viewing it, without replacing an earlier first view.
                if (!K::flag(call, "keepInBox", true)) {
                    auto u = store.prepare("UPDATE referrals SET moved_out = 1, first_view_ms = COALESCE(first_view_ms, ?2) WHERE id = ?1");
                    u.bind(1, parent).bind(2, QDateTime::currentMSecsSinceEpoch());
                    u.step();
                }
            }
        } catch (...) {
            // The transaction has to be closed before rethrowing, or the next BEGIN on this store
            // would fail. The original fault still goes on to the caller.
            store.exec("ROLLBACK");
            throw;
        }
        store.exec("COMMIT");
        return K::done();
    });

    h.insert(QStringLiteral("GeLetterReferReplyReceiver"), [&store](Call& call) {
        const qint64 own = LetterRows::ownReferral(store, call.positionId, K::text(call, "letterCode"));
        auto s = store.prepare(
            "SELECT r.sender_position_id, p.person_name || ' - ' || p.title, r.parent_id, r.sent_ms FROM referrals r "
            "JOIN positions p ON p.id = r.sender_position_id WHERE r.id = ?1");
        s.bind(1, own);
        s.step();
        WireValue list = WireValue::list();
        // Starts with the caller, so nobody is offered themselves as a receiver, and grows as
        // receivers are added to keep each position single.
        QList<qint64> seen{call.positionId};
        if (s.integer(0) != call.positionId) {
            list.append(replyReceiver(s.integer(0), s.text(1)));
            seen.append(s.integer(0));
        }
        if (K::flag(call, "replyToAll")) {
            // The others who received the same sending.
            auto o = store.prepare(
                "SELECT r.receiver_position_id, p.person_name || ' - ' || p.title FROM referrals r "
                "JOIN positions p ON p.id = r.receiver_position_id WHERE r.parent_id IS ?1 AND r.sender_position_id = ?2 "
                "AND r.sent_ms = ?3 AND r.is_own = 0 ORDER BY r.id");
            o.bind(1, s.value(2)).bind(2, s.integer(0)).bind(3, s.integer(3));
            while (o.step()) {
                // If position 5 sent to 7, 8 and 8 again, a reply to all by 7 offers 5 and then 8
                // once.
                if (seen.contains(o.integer(0))) continue;
                seen.append(o.integer(0));
                list.append(replyReceiver(o.integer(0), o.text(1)));
            }
        }
        return K::value(list);
    });

    // Both contact requests give the same list, so a change in `contacts` affects choosing
    // receivers for referrals and for letters alike.
    h.insert(QStringLiteral("GetReferReceiverContact"), [&store](Call& call) { return K::value(contacts(store, call)); });
    h.insert(QStringLiteral("GetLetterReceiverContact"), [&store](Call& call) { return K::value(contacts(store, call)); });

    h.insert(QStringLiteral("GetEmployeePositionReservedReferText"), [&store](Call& call) {
        auto s = store.prepare("SELECT text FROM reserved_refer_texts WHERE position_id = ?1 ORDER BY id");
        s.bind(1, call.positionId);
        WireValue list = WireValue::list();
        while (s.step()) list.append(WireValue::record().set(QStringLiteral("Text"), WireValue::text(s.text(0))));
        return K::value(list);
    });

    h.insert(QStringLiteral("GetEmployeePositionFastRefers"), [&store](Call& call) {
        // When this yields an answer it is returned as it is and the stored fast referrals are not
        // read.
        if (auto instead = ReferTestHandlers::fastReferList(store)) return *instead;
        auto s = store.prepare("SELECT id, title FROM fast_refers WHERE position_id = ?1 ORDER BY id");
        s.bind(1, call.positionId);
        WireValue list = WireValue::list();
        while (s.step()) list.append(fastCommand(s.integer(0), 0, call.positionId, s.text(1)));
        return K::value(list);
    });
    h.insert(QStringLiteral("SendEmployeePositionFastRefers"), [&store, filesDir](Call& call) {
        // This comes before any lookup, so an answer from it ends the call with nothing checked or
        // written.
        if (auto failure = ReferTestHandlers::fastReferSend(store)) return *failure;
        auto s = store.prepare("SELECT receiver_position_id, refer_type_id, text FROM fast_refers WHERE id = ?1 AND position_id = ?2");
        s.bind(1, K::integer(call, "fastReferId")).bind(2, call.positionId);
        if (!s.step()) K::notFound(QStringLiteral("fast referral"));
        // Built without `readReceiver`, so the copy type has to be set by hand. The remaining
        // fields keep their defaults: no pen drawing, no answer date, not confidential and, with
        // send type 0, not urgent.
        Receiver r;
        r.position = s.integer(0);
        r.referType = s.value(1);
        r.text = s.text(2);
        r.copyType = QStringLiteral("Original");
        QList<qint64> parents;
        for (const QString& c : letterCodes(call)) parents.append(LetterRows::ownReferral(store, call.positionId, c));
        store.exec("BEGIN");
        try {
            // Unlike `SendLetterRefer`, nothing is moved out afterwards: the letters stay in the
            // box. Each letter gets one new referral, and a failure on any of them undoes them
            // all.
            for (qint64 parent : parents) refer(store, filesDir, call.positionId, parent, {r});
        } catch (...) {
            store.exec("ROLLBACK");
            throw;
        }
        store.exec("COMMIT");
        return K::done();
    });
}

}  // namespace office
