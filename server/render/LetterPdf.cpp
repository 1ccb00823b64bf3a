#include "LetterPdf.h"

#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace office {

bool LetterPdf::write(const LetterPrint& letter, const QString& file, QString* error) {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(144);
    writer.setTitle(letter.subject);
    writer.setCreator(QStringLiteral("officeserver"));

    QTextDocument doc;
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSizeF(12);
    doc.setDefaultFont(font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);

    QTextCursor cursor(&doc);
    QTextCharFormat heading;
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(15);
    heading.setFont(bold);
    QTextCharFormat plain;
    plain.setFont(font);
    QTextBlockFormat block;
    block.setLayoutDirection(Qt::RightToLeft);
    block.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    block.setBottomMargin(6);
    cursor.setBlockFormat(block);

    auto line = [&](const QString& text, const QTextCharFormat& format) {
        cursor.insertText(text, format);
        cursor.insertBlock(block);
    };
    line(letter.subject, heading);
    line(QString::fromUtf16(u"شماره: ") + (letter.number.isEmpty() ? QString::fromUtf16(u"پیش‌نویس") : letter.number), plain);
    line(QString::fromUtf16(u"تاریخ: ") + letter.date, plain);
    line(QString::fromUtf16(u"فرستنده: ") + letter.sender, plain);
    if (!letter.receivers.isEmpty()) line(QString::fromUtf16(u"گیرندگان: ") + letter.receivers.join(QString::fromUtf16(u"، ")), plain);
    cursor.insertBlock(block);
    const QStringList paragraphs = letter.text.split(QLatin1Char('\n'));
    for (const QString& p : paragraphs) line(p, plain);

    doc.print(&writer);
    // QPdfWriter reports nothing itself: a file that is not there or is empty is a failure.
    QFile out(file);
    if (!out.exists() || out.size() == 0) {
        if (error) *error = QStringLiteral("the PDF could not be written");
        return false;
    }
    return true;
}

}  // namespace office
