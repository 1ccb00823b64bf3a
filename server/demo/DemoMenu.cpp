#include "DemoMenu.h"

#include <QList>
#include <QString>

#include "OfficeStore.h"

namespace office::demo {

namespace {

QString q(const char16_t* s) { return QString::fromUtf16(s); }

struct Fresh {
    int referType;
    bool inFolder;
    const char16_t* text;
};

// Referral types 1 and 3 ("for action", "for review"); the last also lands in the first folder.
const Fresh kFresh[] = {{1, false, u"<p>لطفاً اقدام شود.</p>"},
                        {3, false, u"<p>لطفاً بررسی و اعلام نظر شود.</p>"},
                        {1, true, u"<p>پیگیری فوری شود.</p>"}};

// Reminders a few days and a few weeks ahead.
const std::pair<const char16_t*, int> kAhead[] = {{u"جلسه هماهنگی بودجه", 3}, {u"تمدید قرارداد پشتیبانی", 21}};

}  // namespace

void DemoMenu::seed(OfficeStore& store, qint64 now) {
    const qint64 day = 24 * 3600LL * 1000;
    QList<qint64> positions;
    auto all = store.prepare("SELECT id FROM positions ORDER BY id");
    while (all.step()) positions.append(all.integer(0));

    for (qint64 pos : positions) {
        // The oldest letters of other writers that have not reached this position yet, passed on
        // soon after they were written: they stand at the end of the inbox, still unread.
        auto letters = store.prepare(
            "SELECT l.id, own.id, own.sender_position_id, l.created_ms FROM letters l "
            "JOIN referrals own ON own.letter_id = l.id AND own.is_own = 1 "
            "WHERE l.is_draft = 0 AND own.sender_position_id <> ?1 "
            "AND NOT EXISTS (SELECT 1 FROM referrals r WHERE r.letter_id = l.id AND r.receiver_position_id = ?1) "
            "ORDER BY l.created_ms, l.id LIMIT 3");
        letters.bind(1, pos);
        struct Row {
            qint64 letter, parent, sender, created;
        };
        QList<Row> rows;
        while (letters.step()) rows.append({letters.integer(0), letters.integer(1), letters.integer(2), letters.integer(3)});
        auto folder = store.prepare("SELECT id FROM folders WHERE position_id = ?1 AND kind = 'Inbox' ORDER BY sort_order, id LIMIT 1");
        folder.bind(1, pos);
        const QVariant firstFolder = folder.step() ? folder.value(0) : QVariant();
        for (int k = 0; k < rows.size() && k < int(std::size(kFresh)); ++k) {
            const Fresh& f = kFresh[k];
            auto r = store.prepare(
                "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, "
                "receiver_folder_id, sent_ms, refer_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            r.bind(1, rows[k].letter).bind(2, rows[k].parent).bind(3, rows[k].sender).bind(4, pos).bind(5, f.referType)
                .bind(6, f.inFolder ? firstFolder : QVariant()).bind(7, rows[k].created + (40 + k) * 60 * 1000).bind(8, q(f.text));
            r.step();
        }
        for (const auto& [text, days] : kAhead) {
            auto r = store.prepare("INSERT INTO reminders (position_id, text, fire_ms, is_final) VALUES (?1, ?2, ?3, 0)");
            r.bind(1, pos).bind(2, q(text)).bind(3, now + days * day);
            r.step();
        }
    }
}

}  // namespace office::demo
