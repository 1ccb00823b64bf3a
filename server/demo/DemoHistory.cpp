#include "DemoHistory.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "OfficeStore.h"

namespace office::demo {

namespace {

constexpr qint64 kHour = 3600LL * 1000;
// The desk whose inbox the demo opens on (the demo user's default position).
const char16_t* const kFinanceManager = u"مدیر مالی";

QString q(const char16_t* s) { return QString::fromUtf16(s); }

qint64 positionTitled(OfficeStore& store, const char16_t* title) {
    auto s = store.prepare("SELECT id FROM positions WHERE title = ?1");
    s.bind(1, q(title));
    return s.step() ? s.integer(0) : 0;
}

struct Received {
    qint64 referral;
    qint64 letter;
    qint64 sent;
};

/// The letters the position received as a main addressee, newest first.
QList<Received> receivedBy(OfficeStore& store, qint64 position) {
    auto s = store.prepare(
        "SELECT id, letter_id, sent_ms FROM referrals WHERE receiver_position_id = ?1 AND is_own = 0 "
        "AND copy_type = 'Original' ORDER BY sent_ms DESC, id DESC");
    s.bind(1, position);
    QList<Received> out;
    while (s.step()) out.append({s.integer(0), s.integer(1), s.integer(2)});
    return out;
}

/// A signature-like note in blue ink: a looping name stroke, a tick and an underline, as a pen
/// referral is drawn on a tablet.
bool writePenDrawing(const QString& file) {
    QImage picture(480, 200, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1a, 0x3d, 0x8f), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath name;
    name.moveTo(40, 120);
    name.cubicTo(70, 40, 110, 40, 120, 110);
    name.cubicTo(128, 150, 160, 150, 175, 95);
    name.cubicTo(190, 50, 215, 60, 220, 110);
    name.cubicTo(226, 150, 262, 145, 280, 100);
    name.cubicTo(292, 70, 318, 72, 325, 112);
    p.drawPath(name);
    QPainterPath tick;
    tick.moveTo(350, 100);
    tick.lineTo(378, 135);
    tick.lineTo(440, 45);
    p.drawPath(tick);
    QPainterPath line;
    line.moveTo(36, 165);
    line.cubicTo(150, 150, 300, 178, 420, 160);
    p.drawPath(line);
    p.end();
    return picture.save(file, "PNG");
}

struct Hop {
    const char16_t* from;
    const char16_t* to;
    const char16_t* text;  // may hold markup
    bool pen = false;
};

/// Passes the letter on along `hops`, each referral the child of the one before, two hours
/// apart from `start`; answers the referrals made.
QList<qint64> passOn(OfficeStore& store, const QString& filesDir, qint64 letter, qint64 parent, qint64 start,
                     const QList<Hop>& hops, qint64 now) {
    QList<qint64> made;
    qint64 at = start;
    for (const Hop& hop : hops) {
        at = std::min(at + 2 * kHour, now - kHour / 2);
        auto s = store.prepare(
            "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, sent_ms, "
            "first_view_ms, refer_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        s.bind(1, letter).bind(2, parent).bind(3, positionTitled(store, hop.from)).bind(4, positionTitled(store, hop.to))
            .bind(5, 1 + made.size() % 4).bind(6, at).bind(7, at + kHour / 4).bind(8, q(hop.text));
        s.step();
        parent = store.lastInsertId();
        made.append(parent);
        if (hop.pen) {
            const QString rel = QStringLiteral("pictures/pen/referral-%1.png").arg(parent);
            if (writePenDrawing(QDir(filesDir).filePath(rel))) {
                auto pen = store.prepare("UPDATE referrals SET pen_path = ?2 WHERE id = ?1");
                pen.bind(1, parent).bind(2, QStringLiteral("/files/") + rel);
                pen.step();
            }
        }
    }
    return made;
}

void addNotes(OfficeStore& store, qint64 letter, qint64 after, std::initializer_list<std::pair<const char16_t*, const char16_t*>> notes) {
    qint64 at = after;
    for (const auto& [writer, text] : notes) {
        at += 90 * 60 * 1000;
        auto s = store.prepare("INSERT INTO notes (letter_id, position_id, created_ms, text) VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, letter).bind(2, positionTitled(store, writer)).bind(3, at).bind(4, q(text));
        s.step();
    }
}

bool hasNotes(OfficeStore& store, qint64 letter) {
    auto s = store.prepare("SELECT COUNT(*) FROM notes WHERE letter_id = ?1");
    s.bind(1, letter);
    return s.step() && s.integer(0) > 0;
}

}  // namespace

void DemoHistory::seed(OfficeStore& store, const QString& filesDir, qint64 now) {
    QDir(filesDir).mkpath(QStringLiteral("pictures/pen"));
    const QList<Received> inbox = receivedBy(store, positionTitled(store, kFinanceManager));
    if (inbox.size() < 2) return;

    // An older letter went round the office and came back: a formatted instruction, a decision
    // written with the pen, a registration and the answer. (Old letters, so that these hops are
    // nobody's newest mail.)
    const Received& round = inbox[inbox.size() - 2];
    passOn(store, filesDir, round.letter, round.referral, round.sent,
           {{kFinanceManager, u"معاون اداری", u"<p>لطفاً <b>در جلسه هفته آینده</b> مطرح شود.</p><p>با تشکر</p>"},
            {u"معاون اداری", u"کارشناس حقوقی", u"", true},
            {u"کارشناس حقوقی", u"مسئول دبیرخانه", u"جهت ثبت و بایگانی پس از اقدام"},
            {u"مسئول دبیرخانه", kFinanceManager, u"نتیجه بررسی به پیوست ارسال می‌گردد."}},
           now);

    // The oldest one went through many hands before it was settled.
    const Received& long_ = inbox.last();
    const char16_t* desks[] = {kFinanceManager, u"مدیر فناوری اطلاعات", u"سرپرست پشتیبانی", u"کارشناس حقوقی",
                               u"معاون اداری", u"مسئول دبیرخانه"};
    const char16_t* texts[] = {u"جهت اقدام لازم", u"لطفاً بررسی و اعلام نظر فرمایید.", u"جهت استحضار",
                               u"نتیجه را تا پایان هفته گزارش فرمایید.", u"مطابق ضوابط اقدام شود.", u"لطفاً پیگیری شود."};
    QList<Hop> many;
    for (int i = 0; i < 12; ++i) many.append({desks[i % 6], desks[(i + 1) % 6], texts[i % 6], i == 7});
    passOn(store, filesDir, long_.letter, long_.referral, long_.sent, many, now);

    // Notes on letters of the inbox that have none yet: two on one, three on the next.
    int added = 0;
    for (const Received& r : inbox) {
        if (added == 4) break;
        if (hasNotes(store, r.letter)) continue;
        if (added % 2 == 0)
            addNotes(store, r.letter, r.sent,
                     {{kFinanceManager, u"با واحد خرید هماهنگ شد؛ پیش‌فاکتور تا فردا می‌رسد."},
                      {u"معاون اداری", u"بودجه این مورد در سرفصل هزینه‌های جاری دیده شده است."}});
        else
            addNotes(store, r.letter, r.sent,
                     {{kFinanceManager, u"پیگیری تلفنی انجام شد."},
                      {u"کارشناس حقوقی", u"از نظر حقوقی مانعی ندارد، به شرط درج بند فسخ."},
                      {kFinanceManager, u"در جلسه شنبه تصمیم‌گیری می‌شود."}});
        ++added;
    }
}

}  // namespace office::demo
