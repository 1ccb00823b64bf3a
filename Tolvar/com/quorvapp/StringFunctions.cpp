#include "Tolvar/com/quorvapp/StringFunctions.h"

#include <algorithm>
#include <cmath>

#include "Tolvar/TimeToString.h"
#include "runtime/core/Value.h"

QString StringFunctions::arabicChars = QStringLiteral(
    u"\u0670\u065E\u065D\u065C\u064B\u064C\u064D\u064E\u064F\u0650\u0651\u0652\u0653\u0654\u0655"
    u"\u0656\u0657\u0658\u0659\u065A\u065B\u0615\u0614\u0613\u0610\u0611\u0612\u06D6\u06D8\u06D7"
    u"\u06D9\u06DA\u06DB\u06DC\u06E2\u06E3\u200C\u0640?");

QString StringFunctions::arabicWord = QStringLiteral(u"\u0648\u0627\u0644\u064A");

QStringList StringFunctions::arabicSames = {
    QStringLiteral(u"\u0624\u0648"),
    QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("33"), QStringLiteral("44"),
    QStringLiteral("55"), QStringLiteral("66"), QStringLiteral("77"), QStringLiteral("88"),
    QStringLiteral("99"), QStringLiteral("00"),
    QStringLiteral(u"0\u0660\u06F0"), QStringLiteral(u"1\u0661\u06F1"),
    QStringLiteral(u"9\u0669\u06F9"), QStringLiteral(u"8\u0668\u06F8"),
    QStringLiteral(u"7\u0667\u06F7"), QStringLiteral(u"6\u0666\u06F6"),
    QStringLiteral(u"5\u0665\u06F5"), QStringLiteral(u"4\u0664\u06F4"),
    QStringLiteral(u"3\u0663\u06F3"), QStringLiteral(u"2\u0662\u06F2"),
    QStringLiteral(u"\u064A\u064A\u06CC\u0649\u0626"),
    QStringLiteral(u"\u0627\u0625\u0623\u0622?"),
    QStringLiteral(u"\u06A9\u0643"),
};

bool StringFunctions::isPersian(const QString& text, double count) {
    const double limit = std::isnan(count) ? 200 : count;
    const uint32_t n = rt::Value::toUint32(std::min(double(text.size()), limit));
    const qsizetype end = std::min<qsizetype>(n, text.size());
    for (qsizetype i = 0; i < end; ++i)
        if (text[i].unicode() > 1000) return true;
    return false;
}

bool StringFunctions::isArabic(const QString& text) {
    // A diacritic counts while it ends before the 50th character (or the end of a shorter text).
    const uint32_t v = uint32_t(std::min<qsizetype>(50, text.size()));
    int count = 0;
    for (uint32_t i = 0; i + 1 < v; ++i)
        if (arabicChars.contains(text[i])) ++count;
    return count > v * 0.25;
}

QString StringFunctions::timeInString(double seconds) { return TimeToString::timeInString(seconds); }

QString StringFunctions::numToString(const rt::Value& value, uint32_t length) {
    return TimeToString::numToString(value, length);
}
