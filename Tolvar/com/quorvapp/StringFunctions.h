#pragma once
// Text utilities of the utility pack, all static: script detection (asked before shaping), and
// the time texts shared with TimeToString.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>

#include "runtime/core/Value.h"

class StringFunctions {
public:
    /// Arabic diacritics and marks, then the zero-width non-joiner, tatweel and "?".
    static QString arabicChars;
    /// The letters that may stand between the letters of a search query when letters are allowed.
    static QString arabicWord;
    /// Groups of characters that a variant-tolerant search treats as one letter.
    static QStringList arabicSames;

    /// Whether one of the first `count` characters (200 when count is not a number) has a code
    /// above 1000. The empty text is not Persian.
    static bool isPersian(const QString& text, double count = std::numeric_limits<double>::quiet_NaN());
    /// Whether more than a quarter of the first 50 characters are Arabic diacritics: vowelled
    /// Arabic as opposed to Persian.
    static bool isArabic(const QString& text);

    /// Same rules as TimeToString::timeInString.
    static QString timeInString(double seconds);
    /// Same rules as TimeToString::numToString.
    static QString numToString(const rt::Value& value, uint32_t length = 2);
};
