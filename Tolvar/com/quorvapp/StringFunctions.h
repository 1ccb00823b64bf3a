#pragma once
// Text utilities of the utility pack, all static: script detection (asked before shaping), a
// search that tolerates Arabic letter variants and vowel signs, link markup, HTML tag removal,
// shortening of titles, repair of JSON quotes and of "u" + four-hex-digit escapes, and the time
// texts shared with TimeToString.
#include <QList>
#include <QPoint>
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

    /// Where the query occurs in the text, each hit as (start, end) with the end exclusive. Plain
    /// search finds overlapping hits too. The variant-tolerant search treats the letters of each
    /// group of `arabicSames` as one and lets vowel signs, tatweel and the non-joiner (and with
    /// lettersToo the letters of `arabicWord`) stand between the query's letters; its hits do not
    /// overlap. The query is always text: no character of it has a special meaning. The text ""
    /// or " " gives no hits; an empty query gives the single hit (0, 0).
    static QList<QPoint> search(const QString& text, const QString& query, bool findAll = true,
                                bool variantTolerant = false, bool lettersToo = false);
    /// Web addresses (from "www" or "http://" to the next space or markup), e-mail addresses and
    /// phone numbers (runs of eight or more digits and hyphens) become links, each wrapped in a
    /// font element of the colour when one is given. Each address is wrapped once and whole: the
    /// digits of a web or mail address are part of it, and tags and the links the text already
    /// has are left alone.
    static QString generateLinks(const QString& text, int color = -1);
    /// The text without its HTML tags; null gives "".
    static QString removeHTML(const QString& text);
    /// A title shortened to about `length` characters: cut at the first space from length - 3 on,
    /// or else at length - 3, with "..." appended. A text that fits is left whole. With a joiner,
    /// line breaks (a blank line counting as one) are first replaced by it. Null gives "".
    /// (The name `short` is taken by the language.)
    static QString shorten(const QString& text, uint32_t length = 10, const QString& joiner = QString());
    /// Escapes the double quotes that stand inside a JSON member's string value, unescaped, so
    /// that the text parses.
    static QString clearDoubleQuartmarksOnJSON(const QString& json);
    /// Every "u" followed by four hexadecimal digits becomes the character of that code; a
    /// backslash in front stays.
    static QString utfToUnicode(const QString& text);
    /// Same as Unicode::htmlCorrect.
    static QString htmlCorrect(const QString& html, int color = -1, bool keepParagraphs = false,
                               double size = 20);

    /// Same rules as TimeToString::timeInString.
    static QString timeInString(double seconds);
    /// Same rules as TimeToString::numToString.
    static QString numToString(const rt::Value& value, uint32_t length = 2);

private:
    /// The character of one "uXXXX" escape.
    static QString correctUTF(const QString& escape);
};
