/*
 * Registers the reminder operations, which work straight on the reminders table for the calling
 * position. Operations on an existing reminder go through ownReminder first, so their later
 * statements can name the row by id alone. Adding one checks the input, turns the receiver codes
 * into positions and then writes one row per receiver in a single transaction. Listing reads one
 * page and sends the full count along with it.
 */
#include "ReminderHandlers.h"

#include <QTimeZone>

#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

/// The reminder, when it is the position's; faults "Not found" otherwise.
qint64 ownReminder(OfficeStore& store, const Call& call) {
    // A missing id is faulted as a bad argument, apart from an id that matches no row.
    if (K::isNil(call, "notifyId")) K::badArgument(QStringLiteral("notifyId"));
    const qint64 id = K::integer(call, "notifyId");
    // The position is part of the condition, so another position's reminder gives the same fault
    // as one that does not exist.
    auto s = store.prepare("SELECT id FROM reminders WHERE id = ?1 AND position_id = ?2");
    s.bind(1, id).bind(2, call.positionId);
    if (!s.step()) K::notFound(QStringLiteral("reminder"));
    return id;
}

}  // namespace

// The handlers keep a reference to the store, so it must outlive the map they are put in.
void ReminderHandlers::add(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("GetEmployeePositionReminder"), [&store](Call& call) {
        const PageRequest page = K::page(call);
        const int isFinal = K::flag(call, "isFinal") ? 1 : 0;
        // Counted under the same two conditions as the page query below; the two must change
        // together, or the total no longer fits the pages.
        auto count = store.prepare("SELECT COUNT(*) FROM reminders WHERE position_id = ?1 AND is_final = ?2");
        count.bind(1, call.positionId).bind(2, isFinal);
        const qint64 total = count.step() ? count.integer(0) : 0;
        // The id breaks ties between equal fire times, which keeps the order fixed from one page
        // to the next.
        auto s = store.prepare(
            "SELECT m.id, p.employee_id, m.fire_ms, m.is_final, m.refer_id, m.text FROM reminders m "
            "JOIN positions p ON p.id = m.position_id WHERE m.position_id = ?1 AND m.is_final = ?2 "
            "ORDER BY m.fire_ms, m.id LIMIT ?3 OFFSET ?4");
        s.bind(1, call.positionId).bind(2, isFinal).bind(3, page.limit()).bind(4, page.offset());
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue n = WireValue::record();
            n.set(QStringLiteral("EmployeeId"), WireValue::text(QString::number(s.integer(1))))
                .set(QStringLiteral("EmployeePositionId"), WireValue::text(QString::number(call.positionId)))
                .set(QStringLiteral("FireDate"), WireValue::dateTime(K::local(s.integer(2))))
                .set(QStringLiteral("IsFinal"), WireValue::boolean(s.integer(3) != 0))
                .set(QStringLiteral("LetterCode"), s.value(4).isNull() ? WireValue::nil() : WireValue::text(K::letterCode(s.integer(4))))
                .set(QStringLiteral("NotifyId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("NotifyText"), WireValue::text(s.text(5)));
            list.append(n);
        }
        return Answer{list, WireValue::integer(total), {}};
    });

    h.insert(QStringLiteral("AddReminder"), [&store](Call& call) {
        const QStringList receivers = K::texts(call, "receiverCodes");
        if (receivers.isEmpty()) K::badArgument(QStringLiteral("receiverCodes"));
        const WireValue fire = call.params.value(QStringLiteral("fireDate"));
        if (fire.isNil()) K::badArgument(QStringLiteral("fireDate"));
        // The form sends the wall-clock time it shows as if it were UTC: its UTC fields are
        // this server's local time.
        const QDateTime utc = fire.asDateTime().toUTC();
        // Takes the UTC date and time fields and reads them again as local time. A fireDate of
        // 09:30 UTC thus becomes 09:30 on this server's clock, whatever its offset from UTC.
        const qint64 fireMs = QDateTime(utc.date(), utc.time(), Qt::LocalTime).toMSecsSinceEpoch();
        const QString code = K::text(call, "letterCode").trimmed();
        // 0 stands for a reminder about no letter. The lookup is made for the caller's position,
        // not for the receivers.
        const qint64 letter = code.isEmpty() ? 0 : LetterRows::visibleLetter(store, call.positionId, code);
        // All receivers are resolved before the transaction begins, so one bad code faults the
        // whole call with no row written and no transaction left open.
        QList<qint64> positions;
        for (const QString& c : receivers) {
            const qint64 p = K::positionOfContact(c);
            auto exists = store.prepare("SELECT 1 FROM positions WHERE id = ?1");
            exists.bind(1, p);
            // A code that yields 0 and a code that yields an id without a position are refused
            // alike.
            if (p == 0 || !exists.step()) K::badArgument(QStringLiteral("receiverCodes"));
            positions.append(p);
        }
        store.exec("BEGIN");
        for (qint64 p : positions) {
            // Stays null when there is no letter, and the list then answers a nil LetterCode.
            QVariant referId;
            if (letter) {
                // The receiver's own referral of the letter, so the reminder opens it for them.
                auto r = store.prepare(
                    "SELECT id FROM referrals WHERE letter_id = ?1 AND receiver_position_id = ?2 ORDER BY id DESC LIMIT 1");
                r.bind(1, letter).bind(2, p);
                // The highest id is the receiver's latest referral of the letter. A receiver who
                // has none gets the referral named by the caller's letterCode instead.
                referId = r.step() ? r.value(0) : QVariant(K::referralOf(code));
            }
            auto s = store.prepare(
                "INSERT INTO reminders (position_id, refer_id, text, fire_ms, is_final, creator_position_id) VALUES (?1, ?2, ?3, ?4, 0, ?5)");
            s.bind(1, p).bind(2, referId).bind(3, K::text(call, "notifyText")).bind(4, fireMs).bind(5, call.positionId);
            s.step();
        }
        store.exec("COMMIT");
        return K::done();
    });

    h.insert(QStringLiteral("ChangeReminderFireDateTime"), [&store](Call& call) {
        const qint64 id = ownReminder(store, call);
        // The default of -1 makes a missing delay fail the range check below.
        const qint64 hours = K::integer(call, "delayHours", -1);
        // Accepts 1 to 8784 hours, the length of a leap year.
        if (hours <= 0 || hours > 24 * 366) K::badArgument(QStringLiteral("delayHours"));
        auto s = store.prepare("UPDATE reminders SET fire_ms = ?2 WHERE id = ?1");
        // The delay runs from now, not from the old fire time: 2 hours asked for at 10:00 gives
        // 12:00 even if the reminder was due at 08:00. The longest delay is 31,622,400,000 ms,
        // more than 32 bits hold, so the product needs the 64-bit hours.
        s.bind(1, id).bind(2, QDateTime::currentMSecsSinceEpoch() + hours * 3600 * 1000);
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("ChangeReminderStatus"), [&store](Call& call) {
        const qint64 id = ownReminder(store, call);
        // An absent flag is refused, so that leaving it out cannot change the status.
        if (K::isNil(call, "isFinal")) K::badArgument(QStringLiteral("isFinal"));
        auto s = store.prepare("UPDATE reminders SET is_final = ?2 WHERE id = ?1");
        s.bind(1, id).bind(2, K::flag(call, "isFinal") ? 1 : 0);
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("DeleteReminder"), [&store](Call& call) {
        const qint64 id = ownReminder(store, call);
        auto s = store.prepare("DELETE FROM reminders WHERE id = ?1");
        s.bind(1, id);
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("ReminderEmployeePosition"), [&store](Call& call) {
        const QString text = K::text(call, "searchText").trimmed();
        // The comparison id != ?1 is 0 for the caller's own position and 1 for the rest, which
        // puts the caller first. A blank search text lists every position.
        auto s = store.prepare(
            "SELECT id, person_name || ' - ' || title FROM positions WHERE ?2 = '' OR person_name || ' ' || title LIKE ?3 ESCAPE '\\' "
            "ORDER BY id != ?1, user_id, sort_order, id");
        s.bind(1, call.positionId).bind(2, text).bind(3, K::containing(text));
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue r = WireValue::record();
            r.set(QStringLiteral("ReceiverType"), WireValue::text(QStringLiteral("EmployeePosition")))
                .set(QStringLiteral("Code"), WireValue::text(K::contactCode(s.integer(0))))
                .set(QStringLiteral("ContactName"), WireValue::text(s.text(1)));
            list.append(r);
        }
        return K::value(list);
    });
}

}  // namespace office
