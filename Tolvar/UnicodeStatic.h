#pragma once
// The one entry through which the application shapes text: a class of static members that owns
// the shared shaper and the cache of shaped texts, the switches that turn shaping off for
// languages not written in Arabic script, and the small digit and letter normalisations that
// input fields and labels need.
#include <QString>
#include <memory>

class ShapedTextCache;
class Unicode;

namespace rt {
class TextField;
}

class UnicodeStatic {
public:
    /// The shared shaper, made with digit mapping on by the first call that needs it.
    static std::unique_ptr<Unicode> uni;
    /// Name of the cache store of shaped texts.
    static QString tempID;
    /// Shaping is off, except as `detectArabicScript` allows.
    static bool deactiveConvertor;
    /// With shaping off, texts that contain Persian are still shaped.
    static bool detectArabicScript;

    /// The shaped, visual-order form of a text; with persianDigits every digit in it is Persian.
    /// With useCache the result is kept, and a text converted before the same way is answered
    /// from the cache. With shaping off the text comes back as it is (a null text stays null);
    /// otherwise a null or empty text gives the empty string.
    static QString convert(const QString& text, bool useCache = false, bool persianDigits = false);
    /// Plain text laid out line by line into the field (multi-line, word wrap), or written as it
    /// is when shaping is off for it; with fitHeight the field is sized to its text.
    static void fastUnicodeOnLines(rt::TextField& field, const QString& text, bool fitHeight = false);
    /// Rich text laid out into the field. With useCache a text laid out before into a field of the
    /// same width, font, size and boldness (and the same justification) is shown from the cache.
    /// With shaping off for it, the HTML goes into the field unshaped inside the field's own font
    /// wrapper, and a right-aligned field becomes left-aligned (or justified).
    static void htmlText(rt::TextField& field, const QString& html, bool useCache = true,
                         bool fitHeight = false, bool justify = true);

    /// ASCII and Arabic-Indic digits to Persian digits.
    static QString arabicNumber(const QString& text);
    /// Persian and Arabic-Indic digits to ASCII digits.
    static QString numberCorrection(const QString& text);
    /// Farsi yeh to Arabic yeh, then keheh to Arabic kaf: the forms table shows each pair alike.
    static QString KaafYe(const QString& text);
    /// Arabic yeh to Farsi yeh, teh marbuta to heh, the right-to-left mark to a space.
    static QString clearArabicStyles(const QString& text);
    /// Whether any character has a code above 1000.
    static bool isArabic(const QString& text);

    /// Switches to the cache store of that name, with a new shaper.
    static void setID(const QString& id);
    /// Empties the current cache store.
    static void resetTemp();
    /// Empties the cache store of that name (the current one when null); the current store is
    /// opened afresh by the next call that uses it.
    static void clearMyTemp(const QString& name = QString());

private:
    static void firstSetUp(bool reset = false);
    static ShapedTextCache& textCache();
    /// What a laid-out text depends on besides its text.
    static QString fieldSettings(const rt::TextField& field, bool justify);
    /// Server HTML written with "[[" and "]]" for "<" and ">"; null counts as empty.
    static QString correctHTMLS(const QString& html);

    static bool storeOpen_;
};
