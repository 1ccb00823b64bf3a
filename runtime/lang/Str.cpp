/*
 * Implements string operations over UTF-16 code units: pattern replacement and splitting, slicing
 * and searching, percent-encoding of URIs, and conversion between text and doubles. The functions
 * that take a RegExp walk the text through RegExp::matchFrom with positions of their own, so
 * lastIndex never affects a result; replace and match set it back to 0 for a global expression.
 * The RegExp forms of replace share one loop and differ in the callback that writes each
 * replacement, just as the four URI functions are two workers given different sets of exempt
 * characters. Bad escapes, lone surrogates, and a radix or precision out of range throw, while a
 * failed search or parse answers with -1, NaN or a null Array.
 */
#include "runtime/lang/Str.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "runtime/core/Error.h"

namespace rt::Str {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Error URIError(const QString& m) { return Error(m, QStringLiteral("URIError"), 1052); }


// Returns s.size() for blank text, so the number parsers that start here find no digit and give
// NaN.
int skipSpace(const QString& s) {
    int i = 0;
    while (i < s.size() && Value::isWhiteSpace(s[i].unicode())) ++i;
    return i;
}

// The value of a digit in radices up to 36, or 99 for anything else.
int digitValue(char16_t c) {
    // 99 is above the largest radix, so one comparison such as digitValue(c) < radix rejects both
    // foreign characters and digits too big for the radix. 'z' gives 35.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Narrower than QChar::isDigit, which also accepts the digits of other scripts; callers subtract
// '0' from the result or hand the text to strtod.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// ---- replacement templates ---------------------------------------------------------------------

void appendGroup(QString& out, const QString& s, const RegExp::Match& m, int i) {
    // i is not checked here: callers pass 0 or a number already compared with groupCount().
    const auto& span = m.spans[size_t(i)];
    if (span.first >= 0) out += QStringView(s).mid(span.first, span.second - span.first);
}

// Appends tpl to out with its $ sequences filled in. Only tpl is scanned, so a "$1" inside the
// matched text is copied as it is. With "a-b" matched by (\w)-(\w), the template "$2$1" gives
// "ba".
void expandTemplate(QString& out, const QString& tpl, const QString& s, const RegExp::Match& m) {
    const int n = int(tpl.size());
    const int groups = m.groupCount();
    for (int i = 0; i < n; ++i) {
        const QChar c = tpl[i];
        // A $ that ends the template has nothing to name and stands for itself.
        if (c != u'$' || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar d = tpl[i + 1];
        // Skipping the second $ keeps it from starting a sequence of its own: "$$1" gives the text
        // "$1", not group 1.
        if (d == u'$') {
            out += u'$';
            ++i;
        } else if (d == u'&') {
            appendGroup(out, s, m, 0);
            ++i;
        } else if (d == u'`') {
            out += QStringView(s).left(m.index());
            ++i;
        } else if (d == u'\'') {
            out += QStringView(s).mid(m.end());
            ++i;
        } else if (isAsciiDigit(d)) {
            // Two digits when they name a group, else one digit when it does, else plain text.
            const int one = d.unicode() - '0';
            // With 12 groups "$12" is group 12; with 3 groups it is group 1 followed by "2". "$01"
            // is group 1 as well.
            if (i + 2 < n && isAsciiDigit(tpl[i + 2])) {
                const int two = one * 10 + (tpl[i + 2].unicode() - '0');
                if (two >= 1 && two <= groups) {
                    appendGroup(out, s, m, two);
                    // Together with the loop's own ++i this passes the $ and both digits.
                    i += 2;
                    continue;
                }
            }
            if (one >= 1 && one <= groups) {
                appendGroup(out, s, m, one);
                ++i;
            } else {
                // Only the $ is written here; the digits follow as plain text in the next rounds,
                // so "$0" stays "$0".
                out += c;
            }
        } else {
            out += c;
        }
    }
}

// Walks the matches replace sees: the first, or all of them under "g", stepping past empty
// matches so that every position is tried once.
template <class Emit>
QString replaceMatches(const QString& s, const RegExp& re, Emit emit) {
    // Never a null QString: the runtime reads that as the null value, not as "".
    QString out = QStringLiteral("");
    // last is the end of the text already copied or replaced, pos the place of the next search.
    // They part after an empty match: the character stepped over lies between them and is copied
    // with the next gap. Replacing x* under "g" in "ab" with "-" gives "-a-b-".
    int last = 0;
    int pos = 0;
    // The position equal to the size is searched too, since an empty match can lie at the very
    // end.
    while (pos <= s.size()) {
        std::optional<RegExp::Match> m = re.matchFrom(s, pos);
        if (!m) break;
        out += QStringView(s).mid(last, m->index() - last);
        emit(out, *m);
        last = m->end();
        if (!re.global()) break;
        // Searching again from the end of an empty match would find the same match forever, hence
        // the step of one character.
        pos = m->end() == m->index() ? RegExp::advance(s, m->end()) : m->end();
    }
    out += QStringView(s).mid(last);
    if (re.global()) re.resetLastIndex();
    return out;
}

// The argument order a replacer sees: the whole match, each group (undefined if it took no part),
// the index of the match, then the whole text. The last two are the extra 2 in the reservation.
Args replacerArgs(const QString& s, const RegExp::Match& m) {
    Args args;
    args.reserve(m.spans.size() + 2);
    for (int i = 0; i <= m.groupCount(); ++i) args.push_back(m.group(s, i));
    args.emplace_back(m.index());
    args.emplace_back(s);
    return args;
}

// ---- URIs --------------------------------------------------------------------------------------

const QString kReserved = QStringLiteral(";/?:@&=+$,#");
// With ASCII letters and digits, these are the characters that encode never escapes, whatever keep
// holds.
const QString kUnreservedMarks = QStringLiteral("-_.!~*'()");

bool isUnreserved(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kUnreservedMarks.contains(QChar(c));
}

// Reads the two hex digits at i and i + 1, upper or lower case. Returns -1 when either is missing
// or is not a hex digit, so callers need no bounds check of their own.
int hexByte(const QString& s, int i) {
    if (i + 1 >= s.size()) return -1;
    const int hi = digitValue(s[i].unicode()), lo = digitValue(s[i + 1].unicode());
    if (hi > 15 || lo > 15) return -1;
    return hi * 16 + lo;
}

// Turns escapes into characters by reading their bytes as UTF-8; escapes of characters in reserved
// stay as written. "%E2%82%AC" runs 0x2, 0x82, 0x20AC through cp and comes out as the euro sign.
QString decode(const QString& s, const QString& reserved) {
    QString out = QStringLiteral("");
    out.reserve(s.size());
    const int n = int(s.size());
    for (int k = 0; k < n; ++k) {
        if (s[k] != u'%') {
            out += s[k];
            continue;
        }
        const int start = k;
        const int b = hexByte(s, k + 1);
        if (b < 0) throw URIError(QStringLiteral("Invalid URI escape at %1").arg(start));
        // k now rests on the escape's last hex digit, and the loop's ++k moves past it.
        k += 2;
        if (b < 0x80) {
            // The original three characters are copied, which keeps the case of the hex digits:
            // decodeURI leaves "%2f" as "%2f", so an escaped slash does not become a path
            // separator.
            if (reserved.contains(QChar(b)))
                out += QStringView(s).mid(start, k - start + 1);
            else
                out += QChar(b);
            continue;
        }
        // The lead byte's high bits give the sequence length. Continuation bytes (0x80 to 0xBF)
        // and bytes from 0xF8 up match no form and give 0.
        int count = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (count == 0) throw URIError(QStringLiteral("Invalid UTF-8 lead byte at %1").arg(start));
        // Drops the length bits: the mask is 0x1F for two bytes, 0x0F for three and 0x07 for four.
        uint32_t cp = uint32_t(b) & (0xFFu >> (count + 1));
        for (int j = 1; j < count; ++j) {
            ++k;
            // Each further byte must be an escape too; the end of the text, a plain character and
            // bad hex digits all become -1.
            const int cont = k < n && s[k] == u'%' ? hexByte(s, k + 1) : -1;
            if (cont < 0 || (cont & 0xC0) != 0x80)
                throw URIError(QStringLiteral("Invalid UTF-8 sequence at %1").arg(start));
            k += 2;
            cp = (cp << 6) | uint32_t(cont & 0x3F);
        }
        // The smallest code point that needs each length, indexed by count. It rejects overlong
        // forms: "%C0%AF" decodes to 0x2F, below 0x80. The surrogate test rejects "%ED%A0%80",
        // which decodes to 0xD800.
        static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[count] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw URIError(QStringLiteral("Invalid UTF-8 sequence at %1").arg(start));
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    }
    return out;
}

// Writes each character outside the unreserved set and keep as the percent-escaped bytes of its
// UTF-8 form: a space becomes "%20" and U+00E9 becomes "%C3%A9".
QString encode(const QString& s, const QString& keep) {
    static const char kHex[] = "0123456789ABCDEF";
    QString out = QStringLiteral("");
    out.reserve(s.size());
    const int n = int(s.size());
    for (int k = 0; k < n; ++k) {
        const char16_t c = s[k].unicode();
        if (isUnreserved(c) || keep.contains(QChar(c))) {
            out += QChar(c);
            continue;
        }
        uint32_t cp = c;
        // The low half of a proper pair is consumed together with its high half below, so a low
        // surrogate met here has no partner.
        if (QChar::isLowSurrogate(c)) throw URIError(QStringLiteral("Lone surrogate at %1").arg(k));
        if (QChar::isHighSurrogate(c)) {
            if (k + 1 >= n || !s[k + 1].isLowSurrogate())
                throw URIError(QStringLiteral("Lone surrogate at %1").arg(k));
            cp = QChar::surrogateToUcs4(c, s[++k].unicode());
        }
        // UTF-8 takes at most four bytes. Each branch puts the length mark and top bits in the
        // first byte and six bits in each later one.
        unsigned char bytes[4];
        int len;
        if (cp < 0x80) {
            bytes[0] = uchar(cp);
            len = 1;
        } else if (cp < 0x800) {
            bytes[0] = uchar(0xC0 | (cp >> 6));
            bytes[1] = uchar(0x80 | (cp & 0x3F));
            len = 2;
        } else if (cp < 0x10000) {
            bytes[0] = uchar(0xE0 | (cp >> 12));
            bytes[1] = uchar(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = uchar(0x80 | (cp & 0x3F));
            len = 3;
        } else {
            bytes[0] = uchar(0xF0 | (cp >> 18));
            bytes[1] = uchar(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = uchar(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = uchar(0x80 | (cp & 0x3F));
            len = 4;
        }
        for (int j = 0; j < len; ++j) {
            out += u'%';
            out += QLatin1Char(kHex[bytes[j] >> 4]);
            out += QLatin1Char(kHex[bytes[j] & 15]);
        }
    }
    return out;
}

// ---- numbers -----------------------------------------------------------------------------------

// Digits of a non-negative integral double in a radix, exactly, most significant first.
std::string integerDigits(double v, int radix) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out;
    // Below 2^53 the cast to an integer is exact. The do loop runs at least once, so 0 gives "0"
    // rather than no digits.
    if (v < 9007199254740992.0) {
        auto u = uint64_t(v);
        do {
            out += kDigits[u % uint64_t(radix)];
            u /= uint64_t(radix);
        } while (u);
    } else {
        // Beyond 2^53: mantissa times a power of two, divided down as a big number.
        int exp = 0;
        // frexp gives a fraction in [0.5, 1), so scaling by 2^53 makes m a whole number without
        // rounding and v equals m * 2^exp once 53 is taken off. exp is then at least 1: for v =
        // 2^53, m is 2^52 and exp is 1.
        const double mant = std::frexp(v, &exp);
        auto m = uint64_t(std::ldexp(mant, 53));
        exp -= 53;
        std::vector<uint32_t> limbs{uint32_t(m), uint32_t(m >> 32)};  // least significant first
        // Each round doubles the number, handing the top bit of each limb to the next and growing
        // the vector when a bit leaves the last one.
        for (int i = 0; i < exp; ++i) {
            uint32_t carry = 0;
            for (uint32_t& l : limbs) {
                const uint32_t next = l >> 31;
                l = (l << 1) | carry;
                carry = next;
            }
            if (carry) limbs.push_back(carry);
        }
        // Each pass divides the whole number by the radix, from the top limb down; what remains is
        // the next digit, least significant first. Dropping zero limbs at the top is what ends the
        // loop.
        while (!limbs.empty()) {
            uint64_t rem = 0;
            for (size_t i = limbs.size(); i-- > 0;) {
                // rem is less than radix, so the quotient always fits in 32 bits.
                const uint64_t cur = (rem << 32) | limbs[i];
                limbs[i] = uint32_t(cur / uint64_t(radix));
                rem = cur % uint64_t(radix);
            }
            out += kDigits[rem];
            while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// ---- replace, match, search, split -------------------------------------------------------------

QString replace(const QString& s, const RegExp& re, const QString& replacement) {
    return replaceMatches(
        s, re, [&](QString& out, const RegExp::Match& m) { expandTemplate(out, replacement, s, m); });
}

// The replacer's text goes in as it is: $ sequences in it are not expanded. An empty replacer
// writes "undefined" for each match.
QString replace(const QString& s, const RegExp& re, const Replacer& replacer) {
    return replaceMatches(s, re, [&](QString& out, const RegExp::Match& m) {
        if (replacer)
            out += replacer(replacerArgs(s, m));
        else
            out += QStringLiteral("undefined");
    });
}

QString replace(const QString& s, const RegExp& re, const Ref<Function>& replacer) {
    return replaceMatches(s, re, [&](QString& out, const RegExp::Match& m) {
        out += replacer ? replacer->call(replacerArgs(s, m)).toString() : QStringLiteral("undefined");
    });
}

// The pattern is plain text and only its first occurrence is replaced. The Match built here has no
// groups, so "$&" works in the replacement but "$1" stays literal. An empty pattern is found at 0
// and puts the replacement in front.
QString replace(const QString& s, const QString& pattern, const QString& replacement) {
    const int at = int(s.indexOf(pattern));
    if (at < 0) return s;
    RegExp::Match m;
    m.spans.emplace_back(at, at + int(pattern.size()));
    QString out = QStringLiteral("");
    out += QStringView(s).left(at);
    expandTemplate(out, replacement, s, m);
    out += QStringView(s).mid(m.end());
    return out;
}

// Without "g" this gives what exec would: groups, "index" and "input", or null for no match. With
// "g" it gives just the matched texts, and an empty Array rather than null when there are none.
Ref<Array> match(const QString& s, const RegExp& re) {
    if (!re.global()) {
        std::optional<RegExp::Match> m = re.matchFrom(s, 0);
        return m ? m->toArray(s) : Ref<Array>();
    }
    Ref<Array> all = make<Array>();
    int pos = 0;
    while (pos <= s.size()) {
        std::optional<RegExp::Match> m = re.matchFrom(s, pos);
        if (!m) break;
        all->push(m->group(s, 0));
        pos = m->end() == m->index() ? RegExp::advance(s, m->end()) : m->end();
    }
    re.resetLastIndex();
    return all;
}

// The search starts at 0 even for a global expression and leaves lastIndex untouched.
int search(const QString& s, const RegExp& re) {
    std::optional<RegExp::Match> m = re.matchFrom(s, 0);
    return m ? m->index() : -1;
}

// A limit of 0 gives no pieces and a negative one means no limit. Pieces past the limit are
// dropped, not joined to the last: "a,b,c" with limit 2 gives "a" and "b".
QStringList split(const QString& s, const QString& separator, int limit) {
    QStringList out;
    if (limit == 0) return out;
    const qsizetype max = limit < 0 ? std::numeric_limits<qsizetype>::max() : limit;
    // One piece per code unit, so a surrogate pair comes apart into its halves; empty text gives
    // an empty list.
    if (separator.isEmpty()) {
        for (qsizetype i = 0; i < s.size() && out.size() < max; ++i) out.append(QString(s[i]));
        return out;
    }
    qsizetype p = 0;
    for (qsizetype q; (q = s.indexOf(separator, p)) >= 0;) {
        out.append(s.mid(p, q - p));
        if (out.size() == max) return out;
        p = q + separator.size();
    }
    // The rest is added even when it is empty: "a," gives "a" and "".
    out.append(s.mid(p));
    return out;
}

// The separator's groups are put between the pieces and count towards the limit: "a1b" split by
// (\d) gives "a", "1", "b".
QStringList split(const QString& s, const RegExp& separator, int limit) {
    QStringList out;
    if (limit == 0) return out;
    const qsizetype max = limit < 0 ? std::numeric_limits<qsizetype>::max() : limit;
    const int size = int(s.size());
    if (size == 0) {
        // Empty text gives no pieces when the separator can match it, else one empty piece.
        if (!separator.matchFrom(s, 0)) out.append(s);
        return out;
    }
    // p is the start of the current piece and q the place of the next search; q runs ahead of p
    // when an empty match at p is passed over. Splitting "ab" by x* passes the one at 0, cuts at
    // 1, and gives "a" and "b".
    int p = 0, q = 0;
    while (q < size) {
        std::optional<RegExp::Match> m = separator.matchFrom(s, q);
        // A match at the very end of the text does not cut, so it adds no empty last piece.
        if (!m || m->index() >= size) break;
        if (m->end() == p) {  // an empty match right where the last piece ended splits nothing
            q = RegExp::advance(s, m->index());
            continue;
        }
        out.append(s.mid(p, m->index() - p));
        if (out.size() == max) return out;
        for (int i = 1; i <= m->groupCount(); ++i) {
            // A group that took no part becomes a null QString, which differs from the "" of a
            // group that matched empty text.
            out.append(m->spans[size_t(i)].first < 0 ? QString() : m->group(s, i).toString());
            if (out.size() == max) return out;
        }
        p = q = m->end();
    }
    out.append(s.mid(p));
    return out;
}

// ---- characters and pieces ---------------------------------------------------------------------

QString charAt(const QString& s, int index) {
    return index >= 0 && index < s.size() ? QString(s[index]) : QString(QLatin1String(""));
}

// The result is a double so that an index out of range can answer NaN. A surrogate half is
// returned as its own code.
double charCodeAt(const QString& s, int index) {
    return index >= 0 && index < s.size() ? double(s[index].unicode()) : kNaN;
}

// A negative start counts from the end and stops at 0: "hello" with -3 and 2 gives "ll".
QString substr(const QString& s, int start, int length) {
    const int size = int(s.size());
    if (start < 0) start = std::max(size + start, 0);
    if (start >= size || length <= 0) return QString(QLatin1String(""));
    return s.mid(start, std::min(length, size - start));
}

// Negative positions count as 0, and the two ends are swapped when out of order: "hello" with 4
// and 1 gives "ell".
QString substring(const QString& s, int start, int end) {
    const int size = int(s.size());
    const int a = std::clamp(start, 0, size), b = std::clamp(end, 0, size);
    return s.mid(std::min(a, b), std::abs(a - b));
}

// Either end may count from the back, and ends out of order give empty text instead of being
// swapped: "hello" with -3 and -1 gives "ll", with 4 and 1 nothing.
QString slice(const QString& s, int start, int end) {
    const int size = int(s.size());
    const int from = start < 0 ? std::max(size + start, 0) : std::min(start, size);
    const int to = end < 0 ? std::max(size + end, 0) : std::min(end, size);
    return s.mid(from, std::max(to - from, 0));
}

// from is clamped before the empty-needle case, so an empty needle is found at most at s.size().
int indexOf(const QString& s, const QString& needle, int from) {
    const int size = int(s.size());
    from = std::clamp(from, 0, size);
    if (needle.isEmpty()) return from;
    return int(s.indexOf(needle, from));
}

// from is the last position where a match may start, lowered to the last place the needle still
// fits. That is negative for a needle longer than the text, which gives -1.
int lastIndexOf(const QString& s, const QString& needle, int from) {
    const int size = int(s.size());
    const int start = std::min(std::clamp(from, 0, size), size - int(needle.size()));
    if (start < 0) return -1;
    if (needle.isEmpty()) return start;
    for (int k = start; k >= 0; --k)
        if (QStringView(s).mid(k, needle.size()) == needle) return k;
    return -1;
}

QString toLowerCase(const QString& s) { return s.toLower(); }
// The length can change, as one sharp s becomes "SS", so positions in the input need not hold in
// the result.
QString toUpperCase(const QString& s) { return s.toUpper(); }

// Keeps the low 16 bits, one code unit; a character above U+FFFF has to be given as its two
// surrogates through the list form.
QString fromCharCode(double code) { return QString(QChar(char16_t(Value::toUint32(code) & 0xFFFF))); }

QString fromCharCode(std::initializer_list<double> codes) {
    QString out = QStringLiteral("");
    out.reserve(qsizetype(codes.size()));
    for (double c : codes) out += QChar(char16_t(Value::toUint32(c) & 0xFFFF));
    return out;
}

// ---- URIs --------------------------------------------------------------------------------------

QString decodeURI(const QString& s) { return decode(s, kReserved); }
QString decodeURIComponent(const QString& s) { return decode(s, QString()); }
// Escapes the delimiters too: "a/b" becomes "a%2Fb" here and stays "a/b" in encodeURI.
QString encodeURIComponent(const QString& s) { return encode(s, QString()); }
QString encodeURI(const QString& s) { return encode(s, kReserved); }

// ---- numbers -----------------------------------------------------------------------------------

double parseInt(const QString& s, int radix) {
    // Reads the longest run of digits after optional space and a sign and ignores what follows:
    // "12px" gives 12. No digits at all gives NaN.
    int i = skipSpace(s);
    const int n = int(s.size());
    double sign = 1;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-') sign = -1;
        ++i;
    }
    // A 0x prefix counts only when the radix is absent (0) or 16. "0x1F" is 31 then, but 0 in
    // radix 10, where reading stops at the x.
    bool hexPrefix = true;
    if (radix != 0) {
        if (radix < 2 || radix > 36) return kNaN;
        hexPrefix = radix == 16;
    } else {
        radix = 10;  // a leading 0 does not make it octal
    }
    if (hexPrefix && i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        i += 2;
        radix = 16;
    }
    const int begin = i;
    while (i < n && digitValue(s[i].unicode()) < radix) ++i;
    // Also catches a bare "0x", whose prefix has been skipped by now.
    if (i == begin) return kNaN;
    if (radix == 10) {
        // Long decimal runs are read correctly rounded rather than digit by digit.
        const QByteArray digits = QStringView(s).mid(begin, i - begin).toLatin1();
        return sign * std::strtod(digits.constData(), nullptr);
    }
    double v = 0;
    for (int k = begin; k < i; ++k) v = v * radix + digitValue(s[k].unicode());
    return sign * v;
}

double parseFloat(const QString& s) {
    // Measures the longest prefix that is a decimal number, then gives strtod only that slice, so
    // forms strtod would accept by itself, such as hex or "nan", never reach it.
    int i = skipSpace(s);
    const int n = int(s.size());
    const int begin = i;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) ++i;
    // The word is case-sensitive and may have text after it. Its presence also ensures that
    // s[begin] exists.
    if (QStringView(s).mid(i).startsWith(QLatin1String("Infinity")))
        return s[begin] == u'-' ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
    int digits = 0;
    while (i < n && isAsciiDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        int j = i + 1, frac = 0;
        while (j < n && isAsciiDigit(s[j])) {
            ++j;
            ++frac;
        }
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." alone is not.
        if (digits + frac > 0) i = j;
        digits += frac;
    }
    if (digits == 0) return kNaN;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'-' || s[j] == u'+')) ++j;
        const int expBegin = j;
        while (j < n && isAsciiDigit(s[j])) ++j;
        if (j > expBegin) i = j;  // "1e" and "1e+" stop before the e
    }
    const QByteArray text = QStringView(s).mid(begin, i - begin).toLatin1();
    return std::strtod(text.constData(), nullptr);
}

QString toString(double n, int radix) {
    if (radix < 2 || radix > 36)
        throw RangeError(QStringLiteral("The radix argument must be between 2 and 36; got %1.").arg(radix),
                         1003);
    // Comes after the radix check, so NaN with a bad radix still throws.
    if (radix == 10 || !std::isfinite(n)) return Value::numberToString(n);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const double a = std::fabs(n);
    const double whole = std::floor(a);
    std::string out = (n < 0 ? "-" : "") + integerDigits(whole, radix);
    double frac = a - whole;
    if (frac > 0) {
        // Powers of two are written out exactly; other radices to about the precision a double
        // carries, without trailing zeros.
        const bool exact = (radix & (radix - 1)) == 0;
        // A double has at most 1074 binary places, so 1100 lets frac reach 0 first for powers of
        // two. Other radices stop after enough digits for 52 bits plus one: 34 for radix 3, 12 for
        // radix 36.
        const int maxDigits = exact ? 1100 : int(std::ceil(52 / std::log2(double(radix)))) + 1;
        std::string fraction;
        for (int k = 0; k < maxDigits && frac > 0; ++k) {
            // Each step moves one digit in front of the point and takes it off: 0.625 in radix 2
            // gives 1, 0, 1. When the digit limit ends the loop, the rest is cut off, not rounded.
            frac *= radix;
            const double d = std::floor(frac);
            fraction += kDigits[int(d)];
            frac -= d;
        }
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        // The digits may all have been zeros, as for 1e-30 in radix 3; no point is written then.
        if (!fraction.empty()) out += "." + fraction;
    }
    return QString::fromLatin1(out.c_str());
}

QString toFixed(double n, int digits) {
    if (digits < 0 || digits > 20)
        throw RangeError(
            QStringLiteral("The precision argument must be between 0 and 20; got %1.").arg(digits), 1002);
    if (std::isnan(n)) return QStringLiteral("NaN");
    // Infinities leave here too. The bound also limits the text below to 21 digits, a point and
    // 1100 places, which fits the buffer.
    if (std::fabs(n) >= 1e21) return Value::numberToString(n);
    // The exact decimal value of the double (glibc prints every digit), then rounded half up.
    static thread_local char buffer[1200];
    // 1100 places are more than any double needs, so printf itself rounds nothing: 1.005 prints as
    // 1.00499..., and two digits give "1.00".
    std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(n));
    const std::string exact(buffer);
    const size_t dot = exact.find('.');
    // The point is left out so that a carry can run from the decimals straight into the whole
    // part.
    std::string kept = exact.substr(0, dot) + exact.substr(dot + 1, size_t(digits));
    if (exact[dot + 1 + size_t(digits)] >= '5') {
        // Adds one to the last kept digit, turning trailing nines into zeros. 9.99 with one digit
        // has kept "99", which becomes "00", gains a leading 1 and ends as "10.0".
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    // Counted from the end, so the place is right even when the carry has added a digit in front.
    if (digits > 0) kept.insert(kept.size() - size_t(digits), ".");
    // The sign comes from n and not from the rounded digits: -0.001 with two digits gives "-0.00".
    return QString::fromLatin1(((n < 0 ? "-" : "") + kept).c_str());
}

}  // namespace rt::Str
