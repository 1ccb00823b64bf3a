/*
 * Draws the company logo and the announcement pictures with QPainter and records them in the
 * store. The seeding walks a table that pairs each announcement text with an optional drawing
 * function; that function paints a scene on a fresh image, and a shared last step lays grain and a
 * dark rim over it. A file's path is recorded only after the file was saved. The random generators
 * have fixed seeds, so a repeated run draws the same scenes.
 */
#include "DemoWorkbench.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include "OfficeStore.h"

namespace office::demo {

namespace {

constexpr qint64 kDay = 24 * 3600LL * 1000;
// The scenes use coordinates written for this size: the mountain outlines end at x = 720 and y =
// 450. Changing these constants alone would leave the drawings short of the edges.
constexpr int kPhotoW = 720, kPhotoH = 450;
const QString kFamily = QStringLiteral("Noto Sans Arabic");

QString q(const char16_t* s) { return QString::fromUtf16(s); }

QFont font(double pixels, bool bold) {
    QFont f(kFamily);
    // The size is in pixels, not points, so the text's width does not depend on the image's
    // resolution setting. Fractions are cut off.
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

/// A camera's grain and a darker rim, so that a drawn scene reads as a photograph.
void finishAsPhoto(QPainter& p, quint32 seed) {
    QRandomGenerator random(seed);
    // 5000 dots, black or white, with an alpha of 10 to 23 out of 255: enough to be felt as grain
    // without hiding the scene.
    for (int i = 0; i < 5000; ++i) {
        const int v = random.bounded(2) ? 255 : 0;
        p.setPen(QColor(v, v, v, 10 + random.bounded(14)));
        p.drawPoint(random.bounded(kPhotoW), random.bounded(kPhotoH));
    }
    // The radius is 504 pixels, so the middle stays clear up to about 277 pixels from the centre.
    // The corners, about 425 pixels out, reach an alpha of about 71, not the full 110.
    QRadialGradient rim(QPointF(kPhotoW / 2.0, kPhotoH / 2.0), kPhotoW * 0.7);
    rim.setColorAt(0.55, QColor(0, 0, 0, 0));
    rim.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(QRect(0, 0, kPhotoW, kPhotoH), rim);
}

/// A person seen from behind or far off: head and shoulders.
void person(QPainter& p, QPointF base, double size, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // `base` is the middle of the lower edge of the shoulders; the other measures are fractions of
    // `size`. The head is centred 1.25 sizes above it.
    p.drawEllipse(QPointF(base.x(), base.y() - size * 1.25), size * 0.32, size * 0.36);
    QPainterPath body(QPointF(base.x() - size * 0.6, base.y()));
    // The control points lie 0.8 sizes up, but such a curve rises to three quarters of that, so
    // the shoulders peak at 0.6 sizes.
    body.cubicTo(base.x() - size * 0.6, base.y() - size * 0.8, base.x() + size * 0.6, base.y() - size * 0.8,
                 base.x() + size * 0.6, base.y());
    body.closeSubpath();
    p.drawPath(body);
}

/// Mountains at dawn over a quiet city, a flag on a pole: the holiday.
void drawHoliday(QPainter& p) {
    // Painted from back to front: sky, sun, far ridge, near ridge, city, flag. Each layer covers
    // what it overlaps, so the order matters.
    QLinearGradient sky(0, 0, 0, kPhotoH);
    sky.setColorAt(0, QColor(0x3b, 0x6e, 0xa8));
    sky.setColorAt(0.55, QColor(0xf2, 0xb8, 0x7a));
    sky.setColorAt(1, QColor(0xf6, 0xd9, 0xa8));
    p.fillRect(QRect(0, 0, kPhotoW, kPhotoH), sky);
    QRadialGradient sun(QPointF(470, 250), 90);
    sun.setColorAt(0, QColor(255, 244, 214));
    sun.setColorAt(0.35, QColor(255, 222, 150, 230));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    p.fillRect(QRect(300, 100, 340, 300), sun);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x5f, 0x80));
    p.drawPolygon(QPolygonF({QPointF(0, 300), QPointF(130, 170), QPointF(230, 250), QPointF(360, 140), QPointF(520, 280),
                             QPointF(640, 190), QPointF(720, 240), QPointF(720, 450), QPointF(0, 450)}));
    p.setBrush(QColor(0x3c, 0x40, 0x5c));
    p.drawPolygon(QPolygonF({QPointF(0, 340), QPointF(180, 270), QPointF(330, 330), QPointF(470, 290), QPointF(720, 350),
                             QPointF(720, 450), QPointF(0, 450)}));
    // The city: blocks with a few lit windows.
    QRandomGenerator random(7);
    // Blocks start every 38 pixels and are 34 wide, which leaves a gap of 4. Their heights run
    // from 40 to 109.
    for (int x = 0; x < kPhotoW; x += 38) {
        const int h = 40 + random.bounded(70);
        p.setBrush(QColor(0x26, 0x2a, 0x3d));
        p.drawRect(QRect(x, kPhotoH - h, 34, h));
        p.setBrush(QColor(0xff, 0xd9, 0x8a));
        // A storey shows at most one lit window, with a chance of one in three, at 6, 15 or 24
        // pixels from the block's left edge. The last ends at 29, still inside the 34.
        for (int y = kPhotoH - h + 8; y < kPhotoH - 8; y += 14)
            if (random.bounded(3) == 0) p.drawRect(QRect(x + 6 + random.bounded(3) * 9, y, 5, 6));
    }
    // The flag.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 4));
    p.drawLine(QPointF(150, 420), QPointF(150, 150));
    p.setPen(Qt::NoPen);
    const QColor stripes[] = {QColor(0x23, 0x9f, 0x40), QColor(0xf5, 0xf5, 0xf5), QColor(0xda, 0x00, 0x00)};
    // The lower edge of a band is its upper edge moved down by 22, the same step as between bands,
    // so the stripes meet without a gap along the wave.
    for (int i = 0; i < 3; ++i) {
        QPainterPath band(QPointF(152, 152 + i * 22));
        band.cubicTo(190, 140 + i * 22, 220, 170 + i * 22, 262, 156 + i * 22);
        band.lineTo(262, 178 + i * 22);
        band.cubicTo(220, 192 + i * 22, 190, 162 + i * 22, 152, 174 + i * 22);
        band.closeSubpath();
        p.setBrush(stripes[i]);
        p.drawPath(band);
    }
}

/// A server room in blue light, racks with their lamps, an engineer at a console: the update.
void drawServerRoom(QPainter& p) {
    QLinearGradient room(0, 0, 0, kPhotoH);
    room.setColorAt(0, QColor(0x0b, 0x16, 0x2b));
    room.setColorAt(1, QColor(0x16, 0x2d, 0x4f));
    p.fillRect(QRect(0, 0, kPhotoW, kPhotoH), room);
    // The floor in perspective.
    p.setPen(QPen(QColor(0x3a, 0x6e, 0xa5, 90), 1.5));
    // The lines fan out from the vanishing point (360, 250) and are 110 pixels apart at the lower
    // edge; the outer ones run past the image and are clipped.
    for (int i = -8; i <= 8; ++i) p.drawLine(QPointF(360, 250), QPointF(360 + i * 110, kPhotoH));
    // The step is 35% of the distance from y = 240, so the lines spread towards the viewer: 270,
    // 280.5, about 294.7. A start at 240 would give a step of zero and an endless loop.
    for (double y = 270; y < kPhotoH; y += (y - 240) * 0.35) p.drawLine(QPointF(0, y), QPointF(kPhotoW, y));
    QRandomGenerator random(11);
    for (int side = 0; side < 2; ++side) {
        for (int r = 0; r < 4; ++r) {
            // Racks shrink with distance: 1, 0.82, 0.64 and 0.46 for r = 0 to 3. The sizes inside
            // a rack are scaled by the same factor.
            const double depth = 1 - r * 0.18;
            const double w = 90 * depth, h = 300 * depth;
            // The right side mirrors the left one, so the rack's own width is taken off as well:
            // for r = 0 the left rack covers 20 to 110 and the right one 610 to 700.
            const double x = side == 0 ? 20 + r * 78 : kPhotoW - 20 - r * 78 - w;
            // 62% of the height lies above y = 250, the height of the vanishing point, so the tops
            // and feet of the racks both close in on it.
            const double top = 250 - h * 0.62;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1c, 0x22, 0x2e));
            p.drawRect(QRectF(x, top, w, h));
            for (double y = top + 10; y < top + h - 10; y += 12 * depth) {
                p.setBrush(QColor(0x2b, 0x33, 0x44));
                p.drawRect(QRectF(x + 6 * depth, y, w - 12 * depth, 8 * depth));
                const QColor lamp = random.bounded(4) == 0 ? QColor(0xff, 0xa6, 0x3d) : QColor(0x4c, 0xff, 0x9a);
                p.setBrush(lamp);
                p.drawEllipse(QPointF(x + w - 14 * depth, y + 4 * depth), 2.2 * depth, 2.2 * depth);
            }
        }
    }
    QRadialGradient glow(QPointF(360, 230), 160);
    glow.setColorAt(0, QColor(0x7f, 0xc4, 0xff, 150));
    glow.setColorAt(1, QColor(0x7f, 0xc4, 0xff, 0));
    p.fillRect(QRect(200, 80, 320, 300), glow);
    // The console and the engineer before it.
    p.setBrush(QColor(0x9f, 0xd8, 0xff));
    // The pen is still Qt::NoPen from the racks, so the console has no outline.
    p.drawRoundedRect(QRectF(318, 250, 84, 52), 4, 4);
    person(p, QPointF(360, 420), 70, QColor(0x08, 0x0e, 0x1a));
}

/// A hall seen from the back rows: heads before a stage with a lit screen: the staff meeting.
void drawMeeting(QPainter& p) {
    QLinearGradient hall(0, 0, 0, kPhotoH);
    hall.setColorAt(0, QColor(0x4a, 0x3a, 0x32));
    hall.setColorAt(1, QColor(0x2a, 0x20, 0x1c));
    p.fillRect(QRect(0, 0, kPhotoW, kPhotoH), hall);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x4b, 0x3a));
    p.drawRect(QRect(0, 230, kPhotoW, 40));  // the stage
    QLinearGradient screen(0, 40, 0, 200);
    screen.setColorAt(0, QColor(0xf4, 0xf8, 0xff));
    screen.setColorAt(1, QColor(0xc9, 0xdc, 0xf2));
    p.setBrush(screen);
    p.drawRect(QRect(200, 40, 320, 170));
    // A chart on the screen.
    const QColor bars[] = {QColor(0x1f, 0x5c, 0x7a), QColor(0x2e, 0x8b, 0x57), QColor(0xe0, 0xa5, 0x26), QColor(0x1f, 0x5c, 0x7a)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(bars[i]);
        // The heights come to 30, 52, 88 and 96. Bars stand on y = 190, so the tallest starts at
        // 94, within the screen that spans 40 to 210.
        const int h = 30 + i * 22 + (i == 2 ? 14 : 0);
        p.drawRect(QRect(250 + i * 58, 190 - h, 36, h));
    }
    // The speaker at the lectern.
    p.setBrush(QColor(0x3a, 0x2a, 0x22));
    p.drawRect(QRect(570, 190, 50, 45));
    person(p, QPointF(595, 195), 34, QColor(0x1e, 0x1a, 0x1a));
    QRadialGradient spot(QPointF(595, 160), 110);
    spot.setColorAt(0, QColor(255, 236, 200, 70));
    spot.setColorAt(1, QColor(255, 236, 200, 0));
    p.fillRect(QRect(480, 40, 230, 230), spot);
    // Rows of listeners, larger towards the camera.
    QRandomGenerator random(23);
    // Rows go from the far one to the near one, so that nearer heads cover those behind. The sizes
    // are 26, 40, 54 and 68; the last row's shoulders end at y = 500 and are cut by the lower
    // edge.
    for (int row = 0; row < 4; ++row) {
        const double size = 26 + row * 14;
        const double y = 300 + row * 44;
        // Odd rows are shifted by 0.7 sizes, about half the spacing of 1.45, so heads fall between
        // those of the row in front.
        for (double x = -20 + (row % 2) * size * 0.7; x < kPhotoW + 40; x += size * 1.45) {
            // The shade runs from 20 to 43, so taking off 6 below still leaves a valid colour
            // value.
            const int shade = 0x14 + random.bounded(0x18);
            person(p, QPointF(x + random.bounded(10), y + size), size, QColor(shade, shade - 4, shade - 6));
        }
    }
}

using Painter = void (*)(QPainter&);

bool writePhoto(const QString& file, Painter draw, quint32 seed) {
    // A new QImage holds undefined pixels. The scenes here begin by filling the whole area, and a
    // new one must do so too.
    QImage img(kPhotoW, kPhotoH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    finishAsPhoto(p, seed);
    // Painting has to be finished before the image is saved.
    p.end();
    return img.save(file, "JPG", 88);
}

// One row of the table below. The pointers refer to string literals, which live as long as the
// program, and become QString when the row is stored.
struct Announcement {
    const char16_t* title;
    const char16_t* text;
    Painter photo;  // null: an announcement without a picture
};

// The order counts: the position in this table gives the number in the picture's file name, the
// seed of its grain and the announcement's age, the first being the newest.
const Announcement kAnnouncements[] = {
    {u"تعطیلی رسمی پنجشنبه",
     u"به اطلاع همکاران می‌رساند روز پنجشنبه آینده به مناسبت تعطیلی رسمی، ادارات و واحدهای ستادی تعطیل است. "
     u"کارهای فوری را تا پایان وقت اداری چهارشنبه به انجام برسانید و نامه‌های در جریان را به جانشین خود ارجاع دهید.",
     drawHoliday},
    {u"به‌روزرسانی سامانه مکاتبات",
     u"سامانه مکاتبات اداری روز شنبه از ساعت ۱۸ تا ۲۲ برای به‌روزرسانی در دسترس نیست. "
     u"پیش از این زمان پیش‌نویس‌های خود را ذخیره کنید. پس از به‌روزرسانی، جستجوی نامه‌ها سریع‌تر و پیوست‌ها "
     u"در همه دستگاه‌ها قابل مشاهده خواهد بود.",
     drawServerRoom},
    {u"جلسه عمومی کارکنان",
     u"جلسه عمومی کارکنان با حضور مدیرعامل روز یکشنبه ساعت ۱۰ در سالن اجتماعات برگزار می‌شود. "
     u"گزارش عملکرد شش ماهه و برنامه‌های سال آینده در این جلسه ارائه خواهد شد. حضور همه همکاران الزامی است.",
     drawMeeting},
    {u"اهدای خون داوطلبانه",
     u"واحد سیار انتقال خون روز دوشنبه از ساعت ۹ تا ۱۳ در محوطه ساختمان مرکزی مستقر است. "
     u"همکارانی که مایل به اهدای خون هستند، کارت ملی همراه داشته باشند.",
     nullptr},
};

}  // namespace

// Answers whether the file could be saved. An emblem that cannot be loaded is not a failure: its
// place stays empty and the names are drawn as usual.
bool DemoWorkbench::writeLogo(const QString& file, const QString& markFile, const QString& name, const QString& latinName) {
    constexpr int w = 720, h = 240;
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage mark(markFile);
    // The emblem covers x = 512 to 712. The name's box starts at 8 and is 480 wide, so it ends at
    // 488 and leaves 24 pixels between them.
    const QRectF markBox(w - 8 - 200, 20, 200, 200);
    if (!mark.isNull()) p.drawImage(markBox, mark);
    const QRectF nameBox(8, 40, markBox.left() - 32, 110);
    // AlignAbsolute keeps the text at the physical right edge. Without it, right-to-left text
    // would have left and right swapped.
    QTextOption right(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    right.setTextDirection(Qt::RightToLeft);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    // As large as the whole name fits beside the emblem.
    double size = 72;
    while (size > 24 && QFontMetricsF(font(size, true)).horizontalAdvance(name) > nameBox.width()) size -= 2;
    // The size went down from 72 in steps of 2 until the name fitted, and stops at 24 even for a
    // name that is still wider.
    p.setFont(font(size, true));
    p.drawText(nameBox, name, right);
    p.setPen(QColor(0xc9, 0xa2, 0x3f));
    p.drawLine(QPointF(nameBox.left() + 40, 156), QPointF(nameBox.right(), 156));
    QTextOption latin(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    p.setPen(QColor(0x5c, 0x6b, 0x75));
    p.setFont(font(30, false));
    p.drawText(QRectF(nameBox.left(), 164, nameBox.width(), 50), latinName, latin);
    p.end();
    return img.save(file, "PNG");
}

void DemoWorkbench::seed(OfficeStore& store, const QString& filesDir, const QString& markFile, qint64 now) {
    QDir files(filesDir);
    // Creates `pictures` along the way, which the logo below needs: saving an image does not
    // create folders.
    files.mkpath(QStringLiteral("pictures/news"));
    // Letterheads keep printing the emblem alone, beside the name.
    store.setSetting(QStringLiteral("CompanyEmblemUrl"), store.setting(QStringLiteral("CompanyLogoUrl")));
    const QString logo = QStringLiteral("pictures/company-logo.png");
    // The setting moves to the new logo only if the file was written; otherwise it keeps the
    // address it had.
    if (writeLogo(files.filePath(logo), markFile, store.setting(QStringLiteral("CompanyName")),
                  store.setting(QStringLiteral("CompanyLatinName"))))
        store.setSetting(QStringLiteral("CompanyLogoUrl"), QStringLiteral("/files/") + logo);

    // Counts announcements without a picture too, so file numbers follow the table.
    quint32 n = 0;
    for (const Announcement& a : kAnnouncements) {
        ++n;
        QString path;
        if (a.photo) {
            const QString rel = QStringLiteral("pictures/news/announcement-%1.jpg").arg(n);
            // If the picture cannot be written, `path` stays empty and the announcement is stored
            // without one.
            if (writePhoto(files.filePath(rel), a.photo, n)) path = QStringLiteral("/files/") + rel;
        }
        auto s = store.prepare("INSERT INTO announcements (title, text, image_path, created_ms) VALUES (?1, ?2, ?3, ?4)");
        // Ages grow with n: one hour, then 1 day 2 hours, 2 days 3 hours, and 3 days 4 hours.
        s.bind(1, q(a.title)).bind(2, q(a.text)).bind(3, path).bind(4, now - qint64(n - 1) * kDay - 3600LL * 1000 * n);
        s.step();
    }
}

}  // namespace office::demo
