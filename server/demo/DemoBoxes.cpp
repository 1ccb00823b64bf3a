/*
 * Fills the demo database with material for the mailboxes. seedCirculars() adds numbered internal
 * letters between positions, each with its referrals and addressee, and seed() files three of the
 * oldest received referrals of a position into archives. seed() works on rows already present, so
 * letters meant to be filed have to be inserted first. Times are milliseconds counted back from
 * the `now` passed in.
 */
#include "DemoBoxes.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <iterator>

#include "OfficeStore.h"
#include "store/LetterNumbers.h"

namespace office::demo {

namespace {

const char16_t* const kCirculars[] = {
    u"بخشنامهٔ ساعات کاری ادارات",
    u"اطلاعیهٔ تعطیلی واحدها در روز پنجشنبه",
    u"یادآوری تکمیل فرم ارزیابی عملکرد",
    u"برنامهٔ آموزش ایمنی کارکنان",
    u"گزارش هفتگی مصرف انرژی ساختمان",
    u"اعلام زمان بازدید دوره‌ای تأسیسات",
    u"دستورالعمل بایگانی اسناد مالی",
    u"فهرست اقلام مصرفی مورد نیاز واحدها",
    u"صورت‌جلسهٔ کمیتهٔ رفاه کارکنان",
};
// With nine subjects above, 18 rounds use each subject twice per receiver.
constexpr int kCircularsPerPosition = 18;

}  // namespace

// Plans the letters in memory, sorts them by date and then inserts them one at a time. With fewer
// than two positions it adds nothing, since a letter needs a writer and a different receiver.
void DemoBoxes::seedCirculars(OfficeStore& store, qint64 now, qint64 secretariat,
                              const std::function<qint64(qint64)>& lastNumberBefore) {
    const qint64 day = 24 * 3600 * 1000LL;
    QList<qint64> positions;
    for (auto p = store.prepare("SELECT id FROM positions ORDER BY id"); p.step();) positions.append(p.integer(0));
    if (positions.size() < 2) return;
    // Oldest first over all positions, so that the series numbers them in date order.
    struct Circular {
        // `n` is the round from 0 to 17; it selects the subject and, by remainders, the urgent,
        // confidential, deadline, unread and flagged variants.
        qint64 receiver, writer, created;
        int n;
    };
    QList<Circular> all;
    // Round 0 lies 90 days back and round 17 lies 39 days back, with an hour's shift per position.
    // The writer moves on by one each round: with 5 positions, the first receives from the second
    // in round 0 and would receive from itself in round 4.
    for (int i = 0; i < kCircularsPerPosition; ++i)
        for (int p = 0; p < positions.size(); ++p)
            all.append({positions[p], positions[(p + 1 + i) % positions.size()], now - (90 - i * 3) * day - p * 3600000LL, i});
    std::sort(all.begin(), all.end(), [](const Circular& a, const Circular& b) { return a.created < b.created; });
    for (const Circular& c : all) {
        // Skipped before a number is taken, so it leaves no gap. With two positions this drops the
        // odd rounds and leaves 9 letters for each.
        if (c.writer == c.receiver) continue;
        // Runs before next() below, with the same creation time, so that numbering carries on from
        // the last number the callback reports for that moment.
        LetterNumbers::continueSeries(store, secretariat, c.created, lastNumberBefore(c.created));
        const QString subject = QString::fromUtf16(kCirculars[c.n % std::size(kCirculars)]);
        // Rounds 1, 5, 9, 13 and 17 are urgent, 2, 8 and 14 confidential, and 3, 10 and 17 have a
        // deadline, so round 17 is both urgent and due.
        const bool urgent = c.n % 4 == 1, confidential = c.n % 6 == 2, deadline = c.n % 7 == 3;
        auto letter = store.prepare(
            "INSERT INTO letters (subject, number, letter_date_ms, created_ms, creator_position_id, letter_type, confidential_type_id, "
            "is_draft, deadline_ms, body_text, secretariat_format_id, sender_position_id, is_urgent) "
            "VALUES (?1, ?2, ?3, ?3, ?4, 'Internal', ?5, 0, ?6, ?7, ?8, ?4, ?9)");
        letter.bind(1, subject).bind(2, LetterNumbers::next(store, secretariat, c.created)).bind(3, c.created).bind(4, c.writer)
            .bind(5, confidential ? 2 : 1).bind(6, deadline ? QVariant(c.created + 10 * day) : QVariant())
            .bind(7, subject + QString::fromUtf16(u"\nبا سلام و احترام، به پیوست موضوع یادشده برای آگاهی و اجرا ارسال می‌شود.\n"
                                                  u"خواهشمند است مراتب را به همکاران واحد ابلاغ فرمایید.\nبا تشکر"))
            .bind(8, secretariat).bind(9, urgent ? 1 : 0);
        letter.step();
        // Read before the next insert, which would replace it; ownId below follows the same rule.
        const qint64 letterId = store.lastInsertId();
        // The writer's own entry, sent to and viewed by itself at creation. It becomes the parent
        // of the real referral, and is_own = 1 keeps it out of the selection in seed().
        auto own = store.prepare(
            "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, sent_ms, first_view_ms, is_own) "
            "VALUES (?1, ?2, ?2, ?3, ?3, 1)");
        own.bind(1, letterId).bind(2, c.writer).bind(3, c.created);
        own.step();
        const qint64 ownId = store.lastInsertId();
        const qint64 sent = c.created + 15 * 60 * 1000;
        auto refer = store.prepare(
            "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, sent_ms, "
            "first_view_ms, is_flagged, is_urgent, refer_text, copy_type) VALUES (?1, ?2, ?3, ?4, 2, ?5, ?6, ?7, ?8, ?9, 'Original')");
        // Rounds divisible by 3 have no first view and so stay unread; the others were opened two
        // hours after sending. Rounds divisible by 5 are flagged.
        refer.bind(1, letterId).bind(2, ownId).bind(3, c.writer).bind(4, c.receiver).bind(5, sent)
            .bind(6, c.n % 3 == 0 ? QVariant() : QVariant(sent + 2 * 3600000LL)).bind(7, c.n % 5 == 0 ? 1 : 0).bind(8, urgent ? 1 : 0)
            .bind(9, QString::fromUtf16(u"<p>جهت استحضار.</p>"));
        refer.step();
        auto addressee = store.prepare("INSERT INTO letter_receivers (letter_id, position_id, copy_type) VALUES (?1, ?2, 'Original')");
        addressee.bind(1, letterId).bind(2, c.receiver);
        addressee.step();
    }
}

// Handles each position separately and skips it when it has fewer than three suitable referrals or
// when either archive is absent.
void DemoBoxes::seed(OfficeStore& store, qint64 now) {
    auto archive = store.prepare("SELECT MIN(id) FROM archives WHERE can_archive = 1");
    // MIN without GROUP BY yields a row even when nothing matches, so the check for 0 further down
    // relies on the NULL being read as 0. The MAX query for the personal archive works the same
    // way.
    const qint64 orgArchive = archive.step() ? archive.integer(0) : 0;
    QList<qint64> positions;
    for (auto p = store.prepare("SELECT id FROM positions ORDER BY id"); p.step();) positions.append(p.integer(0));
    for (qint64 position : positions) {
        auto personal = store.prepare("SELECT MAX(id) FROM personal_archives WHERE position_id = ?1");
        personal.bind(1, position);
        const qint64 ownArchive = personal.step() ? personal.integer(0) : 0;
        // Leaves out own entries and drafts. The id breaks ties between equal sending times, so
        // the same three are picked on each run.
        auto oldest = store.prepare(
            "SELECT r.id FROM referrals r JOIN letters l ON l.id = r.letter_id WHERE r.receiver_position_id = ?1 AND r.is_own = 0 "
            "AND l.is_draft = 0 ORDER BY r.sent_ms, r.id LIMIT 3");
        oldest.bind(1, position);
        QList<qint64> referrals;
        while (oldest.step()) referrals.append(oldest.integer(0));
        // Keep the inbox of a position with few letters as it is.
        if (referrals.size() < 3 || orgArchive == 0 || ownArchive == 0) continue;
        struct Filing {
            const char* sql;
            qint64 archive;
            int moveOut;
        };
        // The three statements number their parameters alike, so one chain of binds serves them.
        // The first two move the referral out, to the shared and the personal archive; the third
        // archives it with moved_out left at 0.
        const Filing filings[] = {
            {"UPDATE referrals SET archive_id = ?2, archived_ms = ?3, moved_out = ?4 WHERE id = ?1", orgArchive, 1},
            {"UPDATE referrals SET personal_archive_id = ?2, archived_ms = ?3, moved_out = ?4 WHERE id = ?1", ownArchive, 1},
            {"UPDATE referrals SET archive_id = ?2, archived_ms = ?3, moved_out = ?4 WHERE id = ?1", orgArchive, 0},
        };
        for (int i = 0; i < 3; ++i) {
            auto s = store.prepare(filings[i].sql);
            // Archiving times are 3, 2 and 1 hours before `now`, the oldest referral first.
            s.bind(1, referrals[i]).bind(2, filings[i].archive).bind(3, now - (3 - i) * 3600000).bind(4, filings[i].moveOut);
            s.step();
        }
    }
}

}  // namespace office::demo
