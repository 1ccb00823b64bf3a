/*
 * Shapes text through one shared shaper and keeps the results in one cache with a named store
 * behind it. A call that shapes first runs firstSetUp, which makes the shaper and opens the store
 * if needed; the two static switches then decide whether the text is shaped or goes through as it
 * is. Cached results are found by source text plus a settings string, so whatever else changes the
 * output has to be part of that string.
 */
#include "Tolvar/UnicodeStatic.h"

#include "Tolvar/ShapedTextCache.h"
#include "Tolvar/ShapedTextLog.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/com/quorvapp/StringFunctions.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

std::unique_ptr<Unicode> UnicodeStatic::uni;
QString UnicodeStatic::tempID = QStringLiteral("unicodTextTemp");
bool UnicodeStatic::deactiveConvertor = false;
bool UnicodeStatic::detectArabicScript = false;
// False until the first set-up and again after clearMyTemp has emptied the current store, which
// makes the next firstSetUp build shaper and store anew.
bool UnicodeStatic::storeOpen_ = false;

namespace {

// What a converted string depends on besides its text. (Laid-out texts add the field's width,
// font, size and boldness and the justification.)
const QString kConverted = QStringLiteral("convert");
const QString kConvertedPersianDigits = QStringLiteral("convert,persianDigits");

}  // namespace

// Made on the first call, so it does not depend on the order in which static objects are
// initialised.
ShapedTextCache& UnicodeStatic::textCache() {
    static ShapedTextCache cache;
    return cache;
}

// Returns at once when shaper and store are ready, so callers can run it every time. It opens the
// store named by tempID, so a new name must be set before the call.
void UnicodeStatic::firstSetUp(bool reset) {
    if (uni && storeOpen_ && !reset) return;
    uni = std::make_unique<Unicode>(true);
    // The entries of whatever store was open before are not this store's.
    textCache().forgetMemory();
    textCache().setStore(std::make_unique<ShapedTextLog>(tempID));
    storeOpen_ = true;
}

QString UnicodeStatic::convert(const QString& text, bool useCache, bool persianDigits) {
    // Decided before the set-up, so a text that stays unshaped opens no store.
    if (deactiveConvertor && !(detectArabicScript && StringFunctions::isPersian(text))) return text;
    firstSetUp();
    if (text.isEmpty()) return QStringLiteral("");

    const QString& settings = persianDigits ? kConvertedPersianDigits : kConverted;
    if (useCache) {
        if (auto cached = textCache().find(text, settings)) return std::move(*cached);
    }
    QString s = uni->toUnicode(text, 0);
    // Digits are changed after shaping but before the insert, so a cached answer already has them;
    // the separate settings strings let one text be kept in both forms.
    if (persianDigits) s = uni->NumberChange(s);
    if (useCache) textCache().insert({text, settings}, s);
    return s;
}

void UnicodeStatic::setID(const QString& id) {
    tempID = id;
    firstSetUp(true);
}

// The set-up comes first so that a store is attached when the cache is cleared.
void UnicodeStatic::resetTemp() {
    firstSetUp(false);
    textCache().clear();
}

void UnicodeStatic::clearMyTemp(const QString& name) {
    if (name.isNull() || name == tempID) {
        // Attaches the store without making a shaper, as emptying it needs none.
        if (!storeOpen_) textCache().setStore(std::make_unique<ShapedTextLog>(tempID));
        textCache().clear();
        storeOpen_ = false;
        return;
    }
    // Another store is emptied through a short-lived log of its own; the shared cache stays as it
    // is.
    ShapedTextLog(name).clear();
}

// The "html" prefix keeps these keys apart from those of convert. Width 320, size 14, font Sans,
// bold unset and justification on give "html,320,14,Sans,null,justify". The last four values go in
// with one arg call, so a percent sign in a font name is not taken for a placeholder.
QString UnicodeStatic::fieldSettings(const rt::TextField& field, bool justify) {
    const rt::Ref<rt::TextFormat> f = field.defaultTextFormat();
    const QString size = f->size.isNullish() ? QStringLiteral("0") : f->size.toString();
    return QStringLiteral("html,%1,%2,%3,%4,%5")
        .arg(field.width())
        .arg(size, f->font.toStringOrNull(), f->bold.isNullish() ? QStringLiteral("null") : f->bold.toString(),
             justify ? QStringLiteral("justify") : QStringLiteral("ragged"));
}

// Multi-line and word wrap must be on before the shaper runs, because it finds the line breaks by
// asking the field how many lines a piece takes.
void UnicodeStatic::fastUnicodeOnLines(rt::TextField& field, const QString& text, bool fitHeight) {
    firstSetUp();
    if (fitHeight) field.setHeight(50);
    field.setMultiline(true);
    field.setWordWrap(true);
    if (!deactiveConvertor || (detectArabicScript && StringFunctions::isPersian(text)))
        uni->fastUnicodeOnLines(field, text, true);
    else
        field.setText(text);
    if (fitHeight) {
        field.setHeight(field.textHeight() + 10);
        field.setMouseWheelEnabled(false);
    }
}

void UnicodeStatic::htmlText(rt::TextField& field, const QString& html, bool useCache, bool fitHeight,
                             bool justify) {
    firstSetUp();
    field.setMultiline(true);
    // Stays true when detection is off, leaving the choice to deactiveConvertor. With detection
    // on, a text without Persian takes the unshaped branch below even while shaping is on.
    bool persian = true;
    if (detectArabicScript) {
        persian = StringFunctions::isPersian(html);
        rt::Log::write(QStringLiteral("+++++++++++++++ detectedArabicScript : ") +
                       (persian ? QStringLiteral("true") : QStringLiteral("false")));
        rt::Log::write(QStringLiteral("+++++++++++++++ tx : ") + html);
    }
    if (useCache && !deactiveConvertor && persian) {
        const ShapedTextCache::Key key{html.isNull() ? QStringLiteral("") : html, fieldSettings(field, justify)};
        // An empty cached entry counts as a miss, and the text is laid out again.
        if (auto cached = textCache().find(key); cached && !cached->isEmpty()) {
            field.setHtmlText(*cached);
        } else {
            uni->HTMLfastUnicodeOnLines(field, correctHTMLS(html), justify);
            // What is kept is the field's finished HTML, line breaks included, so a hit needs no
            // measuring.
            textCache().insert(key, field.htmlText());
        }
    } else {
        const QString h = correctHTMLS(html);
        if (persian && (!deactiveConvertor || detectArabicScript)) {
            uni->HTMLfastUnicodeOnLines(field, h, justify);
        } else {
            // The field's own wrapper (font, size, colour, alignment) around the text, unshaped.
            const QString probe = QStringLiteral("Tavrinok");
            // The probe word makes the field write its wrapper; splitting at the word and joining
            // with h puts the real HTML in its place.
            field.setText(probe);
            field.setHtmlText(field.htmlText().split(probe).join(h));
            rt::Ref<rt::TextFormat> f = field.getTextFormat(-1, -1);
            const rt::Value defaultAlign = field.defaultTextFormat()->align;
            if (justify && defaultAlign.toStringOrNull() != rt::TextFormatAlign::CENTER) {
                f->align = rt::TextFormatAlign::JUSTIFY;
                field.setTextFormat(f.get(), -1, -1);
            } else if (f->align.toStringOrNull() == rt::TextFormatAlign::RIGHT) {
                f->align = rt::TextFormatAlign::LEFT;
                field.setTextFormat(f.get(), -1, -1);
            }
        }
    }
    if (fitHeight) field.setHeight(field.textHeight() + 10);
}

// "[[b]]" becomes "<b>", while single brackets stay.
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

// Undoes the yeh change of KaafYe but not its kaf change: U+0643 stays.
QString UnicodeStatic::clearArabicStyles(const QString& text) {
    QString s = text;
    s.replace(QChar(0x064A), QChar(0x06CC));
    s.replace(QChar(0x0629), QChar(0x0647));
    s.replace(QChar(0x200F), QChar(u' '));
    return s;
}

// Goes by code alone: U+06CC is 1740 and counts, U+00E9 is 233 and does not, and Cyrillic, from
// 1024 up, counts too.
bool UnicodeStatic::isArabic(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 1000) return true;
    return false;
}
