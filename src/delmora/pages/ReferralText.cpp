/*
 * Reduces HTML to plain lines with two patterns that are built on the first call and then reused.
 */
#include "delmora/pages/ReferralText.h"

#include <QRegularExpression>

#include "com/quorvapp/StringFunctions.h"

QString ReferralText::plain(const QString& html) {
    if (html.isNull()) return QStringLiteral("");
    static const QRegularExpression lineEnd(QStringLiteral("<br\\s*/?>|</(p|div|li|tr|h[1-6])\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression emptyLines(QStringLiteral("\\n\\s*\\n"));
    QString text = html;
    // Has to precede the tag removal: afterwards nothing would mark where a paragraph ended, and
    // paragraphs A and B would read AB.
    text.replace(lineEnd, QStringLiteral("\n"));
    text = StringFunctions::removeHTML(text);
    text.replace(emptyLines, QStringLiteral("\n"));
    return text.trimmed();
}
