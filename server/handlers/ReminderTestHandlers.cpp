/*
 * Replaces the calling position's reminders with a predictable set. Both counts are checked first;
 * then the old rows are deleted and the new ones inserted inside one transaction, so the list
 * never shows a half-built set.
 */
#include "ReminderTestHandlers.h"

#include <QDateTime>

namespace office {

void ReminderTestHandlers::addTestOperations(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("TestReminders"), [&store](Call& call) {
        const qint64 open = HandlerKit::integer(call, "openCount", -1);
        const qint64 done = HandlerKit::integer(call, "doneCount", -1);
        if (open < 0 || open > 1000) HandlerKit::badArgument(QStringLiteral("openCount"));
        if (done < 0 || done > 1000) HandlerKit::badArgument(QStringLiteral("doneCount"));
        // Picks the lowest referral id that is not the position's own; without one the reference
        // stays null.
        auto letter = store.prepare("SELECT id FROM referrals WHERE receiver_position_id = ?1 AND is_own = 0 ORDER BY id LIMIT 1");
        letter.bind(1, call.positionId);
        const QVariant refer = letter.step() ? letter.value(0) : QVariant();
        const qint64 hour = 3600LL * 1000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        store.exec("BEGIN");
        auto clear = store.prepare("DELETE FROM reminders WHERE position_id = ?1");
        clear.bind(1, call.positionId);
        clear.step();
        // The loop variable is also the stored is_final value: pass 0 writes the open rows, pass 1
        // the done ones.
        for (int final = 0; final < 2; ++final) {
            const qint64 count = final ? done : open;
            for (qint64 i = 0; i < count; ++i) {
                auto r = store.prepare("INSERT INTO reminders (position_id, refer_id, text, fire_ms, is_final) VALUES (?1, ?2, ?3, ?4, ?5)");
                // Each pass restarts at one hour ahead. With openCount 3 and doneCount 1 the open
                // rows fire in 1, 2 and 3 hours and the done one in 1 hour.
                r.bind(1, call.positionId).bind(2, i == 0 ? refer : QVariant())
                    .bind(3, QStringLiteral("%1 %2").arg(final ? QStringLiteral("done") : QStringLiteral("open")).arg(i + 1))
                    .bind(4, now + (i + 1) * hour).bind(5, final);
                r.step();
            }
        }
        store.exec("COMMIT");
        return HandlerKit::done();
    });
}

}  // namespace office
