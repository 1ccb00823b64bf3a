#include "ReminderHandlers.h"

#include <QTimeZone>

#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

/// The reminder, when it is the position's; faults "Not found" otherwise.
qint64 ownReminder(OfficeStore& store, const Call& call) {
    if (K::isNil(call, "notifyId")) K::badArgument(QStringLiteral("notifyId"));
    const qint64 id = K::integer(call, "notifyId");
    auto s = store.prepare("SELECT id FROM reminders WHERE id = ?1 AND position_id = ?2");
    s.bind(1, id).bind(2, call.positionId);
    if (!s.step()) K::notFound(QStringLiteral("reminder"));
    return id;
}

/// "%text%" for LIKE, with the pattern characters of the text taken literally.
QString containing(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("\\%")).replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

bool filters(const WireValue& v) {
    if (v.isNil()) return false;
    if (v.kind() == WireValue::Kind::Text) return !v.asText().trimmed().isEmpty() && v.asText().trimmed() != QLatin1String("None");
    if (v.kind() == WireValue::Kind::Int) return v.asInt() != 0;
    return true;
}

}  // namespace

void ReminderHandlers::add(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("GetEmployeePositionReminder"), [&store](Call& call) {
        const PageRequest page = K::page(call);
        const int isFinal = K::flag(call, "isFinal") ? 1 : 0;
        auto count = store.prepare("SELECT COUNT(*) FROM reminders WHERE position_id = ?1 AND is_final = ?2");
        count.bind(1, call.positionId).bind(2, isFinal);
        const qint64 total = count.step() ? count.integer(0) : 0;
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
        const qint64 fireMs = QDateTime(utc.date(), utc.time(), Qt::LocalTime).toMSecsSinceEpoch();
        const QString code = K::text(call, "letterCode").trimmed();
        const qint64 letter = code.isEmpty() ? 0 : LetterRows::visibleLetter(store, call.positionId, code);
        QList<qint64> positions;
        for (const QString& c : receivers) {
            const qint64 p = K::positionOfContact(c);
            auto exists = store.prepare("SELECT 1 FROM positions WHERE id = ?1");
            exists.bind(1, p);
            if (p == 0 || !exists.step()) K::badArgument(QStringLiteral("receiverCodes"));
            positions.append(p);
        }
        store.exec("BEGIN");
        for (qint64 p : positions) {
            QVariant referId;
            if (letter) {
                // The receiver's own referral of the letter, so the reminder opens it for them.
                auto r = store.prepare(
                    "SELECT id FROM referrals WHERE letter_id = ?1 AND receiver_position_id = ?2 ORDER BY id DESC LIMIT 1");
                r.bind(1, letter).bind(2, p);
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
        const qint64 hours = K::integer(call, "delayHours", -1);
        if (hours <= 0 || hours > 24 * 366) K::badArgument(QStringLiteral("delayHours"));
        auto s = store.prepare("UPDATE reminders SET fire_ms = ?2 WHERE id = ?1");
        s.bind(1, id).bind(2, QDateTime::currentMSecsSinceEpoch() + hours * 3600 * 1000);
        s.step();
        return K::done();
    });

    h.insert(QStringLiteral("ChangeReminderStatus"), [&store](Call& call) {
        const qint64 id = ownReminder(store, call);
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
        auto s = store.prepare(
            "SELECT id, person_name || ' - ' || title FROM positions WHERE ?2 = '' OR person_name || ' ' || title LIKE ?3 ESCAPE '\\' "
            "ORDER BY id != ?1, user_id, sort_order, id");
        s.bind(1, call.positionId).bind(2, text).bind(3, containing(text));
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

    h.insert(QStringLiteral("AdvancedStringSearchInbox"), [&store](Call& call) {
        const PageRequest page = K::page(call);
        LetterRows::Filter f{LetterRows::Box::Visible, call.positionId};
        const QString text = K::text(call, "searchText").trimmed();
        if (!text.isEmpty())
            f.extra.append({"(l.subject LIKE ? ESCAPE '\\' OR IFNULL(l.number, '') LIKE ? ESCAPE '\\' OR "
                            "sp.person_name || ' ' || sp.title LIKE ? ESCAPE '\\' OR rp.person_name || ' ' || rp.title LIKE ? ESCAPE '\\' OR "
                            "cp.person_name || ' ' || cp.title LIKE ? ESCAPE '\\')",
                            containing(text)});
        return LetterRows::page(store, f, page);
    });

    h.insert(QStringLiteral("AdvancedSearchInbox"), [&store](Call& call) {
        const PageRequest page = K::page(call);
        const WireValue q = call.params.value(QStringLiteral("query"));
        LetterRows::Filter f{LetterRows::Box::Visible, call.positionId};
        auto field = [&](const char* name) { return q.field(QString::fromLatin1(name)); };
        if (filters(field("LetterId"))) f.extra.append({"l.id = ?", field("LetterId").asInt()});
        if (filters(field("LetterNumber")))
            f.extra.append({"IFNULL(l.number, '') LIKE ? ESCAPE '\\'", containing(field("LetterNumber").asText().trimmed())});
        if (filters(field("Subject"))) f.extra.append({"l.subject LIKE ? ESCAPE '\\'", containing(field("Subject").asText().trimmed())});
        if (filters(field("LetterSender"))) {
            const qint64 p = K::positionOfContact(field("LetterSender").asText().trimmed());
            if (p == 0) K::badArgument(QStringLiteral("query.LetterSender"));
            f.extra.append({"l.creator_position_id = ?", p});
        }
        if (filters(field("LetterFirstReceiver"))) {
            const qint64 p = K::positionOfContact(field("LetterFirstReceiver").asText().trimmed());
            if (p == 0) K::badArgument(QStringLiteral("query.LetterFirstReceiver"));
            f.extra.append({"EXISTS (SELECT 1 FROM referrals x WHERE x.letter_id = l.id AND x.is_own = 0 AND x.receiver_position_id = ?)", p});
        }
        if (filters(field("LetterType"))) {
            const QString type = field("LetterType").asText().trimmed();
            if (type != QLatin1String("External") && type != QLatin1String("Internal") && type != QLatin1String("Indoor"))
                K::badArgument(QStringLiteral("query.LetterType"));
            f.extra.append({"l.letter_type = ?", type == QLatin1String("Indoor") ? QStringLiteral("Internal") : type});
        }
        if (filters(field("SecretariatToSecretariatFormatId")))
            f.extra.append({"l.secretariat_format_id = ?", field("SecretariatToSecretariatFormatId").asInt()});
        if (filters(field("StartLetterDate"))) f.extra.append({"l.letter_date_ms >= ?", field("StartLetterDate").asDateTime().toMSecsSinceEpoch()});
        if (filters(field("EndLetterDate"))) {
            // A date without a time of day bounds the whole of that day.
            QDateTime end = field("EndLetterDate").asDateTime();
            if (end.toLocalTime().time() == QTime(0, 0)) end = end.addDays(1).addMSecs(-1);
            f.extra.append({"l.letter_date_ms <= ?", end.toMSecsSinceEpoch()});
        }
        return LetterRows::page(store, f, page);
    });
}

}  // namespace office
