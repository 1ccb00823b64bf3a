#include "LetterPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace office {

namespace {

constexpr int kDpi = 144;
constexpr double mm(double v) { return v * kDpi / 25.4; }

// The page: margins, the letterhead band of the first page and the footer of every page.
constexpr double kSide = mm(20), kTop = mm(12), kBottom = mm(12), kBand = mm(40), kFooter = mm(12);
const QColor kInk(0x1b, 0x1b, 0x1b);
const QColor kAccent(0x1f, 0x4e, 0x79);
// One family throughout: its glyphs map back to their letters, so the text can be searched and
// copied from the PDF (the Naskh face loses lam-alef and some Persian digits on the way back).
const QString kBody = QStringLiteral("Noto Sans Arabic");
const QString kHeading = QStringLiteral("Noto Sans Arabic");

QString t(const char16_t* s) { return QString::fromUtf16(s); }

QFont font(const QString& family, double points, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QTextOption rightToLeft(Qt::Alignment alignment) {
    QTextOption o(alignment | Qt::AlignAbsolute);
    o.setTextDirection(Qt::RightToLeft);
    o.setWrapMode(QTextOption::WordWrap);
    return o;
}

/// The first page's letterhead: logo and name on the right, number, date and attachment on the left.
void drawLetterhead(QPainter& p, const LetterPrint& letter, double width) {
    const double logo = mm(22);
    const QRectF logoBox(width - kSide - logo, kTop, logo, logo);
    const QImage picture(letter.logoFile);
    if (!picture.isNull()) p.drawImage(logoBox, picture);
    p.setPen(kAccent);
    p.setFont(font(kHeading, 15, true));
    const QRectF nameBox(width / 2 - mm(20), kTop, logoBox.left() - mm(4) - (width / 2 - mm(20)), logo);
    p.drawText(nameBox, LetterPdf::persianDigits(letter.organisation), rightToLeft(Qt::AlignRight | Qt::AlignVCenter));

    p.setPen(kInk);
    p.setFont(font(kBody, 11));
    p.drawText(QRectF(0, kTop - mm(2), width, mm(8)), t(u"بسمه تعالی"), rightToLeft(Qt::AlignHCenter | Qt::AlignTop));

    const QString lines[] = {
        t(u"شماره: ") + (letter.number.isEmpty() ? t(u"پیش‌نویس") : LetterPdf::persianDigits(letter.number)),
        t(u"تاریخ: ") + LetterPdf::persianDigits(letter.date),
        t(u"پیوست: ") + (letter.hasAttachments ? t(u"دارد") : t(u"ندارد")),
    };
    p.setFont(font(kBody, 11, true));
    const double line = mm(8);
    for (int i = 0; i < 3; ++i)
        p.drawText(QRectF(kSide, kTop + mm(4) + i * line, mm(58), line), lines[i], rightToLeft(Qt::AlignRight | Qt::AlignVCenter));

    p.setPen(QPen(kAccent, 2.5));
    p.drawLine(QPointF(kSide, kTop + kBand - mm(4)), QPointF(width - kSide, kTop + kBand - mm(4)));
}

void drawFooter(QPainter& p, const LetterPrint& letter, const QSizeF& page, int index, int count) {
    const double y = page.height() - kBottom - kFooter;
    p.setPen(QPen(kAccent, 1));
    p.drawLine(QPointF(kSide, y + mm(2)), QPointF(page.width() - kSide, y + mm(2)));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(font(kBody, 9));
    const QString text = LetterPdf::persianDigits(letter.organisation + t(u"  |  صفحه ") + QString::number(index + 1) + t(u" از ") +
                                                  QString::number(count));
    p.drawText(QRectF(kSide, y + mm(3), page.width() - 2 * kSide, kFooter - mm(3)), text, rightToLeft(Qt::AlignHCenter | Qt::AlignVCenter));
}

/// Everything under the letterhead, laid out in one document that flows over the pages.
void fillBody(QTextDocument& doc, const LetterPrint& letter) {
    QTextCursor c(&doc);
    auto block = [](Qt::Alignment alignment, double top = 0, double bottom = 0) {
        QTextBlockFormat f;
        f.setLayoutDirection(Qt::RightToLeft);
        f.setAlignment(alignment | Qt::AlignAbsolute);
        f.setTopMargin(top);
        f.setBottomMargin(bottom);
        return f;
    };
    auto chars = [](double points, bool bold, const QColor& color = kInk) {
        QTextCharFormat f;
        f.setFont(font(kBody, points, bold));
        f.setForeground(color);
        return f;
    };
    // The first block is empty and as tall as the letterhead drawn over it.
    QTextBlockFormat spacer;
    // (less the leading the layout adds around it)
    spacer.setBottomMargin(kBand - mm(12));
    QTextCharFormat tiny;
    tiny.setFont(font(kBody, 1));
    c.setBlockFormat(spacer);
    c.setBlockCharFormat(tiny);
    auto paragraph = [&](const QTextBlockFormat& f, const QString& text, const QTextCharFormat& format) {
        c.insertBlock(f, format);
        c.insertText(LetterPdf::persianDigits(text), format);
    };

    const QTextCharFormat label = chars(12, true), plain = chars(13, false), small = chars(11, false);
    if (letter.receivers.size() == 1) {
        paragraph(block(Qt::AlignRight), t(u"گیرنده: "), label);
        c.insertText(letter.receivers.front(), plain);
    } else if (!letter.receivers.isEmpty()) {
        paragraph(block(Qt::AlignRight), t(u"گیرندگان:"), label);
        for (const QString& r : letter.receivers) paragraph(block(Qt::AlignRight), r, plain);
    }
    paragraph(block(Qt::AlignRight, mm(2), mm(6)), t(u"موضوع: "), label);
    c.insertText(LetterPdf::persianDigits(letter.subject), chars(13, true));

    for (const QString& line : letter.text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        paragraph(block(Qt::AlignJustify, 0, mm(2.5)), line.trimmed(), plain);
    }

    // The signature goes to the left, as in every Persian letter: name and title in one block.
    paragraph(block(Qt::AlignLeft, mm(8)), letter.senderName, chars(13, true));
    if (!letter.senderTitle.isEmpty()) c.insertText(QString(QChar::LineSeparator) + LetterPdf::persianDigits(letter.senderTitle), plain);

    if (!letter.copies.isEmpty()) {
        paragraph(block(Qt::AlignRight, mm(10)), t(u"رونوشت:"), label);
        for (const QString& copy : letter.copies) paragraph(block(Qt::AlignRight), t(u"- ") + copy + t(u"، جهت اطلاع"), small);
    }
}

/// A drawn or pictured letter: its page fills the A4 page, the footer under it. False when
/// neither picture can be read, so that the letter prints as text.
bool drawPicturePage(QPainter& p, const LetterPrint& letter, const QSizeF& page) {
    const QRectF area(0, 0, page.width(), page.height() - kBottom - kFooter);
    if (!letter.drawing.isEmpty()) {
        const QImage drawing = QImage::fromData(letter.drawing);
        if (drawing.isNull()) return false;
        const QImage paper(letter.templateFile);
        // The drawing was taken over the template's rectangle, so both fill the same area.
        if (!paper.isNull()) p.drawImage(area, paper);
        p.drawImage(area, drawing);
        return true;
    }
    const QImage picture = QImage::fromData(letter.pagePicture);
    if (picture.isNull()) return false;
    const QSizeF fitted = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(area.center().x() - fitted.width() / 2, area.top() + (area.height() - fitted.height()) / 2, fitted.width(),
                       fitted.height()),
                picture);
    return true;
}

}  // namespace

QString LetterPdf::persianDigits(QString text) {
    for (QChar& ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ch = QChar(0x06F0 + (ch.unicode() - '0'));
    return text;
}

bool LetterPdf::write(const LetterPrint& letter, const QString& file, QString* error) {
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kDpi);
        writer.setTitle(letter.subject);
        writer.setCreator(QStringLiteral("officeserver"));
        QPainter p;
        if (!p.begin(&writer)) {
            if (error) *error = QStringLiteral("the PDF could not be started");
            return false;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF page = writer.pageLayout().fullRectPixels(kDpi).size();
        if ((!letter.drawing.isEmpty() || !letter.pagePicture.isEmpty()) && drawPicturePage(p, letter, page)) {
            drawFooter(p, letter, page, 0, 1);
            p.end();
            return true;
        }

        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font(kBody, 13));
        const double bodyHeight = page.height() - kTop - kBottom - kFooter;
        doc.setPageSize(QSizeF(page.width() - 2 * kSide, bodyHeight));
        fillBody(doc, letter);

        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0) writer.newPage();
            if (i == 0) drawLetterhead(p, letter, page.width());
            p.save();
            p.translate(kSide, kTop - i * bodyHeight);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, i * bodyHeight, page.width() - 2 * kSide, bodyHeight);
            context.palette.setColor(QPalette::Text, kInk);
            p.setClipRect(context.clip);
            doc.documentLayout()->draw(&p, context);
            p.restore();
            drawFooter(p, letter, page, i, pages);
        }
        p.end();
    }
    // QPdfWriter reports nothing itself: a file that is not there or is empty is a failure.
    QFile out(file);
    if (!out.exists() || out.size() == 0) {
        if (error) *error = QStringLiteral("the PDF could not be written");
        return false;
    }
    return true;
}

}  // namespace office
