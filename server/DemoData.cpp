#include "DemoData.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "OfficeStore.h"
#include "PasswordHash.h"

namespace office {

namespace {

struct DemoPosition {
    const char16_t* title;
    bool isDefault;
};

struct DemoUser {
    const char* username;
    const char16_t* name;
    std::initializer_list<DemoPosition> positions;
};

// One user holds a single position, so a list of one position is part of the demo too.
const std::initializer_list<DemoUser> kUsers = {
    {"ali", u"علی رضایی", {{u"مدیر مالی", true}, {u"معاون اداری", false}, {u"عضو کمیته خرید", false}}},
    {"maryam", u"مریم احمدی", {{u"مدیر فناوری اطلاعات", true}, {u"سرپرست پشتیبانی", false}}},
    {"sara", u"سارا محمدی", {{u"کارشناس بایگانی", false}, {u"مسئول دبیرخانه", true}}},
    {"reza", u"رضا کریمی", {{u"کارشناس حقوقی", true}}},
};

const char16_t* kSubjects[] = {
    u"درخواست تمدید قرارداد پشتیبانی",
    u"گزارش عملکرد سه‌ماهه واحد مالی",
    u"دعوت به جلسه کمیته خرید",
    u"پیشنهاد خرید تجهیزات رایانه‌ای",
    u"اصلاح دستورالعمل مرخصی کارکنان",
    u"صورت‌جلسه بازدید از انبار مرکزی",
    u"درخواست پرداخت پیش‌قسط پیمانکار",
    u"برنامه آموزشی کارکنان در سال جدید",
    u"اعلام نتایج مناقصه تأمین کاغذ",
    u"پیگیری بدهی معوق شرکت طرف قرارداد",
    u"درخواست نصب نرم‌افزار حسابداری",
    u"گزارش خرابی سامانه تلفن داخلی",
    u"تأیید بودجه پیشنهادی واحد فناوری",
    u"ابلاغ بخشنامه ساعت کاری تابستان",
    u"درخواست معرفی نماینده برای همایش",
    u"نظر کارشناسی درباره قرارداد اجاره",
    u"تمدید بیمه‌نامه ساختمان اداری",
    u"گزارش بازرسی ایمنی ساختمان",
};

const char16_t* kReferTypes[] = {u"جهت اقدام", u"جهت اطلاع", u"جهت بررسی", u"جهت تأیید"};

const char16_t* kNotes[] = {
    u"در دست بررسی است.",
    u"با واحد حقوقی هماهنگ شود.",
    u"پیش‌نویس پاسخ آماده شد.",
};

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
    if (!files.mkpath(QStringLiteral("pictures/positions")) || !files.mkpath(QStringLiteral("attachments"))) return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 hour = 3600LL * 1000, day = 24 * hour;

    store.exec("BEGIN");
    store.setSetting(QStringLiteral("CompanyName"), q(u"شرکت نمونه دلمورا"));
    store.setSetting(QStringLiteral("CompanyLatinName"), QStringLiteral("Delmora Sample Company"));
    store.setSetting(QStringLiteral("CompanyLogoUrl"), QStringLiteral("/files/pictures/logo.png"));
    store.setSetting(QStringLiteral("WebOfficeVersion"), QStringLiteral("3"));
    writePicture(files.filePath(QStringLiteral("pictures/logo.png")), QColor(0x1f, 0x6f, 0xb5));

    QList<qint64> positionIds;
    int employee = 100;
    const QColor colors[] = {QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0xae, 0x60), QColor(0x8e, 0x44, 0xad),
                             QColor(0xd3, 0x54, 0x00), QColor(0x16, 0xa0, 0x85)};
    for (const DemoUser& u : kUsers) {
        auto add = store.prepare("INSERT INTO users (username, password, full_name) VALUES (?1, ?2, ?3)");
        add.bind(1, QString::fromLatin1(u.username)).bind(2, PasswordHash::create(password).encoded()).bind(3, q(u.name));
        add.step();
        const qint64 userId = store.lastInsertId();
        ++employee;
        int order = 0;
        for (const DemoPosition& p : u.positions) {
            auto pos = store.prepare(
                "INSERT INTO positions (user_id, employee_id, person_name, title, is_default, sort_order) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            pos.bind(1, userId).bind(2, employee).bind(3, q(u.name)).bind(4, q(p.title)).bind(5, p.isDefault ? 1 : 0).bind(6, order++);
            pos.step();
            const qint64 id = store.lastInsertId();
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
    QHash<qint64, QHash<QString, qint64>> folderOf;
    for (qint64 pos : positionIds) {
        const std::pair<const char*, const char16_t*> folders[] = {
            {"Inbox", u"پیگیری فوری"}, {"Inbox", u"قراردادها"}, {"SentItem", u"ارسالی به مدیران"}, {"Draft", u"پیش‌نویس‌های جاری"}};
        int order = 0;
        for (const auto& [kind, name] : folders) {
            auto s = store.prepare("INSERT INTO folders (position_id, kind, name, sort_order) VALUES (?1, ?2, ?3, ?4)");
            s.bind(1, pos).bind(2, QString::fromLatin1(kind)).bind(3, q(name)).bind(4, order++);
            s.step();
            if (!folderOf[pos].contains(QString::fromLatin1(kind))) folderOf[pos][QString::fromLatin1(kind)] = store.lastInsertId();
        }
    }

    // Letters: each is written by one position and referred to another, so every position has
    // letters in its inbox and its sent box; every fourth letter stays a draft of its writer.
    const int subjects = int(std::size(kSubjects));
    const int count = subjects * 2;
    for (int i = 0; i < count; ++i) {
        const qint64 writer = positionIds[i % positionIds.size()];
        const qint64 receiver = positionIds[(i * 3 + 1) % positionIds.size()] == writer
                                    ? positionIds[(i * 3 + 2) % positionIds.size()]
                                    : positionIds[(i * 3 + 1) % positionIds.size()];
        const qint64 created = now - (count - i) * 9 * hour;
        const bool draft = i % 4 == 3;
        auto letter = store.prepare(
            "INSERT INTO letters (subject, number, letter_date_ms, created_ms, creator_position_id, letter_type, "
            "confidential_type_id, is_draft, deadline_ms, body_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        letter.bind(1, q(kSubjects[i % subjects]))
            .bind(2, draft ? QVariant() : QVariant(QStringLiteral("1403/%1").arg(100 + i)))
            .bind(3, created)
            .bind(4, created)
            .bind(5, writer)
            .bind(6, i % 5 == 0 ? QStringLiteral("External") : QStringLiteral("Internal"))
            .bind(7, i % 7 == 0 ? 2 : 1)
            .bind(8, draft ? 1 : 0)
            .bind(9, i % 3 == 0 ? QVariant(created + 10 * day) : QVariant())
            .bind(10, q(u"متن نامه: ") + q(kSubjects[i % subjects]));
        letter.step();
        const qint64 letterId = store.lastInsertId();
        // The writer holds every letter through a referral of its own: a draft sits in its
        // drafts, a sent letter is the parent of the referrals it sent.
        auto own = store.prepare(
            "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, sent_ms, first_view_ms, is_own) "
            "VALUES (?1, ?2, ?2, ?3, ?3, 1)");
        own.bind(1, letterId).bind(2, writer).bind(3, created);
        own.step();
        const qint64 ownId = store.lastInsertId();
        if (draft) continue;

        auto refer = store.prepare(
            "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, refer_type_id, "
            "receiver_folder_id, sender_folder_id, sent_ms, first_view_ms, is_flagged, is_urgent, refer_text, parent_id) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        refer.bind(1, letterId).bind(2, writer).bind(3, receiver).bind(4, 1 + i % 4)
            .bind(5, i % 5 == 1 ? QVariant(folderOf[receiver][QStringLiteral("Inbox")]) : QVariant())
            .bind(6, i % 6 == 2 ? QVariant(folderOf[writer][QStringLiteral("SentItem")]) : QVariant())
            .bind(7, created + hour)
            .bind(8, i % 2 == 0 ? QVariant(created + 2 * hour) : QVariant())
            .bind(9, i % 6 == 0 ? 1 : 0)
            .bind(10, i % 4 == 1 ? 1 : 0)
            .bind(11, q(u"<p>لطفاً بررسی و اقدام شود.</p>")).bind(12, ownId);
        refer.step();
        auto addressee = store.prepare("INSERT INTO letter_receivers (letter_id, position_id) VALUES (?1, ?2)");
        addressee.bind(1, letterId).bind(2, receiver);
        addressee.step();

        if (i % 3 == 1) {
            const int n = 1 + i % 2;
            for (int k = 0; k < n; ++k) {
                auto note = store.prepare("INSERT INTO notes (letter_id, position_id, created_ms, text) VALUES (?1, ?2, ?3, ?4)");
                note.bind(1, letterId).bind(2, k == 0 ? receiver : writer).bind(3, created + (3 + k) * hour)
                    .bind(4, q(kNotes[(i + k) % 3]));
                note.step();
            }
        }
        if (i % 4 == 0) {
            const QString rel = QStringLiteral("attachments/letter-%1.txt").arg(letterId);
            QFile f(files.filePath(rel));
            if (f.open(QIODevice::WriteOnly)) f.write((q(u"پیوست نامه ") + q(kSubjects[i % subjects])).toUtf8());
            auto att = store.prepare(
                "INSERT INTO attachments (letter_id, name, extension, path, size, creator_position_id, created_ms) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            att.bind(1, letterId).bind(2, q(u"پیوست")).bind(3, QStringLiteral(".txt")).bind(4, QStringLiteral("/files/") + rel)
                .bind(5, f.size()).bind(6, writer).bind(7, created);
            att.step();
        }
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
        inbox.bind(1, positionIds[i]);
        const QVariant referId = inbox.step() ? inbox.value(0) : QVariant();
        for (int k = 0; k < 3; ++k) {
            auto r = store.prepare("INSERT INTO reminders (position_id, refer_id, text, fire_ms, is_final) VALUES (?1, ?2, ?3, ?4, ?5)");
            r.bind(1, positionIds[i]).bind(2, k == 0 ? referId : QVariant())
                .bind(3, k == 0 ? q(u"پیگیری پاسخ نامه") : k == 1 ? q(u"تماس با واحد خرید") : q(u"ارسال گزارش هفتگی"))
                .bind(4, now + (k - 1) * day + i * hour).bind(5, k == 2 ? 1 : 0);
            r.step();
        }
    }

    const std::pair<const char16_t*, const char16_t*> news[] = {
        {u"تعطیلی رسمی", u"روز پنجشنبه آینده ادارات تعطیل است."},
        {u"به‌روزرسانی سامانه", u"سامانه مکاتبات روز شنبه از ساعت ۱۸ به‌روزرسانی می‌شود."},
        {u"جلسه عمومی کارکنان", u"جلسه عمومی کارکنان در سالن اجتماعات برگزار می‌شود."},
    };
    int n = 0;
    for (const auto& [title, text] : news) {
        const QString rel = QStringLiteral("pictures/announcement-%1.png").arg(++n);
        writePicture(files.filePath(rel), colors[n % 5]);
        auto a = store.prepare("INSERT INTO announcements (title, text, image_path, created_ms) VALUES (?1, ?2, ?3, ?4)");
        a.bind(1, q(title)).bind(2, q(text)).bind(3, n == 2 ? QString() : QStringLiteral("/files/") + rel).bind(4, now - n * day);
        a.step();
    }
    // What each position has ready for quick actions: a signature, fast archive, signature and
    // referral commands, and stored referral texts.
    const char16_t* departments[] = {u"واحد مالی", u"واحد فناوری اطلاعات", u"دبیرخانه", u"واحد حقوقی"};
    for (int i = 0; i < positionIds.size(); ++i) {
        const qint64 pos = positionIds[i];
        auto dep = store.prepare("UPDATE positions SET department = ?2 WHERE id = ?1");
        dep.bind(1, pos).bind(2, q(departments[i % 4]));
        dep.step();
        auto sig = store.prepare("INSERT INTO signatures (position_id, name) VALUES (?1, ?2)");
        sig.bind(1, pos).bind(2, q(u"امضای اصلی"));
        sig.step();
        const qint64 signature = store.lastInsertId();
        auto fs = store.prepare("INSERT INTO fast_signatures (position_id, title, signature_id) VALUES (?1, ?2, ?3)");
        fs.bind(1, pos).bind(2, q(u"امضا و تأیید")).bind(3, signature);
        fs.step();
        auto fa = store.prepare("INSERT INTO fast_archives (position_id, title, kind, archive_id, move_out) VALUES (?1, ?2, 1, 1, 1)");
        fa.bind(1, pos).bind(2, q(u"بایگانی در قراردادها"));
        fa.step();
        auto pa = store.prepare(
            "INSERT INTO fast_archives (position_id, title, kind, archive_id, move_out) "
            "SELECT ?1, ?2, 2, MIN(id), 0 FROM personal_archives WHERE position_id = ?1");
        pa.bind(1, pos).bind(2, q(u"بایگانی شخصی"));
        pa.step();
        auto fr = store.prepare("INSERT INTO fast_refers (position_id, title, receiver_position_id, refer_type_id, text) VALUES (?1, ?2, ?3, 1, ?4)");
        fr.bind(1, pos).bind(2, q(u"ارجاع به دبیرخانه")).bind(3, positionIds[(i + 1) % positionIds.size()]).bind(4, q(u"جهت اقدام لازم"));
        fr.step();
        for (const char16_t* t : {u"جهت اقدام لازم", u"جهت استحضار", u"لطفاً پیگیری شود."}) {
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
    for (const char16_t* name : {u"دبیرخانه مرکزی - داخلی", u"دبیرخانه مرکزی - صادره"}) {
        auto s = store.prepare("INSERT INTO secretariat_formats (name) VALUES (?1)");
        s.bind(1, q(name));
        s.step();
    }
    files.mkpath(QStringLiteral("templates"));
    int t = 0;
    for (const char16_t* name : {u"سربرگ رسمی", u"فرم درخواست"}) {
        const QString rel = QStringLiteral("templates/template-%1.png").arg(++t);
        QImage page(595, 842, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        p.fillRect(0, 0, 595, 60, colors[t % 5]);
        p.end();
        page.save(files.filePath(rel), "PNG");
        auto s = store.prepare("INSERT INTO templates (name, case_folder_id, picture_path) VALUES (?1, 1, ?2)");
        s.bind(1, q(name)).bind(2, rel);
        s.step();
    }
    for (const char16_t* text : {u"درخواست مرخصی", u"گزارش کار", u"درخواست خرید"}) {
        auto s = store.prepare("INSERT INTO reserved_subjects (text) VALUES (?1)");
        s.bind(1, q(text));
        s.step();
    }

    for (const char16_t* t : kTips) {
        auto s = store.prepare("INSERT INTO day_tips (text) VALUES (?1)");
        s.bind(1, q(t));
        s.step();
    }
    return store.exec("COMMIT");
}

}  // namespace office
