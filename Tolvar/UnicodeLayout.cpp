// The two line layouts of the shaper: a shaped paragraph is in visual order, so its logical
// beginning is at its end; both layouts take each line from the end of what is left, measuring
// with the field, and write the lines with explicit breaks so that the field wraps nothing itself.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Tolvar/Unicode.h"
#include "runtime/text/TextField.h"

namespace {

constexpr int kMaxLinesPerParagraph = 1000;
constexpr double kRichMargin = 7;
constexpr double kStepBack = 0.78;
const QString kRichNewline = QStringLiteral("<richtext version=\"1\"><textformat>(\n)</textformat></richtext>");

bool isCutChar(QChar c) {
    for (const QString& s : Unicode::splitters)
        if (s.size() == 1 && s[0] == c) return true;
    return false;
}

bool isLatinLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
}

// Marks that close the word before them, as shaped text draws them (the closing parenthesis of
// Persian text is mirrored into "(").
bool closesAWord(QChar c) {
    return QStringView(u".,:;!?\u060C\u061B\u061F(").contains(c);
}

// Whether a line of shaped (visual-order) text may end at index s, the character there being the
// line's last in reading order (the one left of it opens the next line). Shaping mirrors
// parentheses, so a line ends after a closing parenthesis, drawn "(", never after an opening one.
// A mark that another closing mark follows (as in "):") keeps it on its line, and inside a number
// or a Latin word (10:30, 25,000, K-12) there is no cut.
bool isCutAt(const QString& p, int s) {
    QChar c = p[s];
    if (c == u')') return false;
    if (c == u'(') c = QChar(u')');
    if (!isCutChar(c)) return false;
    if (c == u' ') return true;
    if (s > 0 && closesAWord(p[s - 1])) return false;
    return !(s > 0 && s + 1 < p.size() && isLatinLetterOrDigit(p[s - 1]) && isLatinLetterOrDigit(p[s + 1]));
}

// The last index below `end` that is not a space; -1 when there is none.
int lastInk(const QString& s, int end) {
    int k = end - 1;
    while (k >= 0 && s[k] == QChar(u' ')) --k;
    return k;
}

// Whether a word-wrapping field shows a line on one line. The field breaks a line where its
// characters, from the first up to the last that is not a space, add up to more than the room it
// has, so the answer only depends on that sum: the widest sum that fitted and the narrowest that
// did not are remembered, and the field is asked only about sums between the two.
class LineFit {
public:
    explicit LineFit(rt::TextField& field) : field_(field) {}

    bool fits(const QString& paragraph, int begin, int end, double inkWidth) {
        if (inkWidth <= widestFitted_) return true;
        if (tooWide(inkWidth)) return false;
        field_.setText(paragraph.mid(begin, end - begin));
        const bool one = field_.numLines() == 1;
        (one ? widestFitted_ : narrowestOverflowed_) = inkWidth;
        return one;
    }
    bool tooWide(double inkWidth) const { return inkWidth >= narrowestOverflowed_; }

private:
    rt::TextField& field_;
    double widestFitted_ = -std::numeric_limits<double>::infinity();
    double narrowestOverflowed_ = std::numeric_limits<double>::infinity();
};

// The lines of one shaped paragraph, its logical beginning first. Each line is the longest piece
// of the end of what is left that fits and starts at a cut character (which opens the line), or
// the whole rest; a word wider than the field is cut inside, as much of it as fits. A line never
// holds only spaces, and what is left always holds more than spaces, so no blank line appears.
QStringList plainLines(rt::TextField& field, LineFit& fit, const QString& p) {
    field.setText(p);
    if (field.numLines() == 1) return {p};

    const int n = int(p.size());
    std::vector<double> advance(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        if (const auto box = field.getCharBoundaries(i)) advance[size_t(i)] = box->width;
    int firstInk = 0;
    while (firstInk < n && p[firstInk] == QChar(u' ')) ++firstInk;

    QStringList lines;
    int end = n;
    while (end > 0 && lines.size() < kMaxLinesPerParagraph) {
        const int k = lastInk(p, end);
        int best = -1;
        double width = 0;
        for (int s = k; s >= 0; --s) {
            width += advance[size_t(s)];
            if (fit.tooWide(width)) break;
            const bool cut = s == 0 || (s > firstInk && isCutAt(p, s));
            if (!cut) continue;
            if (!fit.fits(p, s, end, width)) break;
            best = s;
        }
        if (best < 0) {
            // No cut fits: the longest piece of the last word, at least its last character, and
            // never so much that only spaces are left.
            best = k > firstInk ? k : 0;
            width = advance[size_t(k)];
            for (int s = k - 1; s > firstInk; --s) {
                width += advance[size_t(s)];
                if (!fit.fits(p, s, end, width)) break;
                best = s;
            }
        }
        lines.append(p.mid(best, end - best));
        end = best;
    }
    if (end > 0) lines.append(p.left(end));
    return lines;
}

// The left edge of a character in the field, or none for a character without a box.
std::optional<double> leftOf(const rt::TextField& field, int i) {
    if (const auto box = field.getCharBoundaries(i)) return box->left();
    return std::nullopt;
}

}  // namespace

void Unicode::fastUnicodeOnLines(rt::TextField& field, const QString& text, bool) {
    LineFit fit(field);
    QStringList lines;
    for (const QString& paragraph : entersCorrection(text).split(QChar(u'\n')))
        lines += plainLines(field, fit, toUnicode(paragraph, 0));
    field.setText(lines.join(QChar(u'\n')));
}

void Unicode::HTMLfastUnicodeOnLines(rt::TextField& field, const QString& html, bool justify) {
    QStringList shaped;
    for (const QString& paragraph : entersCorrection(html).split(QChar(u'\n')))
        shaped.append(HTMLUnicode(paragraph));

    field.setWordWrap(false);
    field.setText(QStringLiteral(" "));
    const auto spaceBox = field.getCharBoundaries(0);
    const double spaceWidth = spaceBox && spaceBox->width > 0 ? spaceBox->width : 1;
    const double maxW = field.width() - kRichMargin;

    QStringList lines;
    for (const QString& paragraph : shaped) {
        field.setHtmlText(paragraph);
        const QString txt = field.text();
        int end = int(txt.size());
        const int linesBefore = int(lines.size());

        // The line's right edge: just past the last character that has a box.
        double right = 0;
        for (int i = end - 1; i >= 0; --i)
            if (const auto box = field.getCharBoundaries(i)) {
                right = box->right() + 1;
                break;
            }
        // Whether a character fits on the line; none for a character without a box, which takes
        // no room.
        const auto fitsAt = [&](int i) -> std::optional<bool> {
            if (const auto left = leftOf(field, i)) return right - *left <= maxW;
            return std::nullopt;
        };

        int guess = end - 1;
        while (end > 0) {
            // b: the first character of the longest end of the rest that fits. Characters left of
            // one that does not fit do not fit either, so only those near the guess are measured.
            int g = std::clamp(guess, 0, end - 1);
            while (g < end && !leftOf(field, g)) ++g;
            int b = 0;
            if (g == end || fitsAt(g) == true) {
                for (int i = g - 1; i >= 0; --i)
                    if (fitsAt(i) == false) {
                        b = i + 1;
                        break;
                    }
            } else {
                int over = g;
                for (int i = g + 1; i < end; ++i) {
                    const auto f = fitsAt(i);
                    if (!f) continue;
                    if (*f) break;
                    over = i;
                }
                b = over + 1;
            }
            if (b == 0) break;  // the rest fits: it is the paragraph's last line

            const int k = lastInk(txt, end);
            if (k < 0) break;
            // A character wider than the field still makes a line of its own.
            if (b > k) b = k;
            // The fullest cut is at the first space that fits and still leaves a word to its right.
            const int space = int(txt.indexOf(QChar(u' '), b));
            QString piece;
            double nextRight;
            int taken;
            if (space >= 0 && space < k) {
                piece = field.getXMLText(space + 1, end);
                nextRight = leftOf(field, space).value_or(right);
                taken = end - space;
                end = space;  // the space itself goes to no line
            } else {
                // No space: the word is cut and the character that did not fit opens the next line.
                piece = field.getXMLText(b, end);
                nextRight = leftOf(field, b).value_or(right);
                taken = end - b + 2;
                end = b;
            }
            if (justify)
                piece = insertSpaceInXML(piece, int(std::floor((maxW - (right - nextRight)) / spaceWidth)));
            lines.append(piece);
            right = nextRight;
            guess = end - int(std::ceil(taken * kStepBack));
        }
        // What is left is the last line, unless only spaces are left after a cut.
        if (lines.size() == linesBefore || lastInk(txt, end) >= 0) lines.append(field.getXMLText(0, end));
    }

    field.setText(QString());
    for (int k = 0; k < lines.size(); ++k) {
        field.insertXMLText(field.length(), field.length(), lines[k], false);
        if (k + 1 < lines.size())
            field.insertXMLText(field.length(), field.length(), kRichNewline, false);
    }
}
