#include "Tolvar/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tolvar/UnicodeLaCorrector.h"
#include "runtime/core/Value.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/lang/RegExp.h"
#include "runtime/lang/Str.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"

namespace {

// Joining types.
constexpr int kNonJoining = 0;
constexpr int kTransparent = 4;

// Controls that take no room. They do their work in shaping and ordering and are not written
// out: the non-joiner parts two letters, the joiner joins them, the marks give a direction.
constexpr char16_t kZeroWidthNonJoiner = 0x200C, kZeroWidthJoiner = 0x200D;
constexpr char16_t kLeftToRightMark = 0x200E, kRightToLeftMark = 0x200F, kArabicLetterMark = 0x061C;

constexpr bool isZeroWidthControl(char16_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == kArabicLetterMark || c == 0xFEFF;
}

// ASCII, Arabic-Indic and Persian digits.
constexpr bool isDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

// Characters that hold a number together when they stand alone between two digits: dates
// (1403/05/20), times (10:30), decimals, thousands (25,000) and numbers such as 1402-117.
// Characters from here on that the left-to-right test calls right to left are strongly so; below
// it they are punctuation that only the text around them gives a direction.
constexpr char16_t kFirstRightToLeftCode = 0x0589;

constexpr bool isNumberSeparator(char16_t c) {
    return c == u'/' || c == u':' || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == 0x066B ||
           c == 0x066C;
}

// A letter's entry is seven characters: isolated, filler, final, filler, medial, filler, initial.
// Nothing reads the fillers; they are kept as the table has always held them.
enum class Filler { Dual, Right, Spaces };

struct LetterForms {
    char16_t key, isolated, final, medial, initial;
    Filler filler;
};

// Assignments 1 to 45, in order. Where a form departs from the presentation-form blocks it is on
// purpose: heh is isolated as itself, yeh with hamza above as the bare hamza, Arabic kaf borrows
// keheh's forms, alef maksura and Arabic yeh borrow Farsi yeh's (with Arabic yeh's medial form),
// and the Kurdish letters borrow a base letter's forms and are isolated as themselves.
constexpr LetterForms kLetters[] = {
    {0x067E, 0xFB56, 0xFB57, 0xFB59, 0xFB58, Filler::Dual},
    {0x0636, 0xFEBD, 0xFEBE, 0xFEC0, 0xFEBF, Filler::Dual},
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBC, 0xFEBB, Filler::Dual},
    {0x062B, 0xFE99, 0xFE9A, 0xFE9C, 0xFE9B, Filler::Dual},
    {0x0642, 0xFED5, 0xFED6, 0xFED8, 0xFED7, Filler::Dual},
    {0x0641, 0xFED1, 0xFED2, 0xFED4, 0xFED3, Filler::Dual},
    {0x063A, 0xFECD, 0xFECE, 0xFED0, 0xFECF, Filler::Dual},
    {0x0639, 0xFEC9, 0xFECA, 0xFECC, 0xFECB, Filler::Dual},
    {0x0647, 0x0647, 0xFEEA, 0xFEEC, 0xFEEB, Filler::Dual},
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA8, 0xFEA7, Filler::Dual},
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA4, 0xFEA3, Filler::Dual},
    {0x062C, 0xFE9D, 0xFE9E, 0xFEA0, 0xFE9F, Filler::Dual},
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7D, 0xFB7C, Filler::Dual},
    {0x0698, 0xFB8A, 0xFB8B, 0xFB8B, 0xFB8A, Filler::Right},
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB8, 0xFEB7, Filler::Dual},
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB4, 0xFEB3, Filler::Dual},
    {0x06CC, 0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE, Filler::Dual},
    {0x0649, 0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE, Filler::Dual},
    {0x064A, 0xFBFC, 0xFBFD, 0xFEF4, 0xFBFE, Filler::Dual},
    {0x06CE, 0x06CE, 0xFBFD, 0xFEF4, 0xFBFE, Filler::Dual},
    {0x0628, 0xFE8F, 0xFE90, 0xFE92, 0xFE91, Filler::Dual},
    {0x0644, 0xFEDD, 0xFEDE, 0xFEE0, 0xFEDF, Filler::Dual},
    {0x06B5, 0x06B5, 0xFEDE, 0xFEE0, 0xFEDF, Filler::Dual},
    {0x0627, 0xFE8D, 0xFE8E, 0xFE8E, 0xFE8D, Filler::Right},
    {0x062A, 0xFE95, 0xFE96, 0xFE98, 0xFE97, Filler::Dual},
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE8, 0xFEE7, Filler::Dual},
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE4, 0xFEE3, Filler::Dual},
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC8, 0xFEC7, Filler::Dual},
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC4, 0xFEC3, Filler::Dual},
    {0x0632, 0xFEAF, 0xFEB0, 0xFEB0, 0xFEAF, Filler::Right},
    {0x0631, 0xFEAD, 0xFEAE, 0xFEAE, 0xFEAD, Filler::Right},
    {0x0695, 0x0695, 0xFEAE, 0xFEAE, 0xFEAD, Filler::Right},
    {0x0630, 0xFEAB, 0xFEAC, 0xFEAC, 0xFEAB, Filler::Right},
    {0x062F, 0xFEA9, 0xFEAA, 0xFEAA, 0xFEA9, Filler::Right},
    {0x0626, 0x0621, 0xFE8A, 0xFE8C, 0xFE8B, Filler::Dual},
    {0x0648, 0xFEED, 0xFEEE, 0xFEEE, 0xFEED, Filler::Right},
    {0x06C6, 0x06C6, 0xFEEE, 0xFEEE, 0x06C6, Filler::Right},
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB91, 0xFB90, Filler::Dual},
    {0x0643, 0xFB8E, 0xFB8F, 0xFB91, 0xFB90, Filler::Dual},
    {0x06AF, 0xFB92, 0xFB93, 0xFB95, 0xFB94, Filler::Dual},
    {0x0622, 0xFE81, 0xFE82, 0xFE82, 0xFE81, Filler::Right},
    {0x0623, 0xFE83, 0xFE84, 0xFE84, 0xFE83, Filler::Right},
    {0x0625, 0xFE87, 0xFE88, 0xFE88, 0xFE87, Filler::Right},
    {0x0624, 0xFE85, 0xFE86, 0xFE86, 0xFE85, Filler::Right},
    // Right-joining, so its initial slot (heh's initial form) is never used.
    {0x06C0, 0xFBA4, 0xFBA5, 0xFBA5, 0xFEEB, Filler::Spaces},
};

// Teh marbuta (assignment 63) joins on both sides and takes heh's medial and initial forms.
constexpr LetterForms kTehMarbuta = {0x0629, 0xFE93, 0xFE94, 0xFEEC, 0xFEEB, Filler::Dual};

QString letterValue(const LetterForms& f) {
    char16_t a = u' ', b = u'\uFE98';
    if (f.filler == Filler::Right) b = u'\uFE97';
    if (f.filler == Filler::Spaces) b = u' ';
    const char16_t v[7] = {f.isolated, a, f.final, b, f.medial, b, f.initial};
    return QString(reinterpret_cast<const QChar*>(v), 7);
}

QString chars(std::initializer_list<char16_t> cs) {
    QString s;
    s.reserve(int(cs.size()));
    for (char16_t c : cs) s.append(QChar(c));
    return s;
}

// The code unit at i of a value, or -1 past its end (where the original read an empty string).
int unitAt(const QString& v, int i) { return i < v.size() ? v[i].unicode() : -1; }

}  // namespace

// ---- class-wide settings -----------------------------------------------------------------------

bool Unicode::smartTextAlign = false;
bool Unicode::lastRtlStatus = true;
QStringList Unicode::splitters = {QStringLiteral(","), QStringLiteral("."), QStringLiteral(" "),
                                  QStringLiteral("-"), QStringLiteral(")"), QStringLiteral(":")};
QString Unicode::adad = QStringLiteral(u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"
                                       u"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9"
                                       u"\uFFFD\u066A");
QString Unicode::estesna = QStringLiteral(u"-[]\u00BB\u00AB)(\"/\\:");
QString Unicode::forceToEnglish;
QString Unicode::floatingChars = QStringLiteral(u"-/\\+=. ");
QString Unicode::notSureChars = QStringLiteral("0123456789");

// ---- forms table -------------------------------------------------------------------------------

Unicode::FormsTable::FormsTable() : slot_(0x10000, 0) {}

void Unicode::FormsTable::assign(char16_t key, QString value) {
    // The form at a position is the value's character there, or its last one when the value is
    // shorter: one- and two-character values give the same character in every position.
    static constexpr int kPosition[4] = {0, 2, 6, 4};  // isolated, final, initial, medial
    std::array<char16_t, 4> forms;
    for (int f = 0; f < 4; ++f) forms[f] = value[std::min(int(value.size()) - 1, kPosition[f])].unicode();
    if (uint8_t s = slot_[key]) {
        values_[s - 1] = std::move(value);
        forms_[s - 1] = forms;
        return;
    }
    values_.push_back(std::move(value));
    forms_.push_back(forms);
    slot_[key] = uint8_t(values_.size());
}

const QString* Unicode::FormsTable::find(char16_t key) const {
    uint8_t s = slot_[key];
    return s ? &values_[s - 1] : nullptr;
}

Unicode::Unicode(bool mapDigits)
    : mapDigits_(mapDigits), helperObject(0x10000, -1), typeHirostic(0x10000, -1), neutral_(0x10000, -1) {
    for (const LetterForms& f : kLetters) listChr.assign(f.key, letterValue(f));

    listChr.assign(0x061F, chars({0x061F}));
    listChr.assign(0x0640, QString(6, QChar(0x0640)));  // tatweel: dual-joining, itself everywhere
    // Guillemets, square brackets and parentheses are drawn mirrored.
    listChr.assign(0x00AB, chars({0x00BB}));
    listChr.assign(0x00BB, chars({0x00AB}));
    listChr.assign(u'[', QStringLiteral("]"));
    listChr.assign(u']', QStringLiteral("["));
    listChr.assign(u'(', QStringLiteral(")"));
    listChr.assign(u')', QStringLiteral("("));
    listChr.assign(0x066A, QStringLiteral("%"));
    // Harakat are transparent; the dammatan is drawn with the embedded font's private glyph.
    listChr.assign(0x064B, chars({0x064B, 0x064B}));
    listChr.assign(0x064C, chars({0xE824, 0xE824}));
    listChr.assign(0x064D, chars({0x064D, 0x064D}));
    listChr.assign(0x064E, chars({0x064E, 0x064E}));
    listChr.assign(0x0652, chars({0x0652, 0x0652}));
    listChr.assign(0x064F, chars({0x064F, 0x064F}));
    listChr.assign(0x0650, chars({0x0650, 0x0650}));
    listChr.assign(0x0651, chars({0x0651, 0x0651}));
    listChr.assign(kTehMarbuta.key, letterValue(kTehMarbuta));
    listChr.assign(u',', QStringLiteral(","));

    listChr.assign(u',', chars({0x060C}));  // the Arabic comma wins over the plain one above
}

// ---- classification ----------------------------------------------------------------------------

void Unicode::rememberDirection(QChar ch, bool result, bool noRemember) const {
    if (!noRemember && !notSureChars.contains(ch)) lastRtlStatus = result;
}

uint Unicode::floatingRunEnd(const char16_t* text, uint from, uint length) {
    if (floatingText_ == text && from >= floatingFrom_ && from <= floatingEnd_) return floatingEnd_;
    uint end = from;
    while (end < length && floatingChars.contains(QChar(text[end]))) ++end;
    floatingText_ = text;
    floatingFrom_ = from;
    floatingEnd_ = end;
    return end;
}

bool Unicode::leftToRight(char16_t key) {
    if (helperObject[key] >= 0) return helperObject[key] == 1;
    const QChar ch(key);
    const bool result = forceToEnglish.contains(ch)
                        || (!listChr.find(key) && key < 1417 && !estesna.contains(ch))
                        || adad.contains(ch);
    helperObject[key] = result ? 1 : 0;
    return result;
}

bool Unicode::isEnglish(QChar ch, const char16_t* text, uint index, uint length, bool noRemember) {
    if (smartTextAlign && text) {
        if (floatingChars.contains(ch)) {
            // A floating character takes the direction of the first character after it that does
            // not float; at the end of the text, the direction last seen.
            uint next = floatingRunEnd(text, index + 1, length);
            bool result = next < length ? isEnglish(QChar(text[next]), text, next, length, true)
                                        : lastRtlStatus;
            if (!noRemember) lastRtlStatus = result;
            return result;
        }
        if (noRemember && notSureChars.contains(ch)) return lastRtlStatus;
    }
    const bool result = leftToRight(ch.unicode());
    rememberDirection(ch, result, noRemember);
    return result;
}

int Unicode::findeType(QChar ch) {
    const char16_t key = ch.unicode();
    if (typeHirostic[key] >= 0) return typeHirostic[key];

    int type;
    const QString* v = listChr.find(key);
    if (key == kZeroWidthJoiner) type = 3;  // joins both neighbours, as a dual-joining letter would
    else if (isZeroWidthControl(key)) type = key == kZeroWidthNonJoiner ? kNonJoining : kTransparent;
    else if (!v) type = kNonJoining;
    else if (v->size() == 6 && unitAt(*v, 2) == unitAt(*v, 1)) type = 3;
    else if (v->size() == 1) type = kNonJoining;
    else if (v->size() == 2) type = kTransparent;
    else if (unitAt(*v, 4) == unitAt(*v, 2)) type = 1;
    else if (unitAt(*v, 4) == unitAt(*v, 6)) type = 2;
    else type = unitAt(*v, 0) == unitAt(*v, 4) ? kNonJoining : 3;

    typeHirostic[key] = int8_t(type);
    return type;
}

// ---- shaping -----------------------------------------------------------------------------------

namespace {

// farsiCorrection in one pass; out has room for n units. Answers the new length.
int normalise(const char16_t* in, qsizetype n, char16_t* out) {
    int m = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = in[i];
        switch (c) {
        case 0x0627:  // alef followed by madda above is alef with madda
            if (i + 1 < n && in[i + 1] == 0x0653) {
                c = 0x0622;
                ++i;
            }
            break;
        case 0x06CC: c = 0x064A; break;
        case 0x00AC: c = u' '; break;
        default: break;
        }
        out[m++] = c;
    }
    return m;
}

}  // namespace

char16_t Unicode::runParenthesis(const char16_t* s, int i, int n, bool smart) {
    // A parenthesis inside a left-to-right run keeps its glyph; one that opens or closes
    // right-to-left text is mirrored. With smart alignment the neighbours' tests count as asked
    // (they move lastRtlStatus).
    auto ltr = [&](char16_t c) { return smart ? isEnglish(QChar(c)) : leftToRight(c); };
    const char16_t c = s[i];
    const int p = i > 0 ? s[i - 1] : -1;
    const int q = i + 1 < n ? s[i + 1] : -1;
    const int pE = (p < 0 || p == u' ') ? 0 : (ltr(char16_t(p)) ? 1 : -1);
    const bool qE = q >= 0 && q != u' ' && ltr(char16_t(q));
    if (pE != 1 && !qE) return c == u'(' ? u')' : u'(';
    return c;
}

bool Unicode::lastDirectionOf(const char16_t* s, int n) {
    // The tests of one position, in the order they were asked: the character, then for a
    // left-to-right parenthesis the character before it and the one after it (each when there
    // is one and it is not a space). Read backwards, the first answer that counts is the last.
    auto counts = [&](int j) {
        return j >= 0 && j < n && s[j] != u' ' && !notSureChars.contains(QChar(s[j]));
    };
    for (int i = n - 1; i >= 0; --i) {
        const char16_t c = s[i];
        if (isZeroWidthControl(c)) continue;  // never asked
        if ((c == u'(' || c == u')') && leftToRight(c)) {
            if (counts(i + 1)) return leftToRight(s[i + 1]);
            if (counts(i - 1)) return leftToRight(s[i - 1]);
        }
        if (!notSureChars.contains(QChar(c))) return leftToRight(c);
    }
    return true;
}

void Unicode::classify(const char16_t* s, int n, bool smart, bool inRightToLeft) {
    // The tests are asked in text order, as the rules ask them: with smart alignment each answer
    // moves lastRtlStatus. A parenthesis of a left-to-right run gets its glyph here.
    dirs_.resize(size_t(n));
    glyphs_.resize(size_t(n));
    bool anyRightToLeft = false;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i];
        glyphs_[size_t(i)] = c;
        if (isZeroWidthControl(c)) {
            dirs_[size_t(i)] = c == kRightToLeftMark || c == kArabicLetterMark ? Dir::MarkRtl
                               : c == kLeftToRightMark                       ? Dir::MarkLtr
                                                                             : Dir::Control;
            continue;
        }
        const bool ltr = smart ? isEnglish(QChar(c), s, uint(i), uint(n), false)
                               : (helperObject[c] >= 0 ? helperObject[c] == 1 : leftToRight(c));
        if (!ltr && c < kFirstRightToLeftCode) {
            // Low punctuation the test calls right to left (dash, brackets, quotes, comma) is
            // right to left beside Persian only: inside a Latin word or number it keeps its
            // place, as in "Test-XJ" or "f(x)".
            dirs_[size_t(i)] = Dir::Neutral;
            continue;
        }
        if (!ltr) {
            dirs_[size_t(i)] = Dir::Rtl;
            anyRightToLeft = true;
            continue;
        }
        if (c == u'(' || c == u')') glyphs_[size_t(i)] = runParenthesis(s, i, n, smart);
        else if (mapDigits_ && c >= 0x0660 && c <= 0x0669) glyphs_[size_t(i)] = char16_t(c + (0x06F0 - 0x0660));
        dirs_[size_t(i)] = isNeutral(c) ? Dir::Neutral : Dir::Ltr;
    }
    // A lone separator between two digits belongs to the number, whatever its own direction.
    for (int i = 1; i + 1 < n; ++i)
        if (isNumberSeparator(s[i]) && isDigit(s[i - 1]) && isDigit(s[i + 1])) {
            dirs_[size_t(i)] = Dir::Ltr;
            glyphs_[size_t(i)] = s[i];
        }
    if (anyRightToLeft || inRightToLeft) resolveNeutrals(s, n);
    for (int i = 0; i < n; ++i)
        if (dirs_[size_t(i)] == Dir::Neutral) dirs_[size_t(i)] = Dir::Ltr;
}

bool Unicode::isNeutral(char16_t c) {
    if (neutral_[c] >= 0) return neutral_[c] == 1;
    bool result;
    if (c == u'(' || c == u')' || isDigit(c) || forceToEnglish.contains(QChar(c))) result = false;
    else if (c < 0x80) result = !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'));
    else result = (c == 0x00A0 || !QChar(c).isLetterOrNumber()) && !adad.contains(QChar(c));
    neutral_[c] = result ? 1 : 0;
    return result;
}

void Unicode::resolveNeutrals(const char16_t* s, int n) {
    // The line reads right to left. A run of punctuation and spaces takes the direction of the
    // text on both its sides when they agree, and right to left otherwise: a Latin word or a
    // number inside a Persian line has one space on each side and its punctuation where it was
    // typed, and only what stands between two pieces of Latin stays in their run. The start and
    // the end of the text count as right to left. A number lends the direction of the text that
    // leads into it: left to right only after Latin.
    numberAfterLatin_.resize(size_t(n));
    bool latin = false;
    for (int j = 0; j < n; ++j) {
        numberAfterLatin_[size_t(j)] = latin;
        const Dir d = dirs_[size_t(j)];
        if (d == Dir::Rtl || d == Dir::MarkRtl) latin = false;
        else if ((d == Dir::Ltr && !isDigit(s[j]) && !isNumberSeparator(s[j])) || d == Dir::MarkLtr) latin = true;
    }
    auto rightToLeftAt = [&](int j) {
        if (j < 0 || j >= n) return true;
        const Dir d = dirs_[size_t(j)];
        if (d == Dir::Rtl || d == Dir::MarkRtl) return true;
        if (d == Dir::Ltr && isDigit(s[j])) return !numberAfterLatin_[size_t(j)];
        return false;
    };
    int i = 0;
    while (i < n) {
        if (dirs_[size_t(i)] != Dir::Neutral) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && (dirs_[size_t(end)] == Dir::Neutral || dirs_[size_t(end)] == Dir::Control)) ++end;
        int before = i - 1;
        while (before >= 0 && dirs_[size_t(before)] == Dir::Control) --before;
        if (rightToLeftAt(before) || rightToLeftAt(end))
            for (int k = i; k < end; ++k)
                if (dirs_[size_t(k)] == Dir::Neutral) dirs_[size_t(k)] = Dir::Rtl;
        i = end;
    }
}

QString Unicode::toUnicode(const QString& text, int edges) { return shape(text, edges, false); }

QString Unicode::shape(const QString& text, int edges, bool inRightToLeft) {
    if (text.isEmpty()) return QStringLiteral("");
    lastRtlStatus = true;

    normalised_.resize(size_t(text.size()));
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    const int n = normalise(in, text.size(), normalised_.data());
    if (n == 0) return QStringLiteral("");
    const char16_t* s = normalised_.data();
    const bool smart = smartTextAlign;
    floatingText_ = nullptr;
    classify(s, n, smart, inRightToLeft);
    floatingText_ = nullptr;

    // The visual string is written from its right end leftwards as the logical text is read, so
    // the pieces come out back to front. A left-to-right run is written the same way and turned
    // round when it ends, so it keeps its own order as a block.
    QString out(n, Qt::Uninitialized);
    char16_t* v = reinterpret_cast<char16_t*>(out.data());
    int pos = n;
    int runEnd = -1;  // where the pending left-to-right run ends; -1 when there is none
    auto closeRun = [&] {
        if (runEnd < 0) return;
        if (runEnd - pos == 1) v[pos] = listChr.single(v[pos]);
        else std::reverse(v + pos, v + runEnd);
        runEnd = -1;
    };

    // Joining looks past transparent characters (harakat) on both sides: `before` is the type of
    // the nearest one behind, `ahead` the index of the nearest one in front, kept until passed.
    int before = kNonJoining;
    int ahead = 0, aheadType = kNonJoining;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i];
        const int t = joiningType(c);
        const Dir dir = dirs_[size_t(i)];
        if (dir == Dir::Ltr) {
            if (runEnd < 0) runEnd = pos;
            v[--pos] = glyphs_[size_t(i)];
        } else if (dir == Dir::Rtl) {
            closeRun();
            if (ahead <= i) {
                ahead = i + 1;
                while (ahead < n && joiningType(s[ahead]) == kTransparent) ++ahead;
                aheadType = ahead < n ? joiningType(s[ahead]) : kNonJoining;
            }
            const int prev = (i == 0 && (edges == 1 || edges == 3)) ? 3 : before;
            const int next = (i == n - 1 && (edges == 2 || edges == 3)) ? 3 : aheadType;
            int form;
            if (t == kTransparent) {
                form = (prev & 1) | (next & 2);
            } else {
                form = 0;
                if ((prev & 2) && (t & 1)) form |= 1;  // the character before joins forward
                if ((next & 1) && (t & 2)) form |= 2;  // the character after joins backward
            }
            v[--pos] = listChr.form(c, form);
        }
        if (t != kTransparent) before = t;
    }
    closeRun();
    if (!smart) lastRtlStatus = lastDirectionOf(s, n);

    // Zero-width controls wrote nothing: the visual string starts at pos.
    const int written = n - pos;
    if (pos > 0) std::memmove(v, v + pos, size_t(written) * sizeof(char16_t));
    out.truncate(UnicodeLaCorrector::laCorrection(v, written));
    return out;
}

// ---- normalisations ----------------------------------------------------------------------------

QString Unicode::farsiCorrection(const QString& text) const {
    if (text.isEmpty()) return text;
    QString s(text.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    s.truncate(normalise(in, text.size(), reinterpret_cast<char16_t*>(s.data())));
    return s;
}

QString Unicode::numCorrection(const QString& text) const {
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
    }
    return s;
}

QString Unicode::NumberChange(const QString& text, const QString&) const {
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') c = QChar(0x06F0 + (u - u'0'));
        else if (u >= 0x0660 && u <= 0x0669) c = QChar(0x06F0 + (u - 0x0660));
    }
    return s;
}

QList<int> Unicode::getChars(const QString& text, const QString& ch) const {
    QList<int> found;
    qsizetype p = 0;
    while (found.size() < 101) {
        p = text.indexOf(ch, p + 1);
        if (p < 0) break;
        found.append(int(p));
    }
    return found;
}

// ---- line layout -------------------------------------------------------------------------------

QString Unicode::entersCorrection(const QString& text) const {
    QString s = text;
    s.replace(QChar(u'\r'), QChar(u'\n'));
    s.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return s;
}

QString Unicode::HTMLUnicode(const QString& html) {
    const QString h = htmlCorrect(html, -1, false, 20);
    const rt::RegExp tag(QStringLiteral("<[^>]*>"), QStringLiteral("gi"));

    // pieces holds shaped stretches and finished elements in logical order; an element's pieces
    // are folded into one, reversed, when its closing tag comes.
    // In Persian HTML, punctuation alone between two elements goes with the Persian text.
    const bool rightToLeft = std::any_of(h.cbegin(), h.cend(), [](QChar c) { return c.unicode() >= 0x0590; });
    // The text between tags is shaped as the characters it stands for: an entity such as "&lt;"
    // is one character to the shaper, and written back as an entity, so that it is not turned
    // round into something the field cannot read.
    const auto shapeText = [&](const QString& text) {
        return rt::HtmlText::escape(shape(rt::HtmlText::unescape(text), 0, rightToLeft));
    };
    QStringList pieces;
    QStringList openTags;
    int from = 0;
    while (const auto m = tag.matchFrom(h, from)) {
        pieces.append(shapeText(h.mid(from, m->index() - from)));
        const QString t = h.mid(m->index(), m->end() - m->index());
        if (!t.startsWith(QStringLiteral("</"))) {
            openTags.append(t);
        } else {
            if (openTags.isEmpty()) return h;
            QString inner;
            while (pieces.size() > openTags.size()) inner += pieces.takeLast();
            const QString open = openTags.takeLast();
            pieces.last() = open + inner + t + pieces.last();
        }
        from = m->end();
    }
    pieces.append(shapeText(h.mid(from)));

    QString out;
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) out += *it;
    return out;
}

uint Unicode::randGen(uint index, uint range) const {
    if (range == 0) return 0;
    return uint(std::fmod(std::floor(double(index) * (double(range) * 0.9)), double(range)));
}

QString Unicode::insertSpaceInXML(const QString& xml, int count, bool) const {
    const uint n = uint(std::max(0, count));
    const qsizetype a = xml.indexOf(QStringLiteral(">("));
    const qsizetype b = xml.lastIndexOf(QStringLiteral(")<"));
    if (a < 0 || b < a + 2) return xml;  // no text run: nothing to spread spaces over

    QStringList words = xml.mid(a + 2, b - a - 2).split(QChar(u' '));
    if (words.size() < 2) return xml;
    const uint last = uint(words.size() - 1);
    for (uint k = 0; k < n; ++k) words[qsizetype(randGen(k, last))] += QChar(u' ');
    return xml.left(a + 2) + words.join(QChar(u' ')) + xml.mid(b);
}

QString Unicode::htmlCorrect(const QString& html, int color, bool keepParagraphs, double size) {
    auto sizeTag = [](double n) {
        return QStringLiteral("<FONT SIZE=\"") + rt::Value::numberToString(n) + QStringLiteral("\">");
    };
    QString open, close;
    if (color != -1) {
        open = QStringLiteral("<FONT COLOR=\"#") + rt::Str::toString(color, 16) + QStringLiteral("\">");
        close = QStringLiteral("</FONT>");
    }
    auto replaceAll = [](const QString& s, const char* pattern, const QString& with) {
        return rt::Str::replace(s, rt::RegExp(QString::fromLatin1(pattern), QStringLiteral("gi")), with);
    };
    const QString font = QStringLiteral("</FONT>");

    QString s = html;
    s = replaceAll(s, "<\\/?div[^>]*>", QString());
    s = replaceAll(s, "<\\/?br[^>]*>", QStringLiteral("\n"));
    s.replace(QStringLiteral("<a"), open + QStringLiteral("<A"));
    s = replaceAll(s, "<\\/a[^>]*>", QStringLiteral("</A>") + close);
    if (keepParagraphs) s = replaceAll(s, "<\\/p[^>]*>", QStringLiteral("\n"));
    else s = replaceAll(s, "<\\/?p[^>]*>", QString());
    s = replaceAll(s, "<strong>", sizeTag(size + 5));
    s = replaceAll(s, "<\\/strong>", font);
    s = replaceAll(s, "<span style=\"color:#", QStringLiteral("<FONT COLOR=\"#"));
    s = replaceAll(s, ";\">", QStringLiteral("\">"));
    s = replaceAll(s, "<\\/span>", font);
    s = replaceAll(s, "<span style=\"font-size:xx-small\">", sizeTag(std::max(1.0, size - 10)));
    s = replaceAll(s, "<span style=\"font-size:x-small\">", sizeTag(std::max(1.0, size - 5)));
    s = replaceAll(s, "<span style=\"font-size:small\">", sizeTag(std::max(1.0, size - 2)));
    s = replaceAll(s, "<span style=\"font-size:large\">", sizeTag(size + 2));
    s = replaceAll(s, "<span style=\"font-size:x-large\">", sizeTag(size + 5));
    s = replaceAll(s, "<span style=\"font-size:xx-large\">", sizeTag(size + 10));
    s = replaceAll(s, "<span[^>]*>", QStringLiteral("<FONT>"));
    return s;
}

// ---- helpers of the older single-call layout ---------------------------------------------------

int Unicode::getLastSplit(const QString& text) const {
    int last = 0;
    bool inTag = false;
    for (qsizetype i = 0; i < text.size() - 2; ++i) {
        const QChar c = text[i];
        if (c == u'<') inTag = true;
        if (inTag) {
            if (c == u'>') inTag = false;
            continue;
        }
        if (splitters.contains(QString(c))) last = int(i);
    }
    return last;
}

QStringList Unicode::htmlSplit(const QString& text, int index) const {
    using rt::Str::indexOf;
    using rt::Str::lastIndexOf;
    using rt::Str::substring;
    QString head = substring(text, 0, index);
    QString tail = substring(text, index);
    if (!tail.contains(u'>')) return {head, tail};

    auto moveHeadTagToTail = [&] {
        const int k = lastIndexOf(head, QStringLiteral("<"));
        tail = substring(head, k) + tail;
        head = substring(head, 0, k);
    };
    const int firstOpen = indexOf(tail, QStringLiteral("<"));
    const int firstClose = indexOf(tail, QStringLiteral(">"));
    if (firstOpen < 0) {
        moveHeadTagToTail();  // the cut lies inside the last tag
    } else if (firstOpen < firstClose) {
        // The head ends inside an element: when it is a FONT element, close it in the head and
        // open it again in the tail.
        if (firstOpen == indexOf(tail, QStringLiteral("</FONT"))) {
            tail = substring(head, lastIndexOf(head, QStringLiteral("<")), lastIndexOf(head, QStringLiteral(">")) + 1) + tail;
            head += QStringLiteral("</FONT>");
        }
    } else {
        // The cut lies inside a tag.
        if (lastIndexOf(head, QStringLiteral("<")) == lastIndexOf(head, QStringLiteral("</"))
            || firstClose == indexOf(tail, QStringLiteral("T>")) + 1) {
            head = substring(head, 0, lastIndexOf(head, QStringLiteral("<"))) + QStringLiteral("</FONT>");
            tail = substring(tail, firstClose + 1);
        } else {
            moveHeadTagToTail();
        }
    }
    return {head, tail};
}

namespace {

QString porpAttribute(Unicode::Porp which) {
    switch (which) {
    case Unicode::Porp::Color: return QStringLiteral("COLOR=\"");
    case Unicode::Porp::Size: return QStringLiteral("SIZE=\"");
    case Unicode::Porp::Align: return QStringLiteral("ALIGN=\"");
    case Unicode::Porp::Leading: return QStringLiteral("LEADING=\"");
    }
    return {};
}

// Upper case character by character, so that positions in the result are positions in the text.
QString upperKeepingPositions(const QString& s) {
    QString u = s;
    for (QChar& c : u) c = c.toUpper();
    return u;
}

}  // namespace

QString Unicode::getPorp(const QString& html, Porp which) const {
    const QString up = upperKeepingPositions(html);
    const QString attribute = porpAttribute(which);
    const qsizetype p = up.indexOf(attribute);
    if (p < 0) return {};
    const qsizetype start = p + attribute.size();
    const qsizetype end = up.indexOf(u'"', start);
    return up.mid(start, end < 0 ? -1 : end - start);
}

QString Unicode::setPorp(const QString& html, const QString& value, Porp which) const {
    const QString up = upperKeepingPositions(html);
    const QString attribute = porpAttribute(which);
    QString out;
    qsizetype from = 0;
    for (qsizetype p = up.indexOf(attribute); p >= 0; p = up.indexOf(attribute, from)) {
        const qsizetype start = p + attribute.size();
        const qsizetype end = up.indexOf(u'"', start);
        out += html.mid(from, start - from) + value;
        from = end < 0 ? html.size() : end;
    }
    return out + html.mid(from);
}

QString Unicode::TagName(const QString& tag) const {
    QString t = tag;
    t.remove(QStringLiteral("</"));
    const int space = rt::Str::indexOf(t, QStringLiteral(" "));
    return rt::Str::substring(t, 0, space >= 0 ? space : rt::Str::indexOf(t, QStringLiteral(">")));
}

std::optional<QString> Unicode::putJUnicode(const QString& text, int seed) {
    if (text.isEmpty()) return std::nullopt;
    constexpr QChar kTatweel(0x0640);
    auto joins = [this](QChar c) {
        const int t = findeType(c);
        return t == 1 || t == 3;
    };

    QList<qsizetype> candidates;
    bool inTag = false;
    qsizetype start = seed % text.size();
    if (start < 0) start += text.size();
    for (qsizetype p = start; p + 1 < text.size(); ++p) {
        const QChar c = text[p];
        if (c == u'<') inTag = true;
        if (inTag) {
            if (c == u'>') inTag = false;
            continue;
        }
        const QChar next = text[p + 1];
        if (next != kTatweel && next != u'<' && joins(c) && joins(next)) candidates.append(p + 1);
    }
    if (candidates.isEmpty()) return std::nullopt;
    const qsizetype at = candidates[qsizetype(std::floor(rt::Math::random() * double(candidates.size())))];
    return QString(text).insert(at, kTatweel);
}

// ---- older single-call layout --------------------------------------------------------------------

void Unicode::UnicodeSet(rt::TextField& field, const QString& text, bool justify, bool autoSize) {
    if (text.isEmpty()) {
        field.setText(QString());
        return;
    }
    field.setText(QStringLiteral("s"));
    const QString align = getPorp(field.htmlText(), Porp::Align);
    if (autoSize) field.setAutoSize(rt::TextFieldAutoSize::CENTER);
    field.setMultiline(true);
    field.setText(text.left(1));
    const double lineHeight = field.textHeight();

    const QString open = QStringLiteral("<P ALIGN=\"CENTER\">");
    const QString close = QStringLiteral("</P>");
    QString result;
    QString rest = text;
    int m = 0;
    while (m <= rest.size()) {
        const QStringList parts = htmlSplit(rest, m);
        field.setHtmlText(HTMLUnicode(parts[0]));
        if (field.textHeight() <= lineHeight) {
            ++m;
            continue;
        }
        int c = getLastSplit(parts[0]);
        if (c == 0) c = m - 1;
        // A first character that is already too tall still makes a line of its own, so that
        // every pass takes something from the text.
        if (c < 1) c = 1;
        const QStringList cut = htmlSplit(rest, c);
        QString line = cut[0];
        if (justify) line = justifyUnicode(field, line);
        result += open + HTMLUnicode(line) + close;
        rest = cut[1];
        m = 0;
    }
    result += open + HTMLUnicode(rest) + close;
    field.setHtmlText(align.isNull() ? result : setPorp(result, align, Porp::Align));
}

void Unicode::justHTML(rt::TextField& field, const QString& html, bool autoSize) {
    field.setText(QStringLiteral("s"));
    if (autoSize) field.setAutoSize(rt::TextFieldAutoSize::CENTER);
    field.setHtmlText(html);
}

QString Unicode::justifyUnicode(rt::TextField& field, const QString& line) {
    constexpr int kMaxTatweels = 40;
    field.setText(QStringLiteral("."));
    const double h = field.textHeight();
    QStringList variants{line};
    int fitted = 0;
    for (int k = 0; k < kMaxTatweels && field.textHeight() <= h; ++k) {
        if (k > 0) fitted = k;  // the variant shown last time still fitted
        const auto next = putJUnicode(variants.last(), 0);
        if (!next) break;
        variants.append(*next);
        field.setHtmlText(HTMLUnicode(*next));
    }
    if (field.textHeight() <= h && variants.size() > 1) fitted = int(variants.size()) - 1;
    return fitted >= 2 ? variants[fitted - 1] : line;
}
