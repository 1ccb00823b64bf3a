#include "Tolvar/com/quorvapp/StringFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The letters a query character stands for: the first group of `arabicSames` that holds it, or
// the character alone.
QString sameLetters(QChar c) {
    for (const QString& group : StringFunctions::arabicSames)
        if (group.contains(c)) return group;
    return QString(c);
}

// The variant-tolerant reading of a query: letter i of the query matches any letter of its group,
// and any run of the `between` characters may stand between two letters, taken greedily (the
// longest run after which the rest of the query still matches). The query is only text: it is
// matched by a table over the text, never compiled into a pattern, so the work is the text's
// length times the query's whatever the two hold.
class TolerantMatch {
public:
    TolerantMatch(const QString& text, const QString& query, const QString& between) : text_(text) {
        const int n = int(text.size());
        const int m = int(query.size());
        first_ = sameLetters(query[0]);
        // rest[p]: where a match ends when the letters from i on follow a letter that ends at p;
        // -1 when they cannot. Built from the query's last letter back to its second.
        rest_.resize(size_t(n) + 1);
        for (int p = 0; p <= n; ++p) rest_[size_t(p)] = p;
        std::vector<int> next(size_t(n) + 1);
        for (int i = m - 1; i >= 1; --i) {
            next.swap(rest_);
            const QString letters = sameLetters(query[i]);
            // Scanning from the right, `end` is the answer of the rightmost place in the current
            // run of between-characters where letter i can stand with the rest after it.
            int end = -1;
            for (int p = n; p >= 0; --p) {
                const bool skippable = p < n && between.contains(text[p]);
                const bool stands = p < n && letters.contains(text[p]) && next[size_t(p) + 1] >= 0;
                if (!skippable) end = stands ? next[size_t(p) + 1] : -1;
                else if (end < 0 && stands) end = next[size_t(p) + 1];
                rest_[size_t(p)] = end;
            }
        }
    }

    /// The end of a match that starts at p, or -1.
    int endAt(int p) const {
        if (p >= text_.size() || !first_.contains(text_[p])) return -1;
        return rest_[size_t(p) + 1];
    }

private:
    const QString& text_;
    QString first_;
    std::vector<int> rest_;
};

}  // namespace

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

    const TolerantMatch match(text, query, arabicChars + (lettersToo ? arabicWord : QString()));
    for (int p = 0; p < text.size();) {
        const int end = match.endAt(p);
        if (end < 0) {
            ++p;
            continue;
        }
        hits.append(QPoint(p, end));
        if (!findAll) break;
        p = end;
    }
    return hits;
}

namespace {

enum class LinkKind { Web, Mail, Phone };

struct Link {
    int begin;
    int end;
    LinkKind kind;
};

bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}
bool isMailLocal(QChar c) { return isAsciiLetterOrDigit(c) || c == u'.' || c == u'-' || c == u'_'; }
bool isMailDomain(QChar c) { return isAsciiLetterOrDigit(c) || c == u'-' || c == u'_'; }
bool isPhone(QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; }
bool endsWebAddress(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'<' || c == u'>' || c == u'"';
}

// The stretches of the text that are neither inside a tag nor inside a link the text already has.
std::vector<std::pair<int, int>> plainStretches(const QString& s) {
    const rt::RegExp linkOpen(QStringLiteral("^<a[\\s>]"), QStringLiteral("i"));
    const rt::RegExp linkClose(QStringLiteral("^<\\/a[\\s>]"), QStringLiteral("i"));
    std::vector<std::pair<int, int>> out;
    bool inLink = false;
    int from = 0;
    for (;;) {
        const int lt = int(s.indexOf(QChar(u'<'), from));
        const int gt = lt < 0 ? -1 : int(s.indexOf(QChar(u'>'), lt));
        if (gt < 0) break;  // a "<" that no ">" closes is text
        if (!inLink && lt > from) out.emplace_back(from, lt);
        const QString tag = s.mid(lt, gt - lt + 1);
        if (linkOpen.matchFrom(tag, 0)) inLink = true;
        else if (linkClose.matchFrom(tag, 0)) inLink = false;
        from = gt + 1;
    }
    if (!inLink && from < s.size()) out.emplace_back(from, int(s.size()));
    return out;
}

// Web addresses: from "www" or "http://" (any case) to the next space, line break or markup.
void findWebAddresses(const QString& s, int begin, int end, std::vector<Link>& out) {
    for (int i = begin; i < end;) {
        const QStringView at = QStringView(s).mid(i, end - i);
        if (at.startsWith(u"www", Qt::CaseInsensitive) || at.startsWith(u"http://", Qt::CaseInsensitive)) {
            int j = i;
            while (j < end && !endsWebAddress(s[j])) ++j;
            out.push_back({i, j, LinkKind::Web});
            i = j;
        } else {
            ++i;
        }
    }
}

// Mail addresses: letters, digits, ".", "-" and "_" before an "@", and dot-separated names after
// it; an "@" without both is no address.
void findMailAddresses(const QString& s, int begin, int end, std::vector<Link>& out) {
    for (int at = int(s.indexOf(QChar(u'@'), begin)); at >= 0 && at < end; at = int(s.indexOf(QChar(u'@'), at + 1))) {
        int b = at;
        while (b > begin && isMailLocal(s[b - 1])) --b;
        if (b == at || at + 1 >= end || !isMailDomain(s[at + 1])) continue;
        int e = at + 1;
        while (e < end && (isMailDomain(s[e]) || (s[e] == u'.' && e + 1 < end && isMailDomain(s[e + 1])))) ++e;
        out.push_back({b, e, LinkKind::Mail});
    }
}

// Phone numbers: runs of eight or more digits and hyphens.
void findPhoneNumbers(const QString& s, int begin, int end, std::vector<Link>& out) {
    for (int i = begin; i < end;) {
        int j = i;
        while (j < end && isPhone(s[j])) ++j;
        if (j - i >= 8) out.push_back({i, j, LinkKind::Phone});
        i = j > i ? j : i + 1;
    }
}

}  // namespace

QString StringFunctions::generateLinks(const QString& text, int color) {
    QString open, close;
    if (color != -1) {
        open = QStringLiteral("<font color=\"#") + rt::Str::toString(color, 16) + QStringLiteral("\">");
        close = QStringLiteral("</font>");
    }

    // Web addresses first, then mail addresses, then phone numbers: a candidate that overlaps one
    // found before it is part of that address (the digits of a web address, the mail address in
    // one), so each address is wrapped once and whole.
    std::vector<Link> found;
    for (const auto& [begin, end] : plainStretches(text)) {
        std::vector<Link> candidates;
        findWebAddresses(text, begin, end, candidates);
        findMailAddresses(text, begin, end, candidates);
        findPhoneNumbers(text, begin, end, candidates);
        for (const Link& c : candidates) {
            const bool overlaps = std::any_of(found.cbegin(), found.cend(), [&](const Link& f) {
                return c.begin < f.end && f.begin < c.end;
            });
            if (!overlaps) found.push_back(c);
        }
    }
    std::sort(found.begin(), found.end(), [](const Link& a, const Link& b) { return a.begin < b.begin; });

    QString out;
    int from = 0;
    for (const Link& link : found) {
        const QString address = text.mid(link.begin, link.end - link.begin);
        QString target;
        switch (link.kind) {
        case LinkKind::Phone: target = QStringLiteral("tel:") + address; break;
        case LinkKind::Mail: target = QStringLiteral("mailto:") + address; break;
        case LinkKind::Web:
            // An address that has its scheme keeps one.
            target = QStringLiteral("http://") +
                     (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ? address.mid(7) : address);
            break;
        }
        out += QStringView(text).mid(from, link.begin - from);
        out += open + QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + address + QStringLiteral("</a>") + close;
        from = link.end;
    }
    out += QStringView(text).mid(from);
    return out;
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
