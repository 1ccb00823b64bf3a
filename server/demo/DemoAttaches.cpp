/*
 * Makes demo attachments from code alone: a picture and a scanned form painted with QPainter, and
 * a text written as UTF-8 bytes. The random generators have fixed seeds, so repeated runs draw the
 * same details. write(), name() and extension() switch over the same three kinds and answer false
 * or null for others, including the Report kind that the sample letter lists. A new kind made here
 * needs a case in each of the three. Drawing text needs a running QGuiApplication.
 */
#include "DemoAttaches.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "render/LetterPdf.h"

namespace office::demo {

namespace {

using A = Attachment;
using S = Secretariat;

QString t(const char16_t* s) { return QString::fromUtf16(s); }

// AlignAbsolute keeps "right" meaning the right edge; without it Qt mirrors the alignment for
// right-to-left text and the lines would start at the left.
QTextOption rightToLeft() {
    QTextOption o(Qt::AlignRight | Qt::AlignAbsolute);
    o.setTextDirection(Qt::RightToLeft);
    o.setWrapMode(QTextOption::WordWrap);
    return o;
}

/// A photograph of the central store taken with a phone: shelves of boxes under ceiling lights,
/// a little grain.
bool photo(const QString& file) {
    // A new QImage holds undefined pixels. The wall fill covers rows 0 to 699 and the floor fill
    // 700 to 1199, so together they leave none unpainted.
    QImage img(1600, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, 700);
    wall.setColorAt(0, QColor(0xd8, 0xd4, 0xc8));
    wall.setColorAt(1, QColor(0xb8, 0xb2, 0xa2));
    p.fillRect(0, 0, 1600, 700, wall);
    QLinearGradient floor(0, 700, 0, 1200);
    floor.setColorAt(0, QColor(0x8a, 0x86, 0x7c));
    floor.setColorAt(1, QColor(0x5e, 0x5a, 0x52));
    p.fillRect(0, 700, 1600, 500, floor);
    for (int i = 0; i < 4; ++i) {  // ceiling lights
        p.setBrush(QColor(0xff, 0xfb, 0xe8));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(140 + i * 380, 40, 220, 28), 10, 10);
    }
    // The fixed seed repeats the same boxes on each run. Adding, removing or reordering a
    // bounded() call changes the boxes drawn after it.
    QRandomGenerator boxes(1405);
    for (int shelf = 0; shelf < 3; ++shelf) {
        // The units start at 90, 590 and 1090 and are 420 wide, so the last post stands at 1510 in
        // an image 1600 wide.
        const double x0 = 90 + shelf * 500;
        p.setPen(QPen(QColor(0x3a, 0x5a, 0x8a), 12));
        p.drawLine(QPointF(x0, 180), QPointF(x0, 1000));
        p.drawLine(QPointF(x0 + 420, 180), QPointF(x0 + 420, 1000));
        for (int level = 0; level < 4; ++level) {
            const double y = 380 + level * 200;
            p.setPen(QPen(QColor(0xd0, 0x7a, 0x2a), 10));
            p.drawLine(QPointF(x0, y), QPointF(x0 + 420, y));
            double x = x0 + 12;
            // A box may start just before x0 + 360 and be up to 129 wide, so it can pass the right
            // post at x0 + 420 but ends before x0 + 489, short of the next unit at x0 + 500.
            while (x < x0 + 360) {
                const double w = 70 + boxes.bounded(60), h = 80 + boxes.bounded(90);
                // Shades run from 154 to 203, which keeps the red at 235 or less and the blue at
                // 90 or more, inside the valid colour range.
                const int shade = 0x9a + int(boxes.bounded(50));
                p.setPen(QPen(QColor(0x6a, 0x50, 0x30), 2));
                p.setBrush(QColor(shade + 0x20, shade, shade - 0x40));
                // The 6 is half the board's pen of 10 plus half the box's pen of 2, so the box
                // outline rests on the board's upper edge. Boxes are at most 169 high, which fits
                // the 200 between boards.
                p.drawRect(QRectF(x, y - 6 - h, w, h));
                p.drawLine(QPointF(x, y - 6 - h * 0.6), QPointF(x + w, y - 6 - h * 0.6));
                x += w + 8;
            }
        }
    }
    // Painting has to end before the pixels are changed directly below.
    p.end();
    QRandomGenerator grain(7);
    for (int i = 0; i < 90000; ++i) {
        const int x = int(grain.bounded(img.width())), y = int(grain.bounded(img.height()));
        const QColor c = img.pixelColor(x, y);
        // From -12 to 11, added equally to red, green and blue so that brightness changes rather
        // than tint; qBound stops values leaving 0 to 255. At most 90000 of 1920000 pixels are
        // touched, under 5 percent.
        const int d = int(grain.bounded(24)) - 12;
        img.setPixelColor(x, y, QColor(qBound(0, c.red() + d, 255), qBound(0, c.green() + d, 255), qBound(0, c.blue() + d, 255)));
    }
    return img.save(file, "JPEG", 85);
}

/// A delivery form filled by hand and scanned in grey: a table of items with ticks and a
/// signature.
bool scannedForm(const QString& file) {
    // With 8-bit grey the coloured pens used below end up as shades of grey, as on a grey scan.
    QImage page(1000, 1400, QImage::Format_Grayscale8);
    page.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x20, 0x20, 0x20));
    QFont heading(QStringLiteral("Noto Sans Arabic"));
    heading.setPixelSize(34);
    heading.setBold(true);
    p.setFont(heading);
    p.drawText(QRectF(80, 70, 840, 60), t(u"فرم تحویل کالا به انبار مرکزی"), QTextOption(Qt::AlignCenter));
    QFont body(QStringLiteral("Noto Naskh Arabic"));
    body.setPixelSize(24);
    p.setFont(body);
    p.drawText(QRectF(80, 160, 840, 40), LetterPdf::persianDigits(t(u"شماره فرم: 5412      تاریخ تحویل: 1405/03/02")), rightToLeft());
    const QStringList items{t(u"رایانه رومیزی"), t(u"نمایشگر"), t(u"چاپگر لیزری"), t(u"کابل شبکه"), t(u"صفحه‌کلید و موشواره")};
    // Five items and a heading row make 6 rows, so 7 horizontal lines are drawn, from y = 240 to y
    // = 660.
    const int rows = int(items.size()) + 1;
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    for (int r = 0; r <= rows; ++r) p.drawLine(80, 240 + r * 70, 920, 240 + r * 70);
    for (int x : {80, 200, 380, 920}) p.drawLine(x, 240, x, 240 + rows * 70);
    p.drawText(QRectF(380, 250, 530, 50), t(u"شرح کالا"), rightToLeft());
    p.drawText(QRectF(200, 250, 170, 50), t(u"تعداد"), rightToLeft());
    p.drawText(QRectF(90, 250, 100, 50), t(u"تحویل"), rightToLeft());
    // Matched to `items` by index; an item added there needs a count here, or the loop reads past
    // the end of the array.
    const int counts[] = {20, 20, 4, 50, 20};
    for (int i = 0; i < items.size(); ++i) {
        // The + 1 skips the heading row: the first item starts at 310 and the fifth at 590.
        const int y = 240 + (i + 1) * 70;
        p.drawText(QRectF(380, y + 10, 530, 50), items[i], rightToLeft());
        p.drawText(QRectF(200, y + 10, 170, 50), LetterPdf::persianDigits(QString::number(counts[i])), rightToLeft());
        p.setPen(QPen(QColor(0x15, 0x25, 0x70), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(120, y + 36, 135, y + 52);
        p.drawLine(135, y + 52, 165, y + 18);
        // Text is drawn in the current pen's colour, so the form's pen is put back before the next
        // row.
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    }
    p.drawText(QRectF(80, 760, 840, 40), t(u"تحویل‌گیرنده: انباردار مرکزی"), rightToLeft());
    p.setPen(QPen(QColor(0x15, 0x25, 0x70), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath signature(QPointF(200, 880));
    signature.cubicTo(240, 820, 270, 940, 310, 860);
    signature.cubicTo(340, 800, 370, 930, 420, 870);
    p.drawPath(signature);
    p.end();
    QRandomGenerator dust(1404);
    for (int i = 0; i < 6000; ++i)
        page.setPixelColor(int(dust.bounded(page.width())), int(dust.bounded(page.height())), QColor(0xb0, 0xb0, 0xb0));
    return page.save(file, "PNG");
}

/// Minutes typed on a phone: plain UTF-8 lines.
bool text(const QString& file) {
    const QString minutes = t(
        u"صورت‌جلسه بازدید از انبار مرکزی\n"
        u"تاریخ: ۱۴۰۵/۰۳/۰۲\n"
        u"حاضران: سرپرست پشتیبانی، انباردار مرکزی، نماینده واحد مالی\n"
        u"\n"
        u"۱. کالاهای فرم ۵۴۱۲ شمارش و با فاکتور خرید تطبیق داده شد.\n"
        u"۲. دو نمایشگر در هنگام حمل آسیب دیده و برای تعویض به فروشنده برگردانده می‌شود.\n"
        u"۳. قفسه‌بندی بخش شرقی انبار تا پایان ماه تکمیل می‌شود.\n"
        u"۴. گزارش کامل بازدید به پیوست این نامه تقدیم شده است.\n");
    QFile f(file);
    const QByteArray bytes = minutes.toUtf8();
    // Opened without the Text flag, so line ends stay "\n" and the bytes are the same on every
    // platform. A file that can't be opened or a short write gives false.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Two months old, in the outgoing series: the letters of the last weeks keep their places and
// numbers.
const std::initializer_list<Letter> kLetters = {
    {u"گزارش بازدید از انبار مرکزی و تحویل تجهیزات",
     u"سرپرست پشتیبانی",
     {u"مدیر مالی"},
     {u"مسئول دبیرخانه"},
     60,
     S::Outgoing,
     3,
     {u"با سلام و احترام،",
      u"پیرو دستور جنابعالی، از انبار مرکزی بازدید و تجهیزات خریداری‌شده سه‌ماهه دوم تحویل گرفته شد. عکس "
      u"قفسه‌های انبار و فرم تحویل امضاشده به پیوست است.",
      u"گزارش کامل بازدید و صورت‌جلسه‌ای که در محل نوشته شد نیز پیوست می‌شود. دو نمایشگر آسیب‌دیده برای تعویض به "
      u"فروشنده برگردانده خواهد شد.",
      u"خواهشمند است دستور فرمایید مبلغ فاکتور پس از تعویض نمایشگرها پرداخت شود."},
     {A::Photo, A::FormScan, A::Report, A::Minutes}},
};

// Names only kinds that write() can make, unlike the letter above, which also carries a Report.
const std::initializer_list<Draft> kDrafts = {
    {u"گزارش تصویری خرابی سقف اتاق بایگانی",
     u"معاون اداری",
     {u"مدیر مالی"},
     {u"با سلام و احترام،", u"عکس محل نشت آب از سقف اتاق بایگانی و یادداشت بازدید پیوست است."},
     {A::Photo, A::Minutes}},
};

}  // namespace

bool DemoAttaches::write(Attachment kind, const QString& file) {
    switch (kind) {
    case A::Photo: return photo(file);
    case A::FormScan: return scannedForm(file);
    case A::Minutes: return text(file);
    default: return false;
    }
}

// Callers must check for null before making a string of the result, as with extension().
const char16_t* DemoAttaches::name(Attachment kind) {
    switch (kind) {
    case A::Photo: return u"عکس قفسه‌های انبار";
    case A::FormScan: return u"فرم تحویل اسکن‌شده";
    case A::Minutes: return u"صورت‌جلسه بازدید";
    default: return nullptr;
    }
}

const char* DemoAttaches::extension(Attachment kind) {
    switch (kind) {
    case A::Photo: return ".jpg";
    case A::FormScan: return ".png";
    case A::Minutes: return ".txt";
    default: return nullptr;
    }
}

// Both lists have static storage, so the references stay valid until the program ends.
const std::initializer_list<Letter>& DemoAttaches::letters() { return kLetters; }
const std::initializer_list<Draft>& DemoAttaches::drafts() { return kDrafts; }

}  // namespace office::demo
