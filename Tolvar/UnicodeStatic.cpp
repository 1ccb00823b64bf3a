#include "Tolvar/UnicodeStatic.h"

#include "Tolvar/Unicode.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"

std::unique_ptr<Unicode> UnicodeStatic::uni;
QString UnicodeStatic::tempID = QStringLiteral("unicodTextTemp");
bool UnicodeStatic::deactiveConvertor = false;
bool UnicodeStatic::detectArabicScript = false;

void UnicodeStatic::firstSetUp(bool reset) {
    if (uni && !reset) return;
    uni = std::make_unique<Unicode>(true);
}

QString UnicodeStatic::convert(const QString& text, bool useCache, bool persianDigits) {
    if (deactiveConvertor && !(detectArabicScript && StringFunctions::isPersian(text))) return text;
    firstSetUp();
    if (text.isEmpty()) return QStringLiteral("");
    // The shaped-text cache is not in yet: every call shapes.
    (void)useCache;
    QString s = uni->toUnicode(text, 0);
    if (persianDigits) s = uni->NumberChange(s);
    return s;
}

QString UnicodeStatic::arabicNumber(const QString& text) {
    firstSetUp();
    return uni->NumberChange(text);
}

QString UnicodeStatic::numberCorrection(const QString& text) {
    firstSetUp();
    return uni->numCorrection(text);
}

QString UnicodeStatic::KaafYe(const QString& text) {
    QString s = text;
    s.replace(QChar(0x06CC), QChar(0x064A));
    s.replace(QChar(0x06A9), QChar(0x0643));
    return s;
}

QString UnicodeStatic::clearArabicStyles(const QString& text) {
    QString s = text;
    s.replace(QChar(0x064A), QChar(0x06CC));
    s.replace(QChar(0x0629), QChar(0x0647));
    s.replace(QChar(0x200F), QChar(u' '));
    return s;
}

bool UnicodeStatic::isArabic(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 1000) return true;
    return false;
}
