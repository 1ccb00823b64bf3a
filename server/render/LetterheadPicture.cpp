/*
 * Paints a stationery page on an in-memory A4 image, shrinks it and saves it as a PNG.
 * LetterheadPicture::write owns the image and the painter and hands the painter to drawHead, then
 * for a request form to drawRequestForm, and last to drawFooter. The three share no layout object:
 * their vertical places are fixed in millimetres and fit together only by their numbers. Pen, font
 * and brush stay on the painter from one helper to the next, so each drawing step sets what it
 * needs first.
 */
#include "LetterheadPicture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "LetterPdf.h"

namespace office {

namespace {

constexpr int kDpi = 144;
// Turns millimetres into pixels of the large image, not of the saved one: 25.4 mm gives 144 pixels
// here and half of that in the file.
constexpr double mm(double v) { return v * kDpi / 25.4; }
constexpr double kSide = mm(20), kTop = mm(12);
const QColor kInk(0x1b, 0x1b, 0x1b);
const QColor kAccent(0x1f, 0x4e, 0x79);
const QColor kLine(0x9a, 0xa8, 0xb4);
const QString kFamily = QStringLiteral("Noto Sans Arabic");

QString t(const char16_t* s) { return QString::fromUtf16(s); }

QFont font(double points, bool bold = false) {
    QFont f(kFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Text drawn right to left inside a box.
void text(QPainter& p, const QRectF& box, const QString& s, Qt::Alignment alignment) {
    // With a right-to-left direction Qt mirrors AlignLeft and AlignRight; AlignAbsolute stops
    // that, so AlignRight in the callers means the right edge of the box.
    QTextOption o(alignment | Qt::AlignAbsolute);
    o.setTextDirection(Qt::RightToLeft);
    p.drawText(box, LetterPdf::persianDigits(s), o);
}

// A label at the right of a box and a dotted line to write on after it.
void blank(QPainter& p, const QRectF& box, const QString& label) {
    p.setPen(kInk);
    p.setFont(font(11, true));
    // The label is measured in the font just set, plus a 2 mm gap, so the dotted line ends before
    // the label starts. A longer label shortens the line.
    const double labelWidth = QFontMetricsF(p.font()).horizontalAdvance(label) + mm(2);
    text(p, box, label, Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(QPen(kLine, 1.5, Qt::DotLine));
    const double y = box.bottom() - mm(1.5);
    p.drawLine(QPointF(box.left(), y), QPointF(box.right() - labelWidth, y));
}

// The head takes the page down to about 49 mm: the fill-in lines run from 16 to 40 mm and the
// double rule sits at 48 and 49.2 mm.
void drawHead(QPainter& p, const QString& organisation, const QString& logoFile, double width) {
    const double logo = mm(22);
    const QRectF logoBox(width - kSide - logo, kTop, logo, logo);
    const QImage picture(logoFile);
    // The picture is stretched to the 22 mm square whatever its proportions. One that cannot be
    // loaded leaves the square empty and the rest of the head unchanged.
    if (!picture.isNull()) p.drawImage(logoBox, picture);
    p.setPen(kAccent);
    p.setFont(font(15, true));
    // On the 210 mm page this runs from 85 to 164 mm, between the fill-in lines that end at 78 mm
    // and the logo that starts at 168 mm. The name takes the upper 60% of the logo's height and
    // the smaller line the other 40%, so they meet without overlap.
    const QRectF nameBox(width / 2 - mm(20), kTop, logoBox.left() - mm(4) - (width / 2 - mm(20)), logo * 0.6);
    text(p, nameBox, organisation, Qt::AlignRight | Qt::AlignBottom);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(font(9));
    text(p, QRectF(nameBox.left(), nameBox.bottom(), nameBox.width(), logo * 0.4), t(u"Delmora Sample Company"),
         Qt::AlignRight | Qt::AlignTop);

    p.setPen(kInk);
    p.setFont(font(11));
    text(p, QRectF(0, kTop - mm(2), width, mm(8)), t(u"بسمه تعالی"), Qt::AlignHCenter | Qt::AlignTop);

    const double line = mm(8);
    const QString labels[] = {t(u"شماره:"), t(u"تاریخ:"), t(u"پیوست:")};
    for (int i = 0; i < 3; ++i) blank(p, QRectF(kSide, kTop + mm(4) + i * line, mm(58), line), labels[i]);

    const double rule = kTop + mm(36);
    p.setPen(QPen(kAccent, 3));
    p.drawLine(QPointF(kSide, rule), QPointF(width - kSide, rule));
    p.setPen(QPen(kAccent, 1));
    p.drawLine(QPointF(kSide, rule + mm(1.2)), QPointF(width - kSide, rule + mm(1.2)));
}

void drawFooter(QPainter& p, const QSizeF& page) {
    const double y = page.height() - mm(22);
    p.setPen(QPen(kAccent, 1.5));
    p.drawLine(QPointF(kSide, y), QPointF(page.width() - kSide, y));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(font(9));
    text(p, QRectF(kSide, y + mm(2), page.width() - 2 * kSide, mm(6)),
         t(u"تهران، خیابان ولیعصر، بالاتر از میدان ونک، پلاک 1250، طبقه چهارم  |  کد پستی 1996834511"),
         Qt::AlignHCenter | Qt::AlignVCenter);
    text(p, QRectF(kSide, y + mm(8), page.width() - 2 * kSide, mm(6)),
         t(u"تلفن 021-88776655  |  دورنگار 021-88776644  |  www.delmora.example"), Qt::AlignHCenter | Qt::AlignVCenter);
}

// Works down the page with y as a running cursor: the title starts at 56 mm, under the head's
// rule, and the signature boxes end at 264 mm, above the footer line at 275 mm. Added height
// anywhere has to come out of those 11 mm.
void drawRequestForm(QPainter& p, const QSizeF& page) {
    const double width = page.width();
    double y = kTop + mm(44);
    const QRectF title(width / 2 - mm(40), y, mm(80), mm(12));
    p.setPen(QPen(kAccent, 2));
    p.setBrush(QColor(0xe3, 0xee, 0xf4));
    p.drawRoundedRect(title, mm(2), mm(2));
    // Clears the title's fill, or the rounded boxes drawn further down would be filled with it
    // too.
    p.setBrush(Qt::NoBrush);
    p.setPen(kAccent);
    p.setFont(font(14, true));
    text(p, title, t(u"فرم درخواست"), Qt::AlignCenter);
    y = title.bottom() + mm(10);

    // Two columns with 8 mm between them: (210 - 40 - 8) / 2 gives 81 mm each. The first label of
    // a pair goes in the right column, where reading starts.
    const double half = (width - 2 * kSide - mm(8)) / 2;
    const QString pairs[][2] = {{t(u"نام و نام خانوادگی:"), t(u"شماره پرسنلی:")},
                                {t(u"واحد سازمانی:"), t(u"سمت:")},
                                {t(u"نوع درخواست:"), t(u"تاریخ درخواست:")}};
    for (const auto& pair : pairs) {
        blank(p, QRectF(width - kSide - half, y, half, mm(9)), pair[0]);
        blank(p, QRectF(kSide, y, half, mm(9)), pair[1]);
        y += mm(12);
    }

    y += mm(4);
    p.setPen(kInk);
    p.setFont(font(11, true));
    text(p, QRectF(kSide, y, width - 2 * kSide, mm(8)), t(u"شرح درخواست:"), Qt::AlignRight | Qt::AlignVCenter);
    y += mm(9);
    const QRectF box(kSide, y, width - 2 * kSide, mm(95));
    p.setPen(QPen(kLine, 1.5));
    p.drawRoundedRect(box, mm(2), mm(2));
    p.setPen(QPen(QColor(0xdc, 0xe2, 0xe6), 1));
    // Writing lines every 10 mm, stopping short of the bottom edge: in the 95 mm box they fall at
    // 10 to 90 mm, nine in all.
    for (double ly = box.top() + mm(10); ly < box.bottom() - mm(4); ly += mm(10))
        p.drawLine(QPointF(box.left() + mm(4), ly), QPointF(box.right() - mm(4), ly));
    y = box.bottom() + mm(10);

    const QString signers[] = {t(u"امضای درخواست‌کننده"), t(u"تأیید مدیر واحد"), t(u"تأیید معاونت")};
    const double cell = (width - 2 * kSide - mm(12)) / 3;
    for (int i = 0; i < 3; ++i) {
        // Counts from the right margin, so the first signer stands rightmost. Three cells and two
        // 6 mm gaps fill the width exactly, which puts the left edge of the third on the left
        // margin.
        const QRectF sign(width - kSide - (i + 1) * cell - i * mm(6), y, cell, mm(32));
        p.setPen(QPen(kLine, 1.5));
        p.drawRoundedRect(sign, mm(2), mm(2));
        p.setPen(kInk);
        p.setFont(font(10, true));
        text(p, QRectF(sign.left(), sign.top() + mm(2), sign.width(), mm(7)), signers[i], Qt::AlignHCenter | Qt::AlignTop);
    }
}

}  // namespace

bool LetterheadPicture::write(Stationery kind, const QString& organisation, const QString& logoFile, const QString& file) {
    // The casts drop the fractions: 1190.55 by 1683.78 becomes 1190 by 1683. Half of that is 595
    // by 841.5, so the final scaling ignores the aspect ratio to land on 842 exactly.
    const QSize size(int(mm(210)), int(mm(297)));
    QImage page(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled before anything is drawn.
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawHead(p, organisation, logoFile, size.width());
    if (kind == Stationery::RequestForm) drawRequestForm(p, QSizeF(size));
    drawFooter(p, QSizeF(size));
    // Painting ends before the image is scaled and saved.
    p.end();
    // Drawn at twice the size and then halved, so the small print stays sharp on a page as wide as a
    // drawing pad (a point to a pixel).
    return page.scaled(595, 842, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file, "PNG");
}

}  // namespace office
