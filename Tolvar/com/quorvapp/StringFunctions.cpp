#include "Tolvar/com/quorvapp/StringFunctions.h"

#include <algorithm>
#include <cmath>

#include "Tolvar/TimeToString.h"
#include "Tolvar/Unicode.h"
#include "runtime/core/Value.h"
#include "runtime/lang/RegExp.h"
#include "runtime/lang/Str.h"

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

QList<QPoint> StringFunctions::search(const QString& text, const QString& query, bool findAll,
                                      bool variantTolerant, bool lettersToo) {
    QList<QPoint> hits;
    if (text.isEmpty() || text == QStringLiteral(" ")) return hits;
    // An empty query would be found again and again at the same place.
    if (query.isEmpty()) return {QPoint(0, 0)};

    if (!variantTolerant) {
        for (qsizetype p = text.indexOf(query); p >= 0; p = text.indexOf(query, p + 1)) {
            hits.append(QPoint(int(p), int(p + query.size())));
            if (!findAll) break;
        }
        return hits;
    }

    const QString filler = QStringLiteral("[") + arabicChars + (lettersToo ? arabicWord : QString())
                           + QStringLiteral("]*");
    QString pattern;
    for (qsizetype i = 0; i < query.size(); ++i) {
        if (i > 0) pattern += filler;
        const QChar c = query[i];
        auto group = std::find_if(arabicSames.cbegin(), arabicSames.cend(),
                                  [c](const QString& g) { return g.contains(c); });
        pattern += group != arabicSames.cend() ? QStringLiteral("[") + *group + QStringLiteral("]") : QString(c);
    }
    // The query is the user's text: a pattern it breaks finds nothing rather than failing.
    const rt::RegExp re(pattern, QStringLiteral("g"));
    int from = 0;
    while (from <= text.size()) {
        const auto m = re.matchFrom(text, from);
        if (!m) break;
        hits.append(QPoint(m->index(), m->end()));
        if (!findAll) break;
        from = m->end() > m->index() ? m->end() : rt::RegExp::advance(text, m->end());
    }
    return hits;
}

QString StringFunctions::generateLinks(const QString& text, int color) {
    QString open, close;
    if (color != -1) {
        open = QStringLiteral("<font color=\"#") + rt::Str::toString(color, 16) + QStringLiteral("\">");
        close = QStringLiteral("</font>");
    }
    auto mark = [&](const QString& s, const char* pattern, const char* link) {
        return rt::Str::replace(s, rt::RegExp(QString::fromLatin1(pattern), QStringLiteral("gi")),
                                open + QString::fromLatin1(link) + close);
    };
    // Digit runs inside addresses are marked first, so the later patterns see them as links.
    QString s = mark(text, "(\\d|-){8,}", "<a href=\"tel:$&\">$&</a>");
    s = mark(s, "(www|http:\\/\\/)[^ \\n\\r]*", "<a href=\"http://$&\">$&</a>");
    s = mark(s, "[a-z\\.\\-1234567890_]*\\@[a-z\\.\\-_]*", "<a href=\"mailto:$&\">$&</a>");
    // An address that had its scheme got a second one in front.
    return rt::Str::replace(s, rt::RegExp(QStringLiteral("http:\\/\\/[ ]*http:\\/\\/"), QStringLiteral("gi")),
                            QStringLiteral("http://"));
}

QString StringFunctions::removeHTML(const QString& text) {
    if (text.isNull()) return QStringLiteral("");
    return rt::Str::replace(text, rt::RegExp(QStringLiteral("<\\/?[^>]*>"), QStringLiteral("gi")), QString());
}

QString StringFunctions::shorten(const QString& text, uint32_t length, const QString& joiner) {
    if (text.isNull()) return QStringLiteral("");
    QString s = text;
    if (!joiner.isEmpty()) {
        s.replace(QChar(u'\r'), QChar(u'\n'));
        s.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
        s.replace(QChar(u'\n'), joiner);
    }
    // A text that fits is shown whole: cutting it would only lose its end.
    if (qsizetype(length) >= s.size()) return s;

    const qsizetype from = std::max<qsizetype>(0, qsizetype(length) - 3);
    const qsizetype space = s.indexOf(QChar(u' '), from);
    if (space >= 0) return s.left(space) + QStringLiteral("...");
    return s.left(from) + QStringLiteral("...");
}

QString StringFunctions::clearDoubleQuartmarksOnJSON(const QString& json) {
    // Each pass escapes, in every member value, the last quote that neither ends the value nor is
    // escaped already; passes repeat until nothing is left to escape. Every pass escapes at
    // least one quote or changes nothing, so the loop ends.
    const rt::RegExp innerQuote(
        QStringLiteral(R"re((":"((?!"\},\{)(?!",")(?!"\}\])(?!"\})(.))*[^\\])"((?!\},\{)(?!,")(?!\}\])(?!\})))re"),
        QStringLiteral("gi"));
    QString s = json;
    for (;;) {
        QString next = rt::Str::replace(s, innerQuote, QStringLiteral("$1\\\""));
        if (next == s) return s;
        s = std::move(next);
    }
}

QString StringFunctions::utfToUnicode(const QString& text) {
    const rt::RegExp escape(QStringLiteral("u[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"), QStringLiteral("gi"));
    return rt::Str::replace(text, escape, [](const rt::Args& m) { return correctUTF(m[0].toString()); });
}

QString StringFunctions::correctUTF(const QString& escape) {
    return QString(QChar(char16_t(escape.mid(1, 4).toUShort(nullptr, 16))));
}

QString StringFunctions::htmlCorrect(const QString& html, int color, bool keepParagraphs, double size) {
    return Unicode::htmlCorrect(html, color, keepParagraphs, size);
}

QString StringFunctions::timeInString(double seconds) { return TimeToString::timeInString(seconds); }

QString StringFunctions::numToString(const rt::Value& value, uint32_t length) {
    return TimeToString::numToString(value, length);
}
