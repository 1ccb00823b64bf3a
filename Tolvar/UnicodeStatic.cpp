#include "Tolvar/UnicodeStatic.h"

#include "Tolvar/ShapedTextCache.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"

std::unique_ptr<Unicode> UnicodeStatic::uni;
QString UnicodeStatic::tempID = QStringLiteral("unicodTextTemp");
bool UnicodeStatic::deactiveConvertor = false;
bool UnicodeStatic::detectArabicScript = false;
bool UnicodeStatic::storeOpen_ = false;

namespace {

// What a converted string depends on besides its text. (Laid-out texts add the field's width,
// font, size and boldness and the justification.)
const QString kConverted = QStringLiteral("convert");
const QString kConvertedPersianDigits = QStringLiteral("convert,persianDigits");

}  // namespace

ShapedTextCache& UnicodeStatic::textCache() {
    static ShapedTextCache cache;
    return cache;
}

void UnicodeStatic::firstSetUp(bool reset) {
    if (uni && storeOpen_ && !reset) return;
    uni = std::make_unique<Unicode>(true);
    // The entries of whatever store was open before are not this store's. The cache lives in
    // memory only until a persistent store for `tempID` is attached here with setStore.
    textCache().forgetMemory();
    storeOpen_ = true;
}

QString UnicodeStatic::convert(const QString& text, bool useCache, bool persianDigits) {
    if (deactiveConvertor && !(detectArabicScript && StringFunctions::isPersian(text))) return text;
    firstSetUp();
    if (text.isEmpty()) return QStringLiteral("");

    const ShapedTextCache::Key key{text, persianDigits ? kConvertedPersianDigits : kConverted};
    if (useCache) {
        if (auto cached = textCache().find(key)) return *cached;
    }
    QString s = uni->toUnicode(text, 0);
    if (persianDigits) s = uni->NumberChange(s);
    if (useCache) textCache().insert(key, s);
    return s;
}

void UnicodeStatic::setID(const QString& id) {
    tempID = id;
    firstSetUp(true);
}

void UnicodeStatic::resetTemp() {
    firstSetUp(false);
    textCache().clear();
}

void UnicodeStatic::clearMyTemp(const QString& name) {
    if (name.isNull() || name == tempID) {
        textCache().clear();
        storeOpen_ = false;
    }
    // Another name's entries live only in its persistent store, which has nothing to clear
    // while the cache is kept in memory.
}

QString UnicodeStatic::correctHTMLS(const QString& html) {
    QString s = html.isNull() ? QStringLiteral("") : html;
    s.replace(QStringLiteral("[["), QStringLiteral("<"));
    s.replace(QStringLiteral("]]"), QStringLiteral(">"));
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
