/*
 * Fills an empty store with a small Persian demo office, inside one transaction, and writes the
 * matching pictures and attachment files to disk. Order matters because later rows lean on ids
 * handed out earlier: users and positions come first, then refer types, folders and secretariats,
 * then letters with their referrals, then archives, reminders and quick actions. Demo data names
 * positions by title, and one title-to-id map joins letters, drafts and fast referrals to them.
 * Some ids are plain numbers, such as refer type 2 or archive 1, and hold only when those tables
 * number rows from 1.
 */
#include "DemoData.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <algorithm>

#include "OfficeStore.h"
#include "PasswordHash.h"
#include "demo/DemoAttaches.h"
#include "demo/DemoFiles.h"
#include "demo/DemoBoxes.h"
#include "demo/DemoHistory.h"
#include "demo/DemoMenu.h"
#include "demo/DemoRemind.h"
#include "demo/DemoLetters.h"
#include "demo/DemoCompose.h"
#include "demo/DemoWorkbench.h"
#include "handlers/HandlerKit.h"
#include "render/LetterheadPicture.h"
#include "store/LetterNumbers.h"

namespace office {

namespace {

// In kUsers one position per user has isDefault set, and not always the first: for sara it is the
// second of two. The title doubles as the key by which letters, drafts and fast referrals find the
// position.
struct DemoPosition {
    const char16_t* title;
    bool isDefault;
    const char16_t* department;
};

struct DemoUser {
    const char* username;
    const char16_t* name;
    std::initializer_list<DemoPosition> positions;
};

// One user holds a single position, so a list of one position is part of the demo too. Titles
// are unique: the demo letters name positions by them.
const std::initializer_list<DemoUser> kUsers = {
    {"ali", u"علی رضایی",
     {{u"مدیر مالی", true, u"واحد مالی"}, {u"معاون اداری", false, u"معاونت اداری"}, {u"عضو کمیته خرید", false, u"کمیته خرید"}}},
    {"maryam", u"مریم احمدی",
     {{u"مدیر فناوری اطلاعات", true, u"واحد فناوری اطلاعات"}, {u"سرپرست پشتیبانی", false, u"واحد فناوری اطلاعات"}}},
    {"sara", u"سارا محمدی", {{u"کارشناس بایگانی", false, u"واحد بایگانی"}, {u"مسئول دبیرخانه", true, u"دبیرخانه"}}},
    {"reza", u"رضا کریمی", {{u"کارشناس حقوقی", true, u"واحد حقوقی"}}},
};

// The referral texts every position keeps ready to pick instead of typing.
const std::initializer_list<const char16_t*> kReservedReferTexts = {
    u"جهت اقدام لازم",
    u"جهت استحضار",
    u"لطفاً پیگیری شود.",
    u"لطفاً بررسی و اعلام نظر فرمایید.",
    u"جهت اطلاع و بهره‌برداری",
    u"با سلام، جهت بررسی و اقدام مقتضی ارسال می‌گردد.",
    u"مطابق ضوابط اقدام شود.",
    u"نتیجه را تا پایان هفته گزارش فرمایید.",
};

// Fast referrals go where their titles say: to the position with that title. Nobody has one to
// itself.
struct DemoFastRefer {
    const char16_t* title;
    // Must match a title in kUsers letter for letter; an unknown one would look up as position 0.
    const char16_t* receiver;
    // A row id of refer_types, which follows the order of kReferTypes from 1: 3 is the third
    // entry, جهت بررسی.
    int referType;
    const char16_t* text;
};
const DemoFastRefer kFastRefers[] = {
    {u"ارجاع به دبیرخانه", u"مسئول دبیرخانه", 1, u"جهت ثبت و ارسال"},
    {u"ارجاع به واحد حقوقی", u"کارشناس حقوقی", 3, u"جهت بررسی و اظهار نظر"},
    {u"ارجاع به مدیر مالی", u"مدیر مالی", 4, u"جهت تأیید و دستور پرداخت"},
};

// The secretariats that number letters, in the order of demo::Secretariat, each with the code
// its numbers carry.
const std::pair<const char16_t*, const char*> kSecretariats[] = {
    {u"دبیرخانه مرکزی - داخلی", "11"}, {u"دبیرخانه مرکزی - صادره", "12"}, {u"دبیرخانه مرکزی - وارده", "13"}};

// Rows are inserted in this order and referred to by number, so a new type belongs at the end:
// putting one first would shift the meaning of 2, for which referTo() writes its "for information"
// text.
const char16_t* kReferTypes[] = {u"جهت اقدام", u"جهت اطلاع", u"جهت بررسی", u"جهت تأیید"};

const char16_t* kTips[] = {
    u"کار امروز را به فردا مسپار.",
    u"دانایی توانایی است.",
    u"هر که بامش بیش برفش بیشتر.",
    u"صبر تلخ است ولیکن بر شیرین دارد.",
    u"قطره قطره جمع گردد وانگهی دریا شود.",
    u"نابرده رنج گنج میسر نمی‌شود.",
    u"از تو حرکت، از خدا برکت.",
    u"کم گوی و گزیده گوی چون دُر.",
    u"عاقل کند کاری که باز آرد پشیمانی نه.",
    u"دوست آن باشد که گیرد دست دوست.",
    u"هر چیز که در جستن آنی، آنی.",
    u"سحرخیز باش تا کامروا باشی.",
};

QString q(const char16_t* s) { return QString::fromUtf16(s); }

/// The day of the Solar year a moment falls on, 1 to 366.
int solarDayOfYear(qint64 ms) {
    const QStringList ymd = HandlerKit::solarDate(ms).split(QLatin1Char('/'));
    const int month = ymd.value(1).toInt(), day = ymd.value(2).toInt();
    // The first six months have 31 days, 186 together, and the later ones are counted as 30: month
    // 3 day 5 gives 2 * 31 + 5 = 67, and month 8 day 10 gives 186 + 30 + 10 = 226.
    return (month <= 6 ? (month - 1) * 31 : 186 + (month - 7) * 30) + day;
}

/// The organisation's emblem: a blue seal holding an open book under a quill, in a gold ring.
bool writeLogo(const QString& file) {
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc9, 0xa2, 0x3f), 10));
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawEllipse(QRectF(8, 8, 240, 240));
    p.setPen(QPen(QColor(0xc9, 0xa2, 0x3f), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(30, 30, 196, 196));
    // The open book.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath left(QPointF(128, 170));
    left.cubicTo(105, 150, 80, 150, 58, 158);
    left.lineTo(58, 98);
    left.cubicTo(80, 90, 105, 92, 128, 110);
    left.closeSubpath();
    p.drawPath(left);
    // Mirrors the left page about the spine: x becomes 256 - x, so the outer edge at 58 lands at
    // 198 and the spine stays at 128. A change to the left page needs no second edit.
    p.drawPath(QTransform().translate(256, 0).scale(-1, 1).map(left));
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 2.5));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(70, 114 + i * 14), QPointF(116, 122 + i * 14));
        p.drawLine(QPointF(186, 114 + i * 14), QPointF(140, 122 + i * 14));
    }
    // The quill above it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc9, 0xa2, 0x3f));
    QPainterPath quill(QPointF(128, 104));
    quill.cubicTo(118, 80, 130, 52, 160, 38);
    quill.cubicTo(150, 62, 142, 84, 128, 104);
    p.drawPath(quill);
    p.end();
    return img.save(file, "PNG");
}

bool writePicture(const QString& file, const QColor& color) {
    QImage img(96, 96, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 88, 88);
    p.setBrush(Qt::white);
    p.drawEllipse(32, 18, 32, 32);
    p.drawEllipse(20, 54, 56, 40);
    p.end();
    return img.save(file, "PNG");
}

}  // namespace

bool DemoData::seed(OfficeStore& store, const QString& filesDir, const QString& password) {
    QDir files(filesDir);
    // Creating pictures/positions also creates pictures, where the logo goes. Failing here comes
    // before BEGIN, so no transaction is left open.
    if (!files.mkpath(QStringLiteral("pictures/positions")) || !files.mkpath(QStringLiteral("attachments"))) return false;
    // One moment serves the whole seeding, so ages and deadlines of different rows stay consistent
    // with each other however long it takes.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 hour = 3600LL * 1000, day = 24 * hour;

    store.exec("BEGIN");
    store.setSetting(QStringLiteral("CompanyName"), q(u"شرکت نمونه دلمورا"));
    store.setSetting(QStringLiteral("CompanyLatinName"), QStringLiteral("Delmora Sample Company"));
    store.setSetting(QStringLiteral("CompanyLogoUrl"), QStringLiteral("/files/pictures/logo.png"));
    store.setSetting(QStringLiteral("WebOfficeVersion"), QStringLiteral("3"));
    writeLogo(files.filePath(QStringLiteral("pictures/logo.png")));

    QList<qint64> positionIds;
    QHash<QString, qint64> positionOf;  // by title
    int employee = 100;
    // Picked by position id modulo 5, so the divisor below must follow the size of this array: id
    // 7 gets index 2.
    const QColor colors[] = {QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0xae, 0x60), QColor(0x8e, 0x44, 0xad),
                             QColor(0xd3, 0x54, 0x00), QColor(0x16, 0xa0, 0x85)};
    for (const DemoUser& u : kUsers) {
        auto add = store.prepare("INSERT INTO users (username, password, full_name) VALUES (?1, ?2, ?3)");
        add.bind(1, QString::fromLatin1(u.username)).bind(2, PasswordHash::create(password).encoded()).bind(3, q(u.name));
        add.step();
        const qint64 userId = store.lastInsertId();
        // Raised once per user, so the first gets 101 and a person's positions share one employee
        // number.
        ++employee;
        int order = 0;
        for (const DemoPosition& p : u.positions) {
            auto pos = store.prepare(
                "INSERT INTO positions (user_id, employee_id, person_name, title, is_default, sort_order, department) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            pos.bind(1, userId).bind(2, employee).bind(3, q(u.name)).bind(4, q(p.title)).bind(5, p.isDefault ? 1 : 0).bind(6, order++)
                .bind(7, q(p.department));
            pos.step();
            const qint64 id = store.lastInsertId();
            positionOf.insert(q(p.title), id);
            // The picture is named after the row's id, which exists only after the insert; hence
            // the separate UPDATE below. The stored path is the served one, and mid(7) drops
            // "/files/" from it to get the path under filesDir.
            const QString path = QStringLiteral("/files/pictures/positions/%1.png").arg(id);
            writePicture(files.filePath(path.mid(7)), colors[id % 5]);
            auto img = store.prepare("UPDATE positions SET image_path = ?2 WHERE id = ?1");
            img.bind(1, id).bind(2, path);
            img.step();
            positionIds.append(id);
        }
    }

    for (const char16_t* t : kReferTypes) {
        auto s = store.prepare("INSERT INTO refer_types (name) VALUES (?1)");
        s.bind(1, q(t));
        s.step();
    }

    // Folders: every position has its own in each box; ids are unique across the three boxes.
    QHash<qint64, QHash<QString, qint64>> folderOf;  // by name
    for (qint64 pos : positionIds) {
        const std::pair<const char*, const char16_t*> folders[] = {
            {"Inbox", u"پیگیری فوری"}, {"Inbox", u"قراردادها"}, {"SentItem", u"ارسالی به مدیران"}, {"Draft", u"پیش‌نویس‌های جاری"}};
        // Runs on across the boxes, not per box: the two inbox folders get 0 and 1, the sent one 2
        // and the draft one 3.
        int order = 0;
        for (const auto& [kind, name] : folders) {
            auto s = store.prepare("INSERT INTO folders (position_id, kind, name, sort_order) VALUES (?1, ?2, ?3, ?4)");
            s.bind(1, pos).bind(2, QString::fromLatin1(kind)).bind(3, q(name)).bind(4, order++);
            s.step();
            folderOf[pos][q(name)] = store.lastInsertId();
        }
    }

    QList<qint64> secretariats;
    for (const auto& [name, code] : kSecretariats) {
        auto st = store.prepare("INSERT INTO secretariat_formats (name, number_code) VALUES (?1, ?2)");
        st.bind(1, q(name)).bind(2, QString::fromLatin1(code));
        st.step();
        secretariats.append(store.lastInsertId());
    }
    QTemporaryDir made;
    const QString logoFile = files.filePath(QStringLiteral("pictures/logo.png"));
    // Adds files to a letter: writes the sample of a kind on its first use only, then copies it
    // for each letter. The copies are numbered from 1 within the letter, so the second file of
    // letter 12 starts with letter-12-2. The file is copied before its row is bound, because the
    // size column is read from the copy.
    auto attach = [&](qint64 letterId, qint64 writer, qint64 at, const QList<demo::Attachment>& kinds) {
        int n = 0;
        for (demo::Attachment kind : kinds) {
            const QString ext = QString::fromLatin1(demo::attachmentExtension(kind));
            const QString sample = made.filePath(QStringLiteral("sample%1%2").arg(int(kind)).arg(ext));
            if (!QFile::exists(sample)) demo::DemoFiles::write(kind, sample, store.setting(QStringLiteral("CompanyName")), logoFile);
            const QString rel = QStringLiteral("attachments/letter-%1-%2%3").arg(letterId).arg(++n).arg(ext);
            QFile::copy(sample, files.filePath(rel));
            auto att = store.prepare(
                "INSERT INTO attachments (letter_id, name, extension, path, size, creator_position_id, created_ms) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            att.bind(1, letterId).bind(2, q(demo::attachmentName(kind))).bind(3, ext).bind(4, QStringLiteral("/files/") + rel)
                .bind(5, QFileInfo(files.filePath(rel)).size()).bind(6, writer).bind(7, at);
            att.step();
        }
    };
    // Gives the writer its own hold on a letter: ?2 fills both sender and receiver, and ?3 both
    // sent and first viewed, so it counts as viewed from the start. The id it answers becomes
    // parent_id of the referrals sent on; is_own lets the reminder query below leave these rows
    // out.
    auto ownReferral = [&](qint64 letterId, qint64 writer, qint64 at) {
        auto own = store.prepare(
            "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, sent_ms, first_view_ms, is_own) "
            "VALUES (?1, ?2, ?2, ?3, ?3, 1)");
        own.bind(1, letterId).bind(2, writer).bind(3, at);
        own.step();
        return store.lastInsertId();
    };

    // Passes on the five-a-day rule that the letters below use for their numbers: day 67 of the
    // year gives 335.
    demo::DemoBoxes::seedCirculars(store, now, secretariats[int(demo::Secretariat::Internal)],
                                   [](qint64 ms) { return 5 * solarDayOfYear(ms); });

    // Letters, oldest first so that their numbers follow their dates. The writer holds each
    // through a referral of its own, the parent of the referrals it sent; letters of the last
    // two days are still unread.
    QList<const demo::Letter*> letters;
    for (const demo::Letter& l : demo::letters()) letters.append(&l);
    for (const demo::Letter& l : demo::DemoAttaches::letters()) letters.append(&l);
    // Descending daysAgo puts the oldest first. std::sort does not keep the order of equal
    // elements, so letters of the same age may be numbered either way round.
    std::sort(letters.begin(), letters.end(), [](auto* a, auto* b) { return a->daysAgo > b->daysAgo; });
    for (const demo::Letter* l : letters) {
        const qint64 writer = positionOf.value(q(l->writer));
        const qint64 created = now - qint64(l->daysAgo * day);
        const qint64 secretariat = secretariats[int(l->secretariat)];
        // A secretariat has numbered letters since the year began, about five a day.
        LetterNumbers::continueSeries(store, secretariat, created, 5 * solarDayOfYear(created));
        QStringList paragraphs;
        for (const char16_t* para : l->paragraphs) paragraphs.append(q(para));
        auto letter = store.prepare(
            "INSERT INTO letters (subject, number, letter_date_ms, created_ms, creator_position_id, letter_type, "
            "confidential_type_id, is_draft, deadline_ms, body_text, secretariat_format_id, sender_position_id, is_urgent) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10, ?5, ?11)");
        // ?5 serves as creator and as sender. next() runs once per letter, after continueSeries()
        // for the same secretariat and moment, in order of age. A deadlineDays of 0 or less is
        // stored as NULL instead of a deadline equal to the creation time.
        letter.bind(1, q(l->subject)).bind(2, LetterNumbers::next(store, secretariat, created)).bind(3, created).bind(4, created)
            .bind(5, writer)
            .bind(6, l->secretariat == demo::Secretariat::Incoming ? QStringLiteral("External") : QStringLiteral("Internal"))
            .bind(7, l->confidential ? 2 : 1)
            .bind(8, l->deadlineDays > 0 ? QVariant(created + l->deadlineDays * day) : QVariant())
            .bind(9, paragraphs.join(QLatin1Char('\n'))).bind(10, secretariat).bind(11, l->urgent ? 1 : 0);
        letter.step();
        const qint64 letterId = store.lastInsertId();
        const qint64 own = ownReferral(letterId, writer, created);

        const qint64 sent = created + 20 * 60 * 1000;
        // Read letters were first viewed 3 hours after sending, that is 3 hours 20 minutes after
        // creation; with an age of at least two days that moment is already past.
        const bool read = l->daysAgo >= 2;
        // A subject containing this word, plural included, is filed in the receiver's folder for
        // contracts; that works because each position was given a folder of that name above.
        const bool contract = q(l->subject).contains(q(u"قرارداد"));
        // Sends the letter to one position, in two rows: the referral, hung under the writer's own
        // one, and the addressee entry of the letter itself. Only an Original of a letter with a
        // deadline is flagged; a copy is not, though it is marked urgent like the rest when the
        // letter is.
        auto referTo = [&](const char16_t* title, const QString& copyType, int referType) {
            const qint64 receiver = positionOf.value(q(title));
            auto refer = store.prepare(
                "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, "
                "receiver_folder_id, sent_ms, first_view_ms, is_flagged, is_urgent, refer_text, copy_type) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
            refer.bind(1, letterId).bind(2, own).bind(3, writer).bind(4, receiver).bind(5, referType)
                .bind(6, contract ? QVariant(folderOf[receiver].value(q(u"قراردادها"))) : QVariant())
                .bind(7, sent).bind(8, read ? QVariant(sent + 3 * hour) : QVariant())
                .bind(9, l->deadlineDays > 0 && copyType == QLatin1String("Original") ? 1 : 0).bind(10, l->urgent ? 1 : 0)
                .bind(11, referType == 2 ? q(u"<p>جهت استحضار.</p>") : q(u"<p>لطفاً بررسی و اقدام شود.</p>")).bind(12, copyType);
            refer.step();
            auto addressee = store.prepare("INSERT INTO letter_receivers (letter_id, position_id, copy_type) VALUES (?1, ?2, ?3)");
            addressee.bind(1, letterId).bind(2, receiver).bind(3, copyType);
            addressee.step();
        };
        for (const char16_t* r : l->receivers) referTo(r, QStringLiteral("Original"), l->referType);
        // Copies ignore the letter's own referType and take the default for copies.
        for (const char16_t* c : l->copies) referTo(c, QStringLiteral("Copy"), int(HandlerKit::defaultReferType(QStringLiteral("Copy"))));

        int k = 0;
        for (const char16_t* text : l->notes) {
            // The first note is by the first receiver, the others by the writer, so a letter with
            // notes needs at least one receiver: begin() of an empty list must not be read. Note k
            // comes 4 + k hours after sending, so on a read letter the first one follows the first
            // view by an hour.
            auto note = store.prepare("INSERT INTO notes (letter_id, position_id, created_ms, text) VALUES (?1, ?2, ?3, ?4)");
            note.bind(1, letterId).bind(2, k == 0 ? positionOf.value(q(*l->receivers.begin())) : writer)
                .bind(3, sent + (4 + k) * hour).bind(4, q(text));
            note.step();
            ++k;
        }
        attach(letterId, writer, created, QList<demo::Attachment>(l->attachments));
    }

    // Every position has a draft in the making.
    int nth = 0;
    QList<const demo::Draft*> drafts;
    for (const demo::Draft& d : demo::drafts()) drafts.append(&d);
    for (const demo::Draft& d : demo::DemoAttaches::drafts()) drafts.append(&d);
    for (const demo::Draft* draft : drafts) {
        const demo::Draft& d = *draft;
        const qint64 writer = positionOf.value(q(d.writer));
        // Drafts are spaced five hours apart, newest first: 7, 12, 17 hours ago and so on.
        const qint64 created = now - (++nth * 5 + 2) * hour;
        QStringList paragraphs;
        for (const char16_t* para : d.paragraphs) paragraphs.append(q(para));
        // A draft gets no number, so it uses up none of a secretariat's series, and its addressees
        // are only listed: no referral is made for them, just the writer's own.
        auto letter = store.prepare(
            "INSERT INTO letters (subject, letter_date_ms, created_ms, creator_position_id, is_draft, body_text, sender_position_id) "
            "VALUES (?1, ?2, ?2, ?3, 1, ?4, ?3)");
        letter.bind(1, q(d.subject)).bind(2, created).bind(3, writer).bind(4, paragraphs.join(QLatin1Char('\n')));
        letter.step();
        const qint64 letterId = store.lastInsertId();
        ownReferral(letterId, writer, created);
        for (const char16_t* r : d.receivers) {
            auto addressee = store.prepare("INSERT INTO letter_receivers (letter_id, position_id) VALUES (?1, ?2)");
            addressee.bind(1, letterId).bind(2, positionOf.value(q(r)));
            addressee.step();
        }
        attach(letterId, writer, created, QList<demo::Attachment>(d.attachments));
    }

    // Organisation archives (one closed to filing) and two personal archives per position.
    const std::pair<const char16_t*, bool> archives[] = {
        {u"بایگانی قراردادها", true}, {u"بایگانی مالی", true}, {u"بایگانی راکد", false}};
    for (const auto& [name, canArchive] : archives) {
        auto s = store.prepare("INSERT INTO archives (name, description, can_archive) VALUES (?1, ?2, ?3)");
        s.bind(1, q(name)).bind(2, q(name)).bind(3, canArchive ? 1 : 0);
        s.step();
    }
    for (qint64 pos : positionIds) {
        for (const char16_t* name : {u"پرونده‌های شخصی", u"یادداشت‌های کاری"}) {
            auto s = store.prepare("INSERT INTO personal_archives (position_id, name) VALUES (?1, ?2)");
            s.bind(1, pos).bind(2, q(name));
            s.step();
        }
    }

    for (int i = 0; i < positionIds.size(); ++i) {
        // The first reminder of each position is about a letter in its inbox, when it has one.
        auto inbox = store.prepare("SELECT id FROM referrals WHERE receiver_position_id = ?1 AND is_own = 0 ORDER BY id LIMIT 1");
        // An empty result leaves a null QVariant, so the reminder is stored without a letter. Own
        // referrals are skipped since they are the writer's hold, not received letters; the lowest
        // id wins. Letters must be seeded before this.
        inbox.bind(1, positionIds[i]);
        const QVariant referId = inbox.step() ? inbox.value(0) : QVariant();
        for (int k = 0; k < 3; ++k) {
            // Reminder k falls k - 1 days from now, shifted by an hour per position: for the third
            // position (i = 2) the times are 22 hours ago, in 2 hours and in 26 hours. Only the
            // last is final.
            auto r = store.prepare("INSERT INTO reminders (position_id, refer_id, text, fire_ms, is_final) VALUES (?1, ?2, ?3, ?4, ?5)");
            r.bind(1, positionIds[i]).bind(2, k == 0 ? referId : QVariant())
                .bind(3, k == 0 ? q(u"پیگیری پاسخ نامه") : k == 1 ? q(u"تماس با واحد خرید") : q(u"ارسال گزارش هفتگی"))
                .bind(4, now + (k - 1) * day + i * hour).bind(5, k == 2 ? 1 : 0);
            r.step();
        }
    }

    demo::DemoWorkbench::seed(store, filesDir, logoFile, now);
    // What each position has ready for quick actions: a signature, fast archive, signature and
    // referral commands, and stored referral texts.
    for (int i = 0; i < positionIds.size(); ++i) {
        const qint64 pos = positionIds[i];
        auto sig = store.prepare("INSERT INTO signatures (position_id, name) VALUES (?1, ?2)");
        sig.bind(1, pos).bind(2, q(u"امضای اصلی"));
        sig.step();
        const qint64 signature = store.lastInsertId();
        auto fs = store.prepare("INSERT INTO fast_signatures (position_id, title, signature_id) VALUES (?1, ?2, ?3)");
        fs.bind(1, pos).bind(2, q(u"امضا و تأیید")).bind(3, signature);
        fs.step();
        // Kind 1 points into archives and kind 2, below, into personal_archives, so the same
        // archive_id means different rows by kind. Here 1 is the contracts archive, the first one
        // inserted.
        auto fa = store.prepare("INSERT INTO fast_archives (position_id, title, kind, archive_id, move_out) VALUES (?1, ?2, 1, 1, 1)");
        fa.bind(1, pos).bind(2, q(u"بایگانی در قراردادها"));
        fa.step();
        // MIN(id) takes the position's first personal archive, so those must exist by now: without
        // any, the aggregate still yields one row, with a NULL archive_id.
        auto pa = store.prepare(
            "INSERT INTO fast_archives (position_id, title, kind, archive_id, move_out) "
            "SELECT ?1, ?2, 2, MIN(id), 0 FROM personal_archives WHERE position_id = ?1");
        pa.bind(1, pos).bind(2, q(u"بایگانی شخصی"));
        pa.step();
        for (const DemoFastRefer& f : kFastRefers) {
            const qint64 receiver = positionOf.value(q(f.receiver));
            // No fast referral to oneself: the three receivers get two each and the other five
            // positions three, 21 rows in all.
            if (receiver == pos) continue;
            auto fr = store.prepare(
                "INSERT INTO fast_refers (position_id, title, receiver_position_id, refer_type_id, text) VALUES (?1, ?2, ?3, ?4, ?5)");
            fr.bind(1, pos).bind(2, q(f.title)).bind(3, receiver).bind(4, f.referType).bind(5, q(f.text));
            fr.step();
        }
        for (const char16_t* t : kReservedReferTexts) {
            auto rt = store.prepare("INSERT INTO reserved_refer_texts (position_id, text) VALUES (?1, ?2)");
            rt.bind(1, pos).bind(2, q(t));
            rt.step();
        }
    }

    // What the composer offers: case folders, secretariat formats, templates with their
    // background pictures, stored subjects.
    for (const char16_t* name : {u"پرونده‌های عمومی", u"قراردادها", u"مکاتبات مالی"}) {
        auto s = store.prepare("INSERT INTO case_folders (name) VALUES (?1)");
        s.bind(1, q(name));
        s.step();
    }
    files.mkpath(QStringLiteral("templates"));
    int t = 0;
    const struct {
        const char16_t* name;
        Stationery kind;
    } templates[] = {{u"سربرگ رسمی", Stationery::Letterhead}, {u"فرم درخواست", Stationery::RequestForm}};
    for (const auto& stationery : templates) {
        // Unlike the position picture and attachment paths above, this one is stored without the
        // leading "/files/", relative to filesDir.
        const QString rel = QStringLiteral("templates/template-%1.png").arg(++t);
        LetterheadPicture::write(stationery.kind, store.setting(QStringLiteral("CompanyName")), logoFile, files.filePath(rel));
        auto s = store.prepare("INSERT INTO templates (name, case_folder_id, picture_path) VALUES (?1, 1, ?2)");
        s.bind(1, q(stationery.name)).bind(2, rel);
        s.step();
    }
    for (const char16_t* text : {u"درخواست مرخصی", u"گزارش کار", u"درخواست خرید"}) {
        auto s = store.prepare("INSERT INTO reserved_subjects (text) VALUES (?1)");
        s.bind(1, q(text));
        s.step();
    }
    demo::DemoCompose::seed(store, filesDir, now);

    for (const char16_t* t : kTips) {
        auto s = store.prepare("INSERT INTO day_tips (text) VALUES (?1)");
        s.bind(1, q(t));
        s.step();
    }
    // These seeders work inside the transaction opened at the top, so none may end it with a
    // COMMIT of its own; the rows become permanent together at the COMMIT below.
    demo::DemoHistory::seed(store, filesDir, now);
    demo::DemoMenu::seed(store, now);
    demo::DemoRemind::seed(store, now);
    demo::DemoBoxes::seed(store, now);
    return store.exec("COMMIT");
}

}  // namespace office
