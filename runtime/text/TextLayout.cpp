/*
 * Turns a text and its per-character styles into positioned lines. run first measures each
 * character, then cuts the text at CRs and hands each paragraph to layParagraph, which picks the
 * line breaks; placeLine sets a line's horizontal positions and font heights and appends it to
 * lines_. Once all lines exist, run stacks them vertically. The faces and advances must be ready
 * before the first paragraph is laid, and lines_ must stay in text order because lineOfChar
 * searches it by bisection.
 */
#include "runtime/text/TextLayout.h"

#include <algorithm>

#include "runtime/text/FontFace.h"

namespace rt {

namespace {

// run keeps the address of the result in faces_, so the face must outlive the layout pass.
const FontFace& faceOf(const TextStyle& s) { return FontFace::get(s.font, s.bold, s.italic, s.size); }

}  // namespace

void TextLayout::run(const Input& in) {
    const QString& text = *in.text;
    const int n = int(text.size());
    lines_.clear();
    x_.assign(size_t(n), 0);
    advance_.assign(size_t(n), 0);
    textWidth_ = 0;
    textHeight_ = 0;

    // One face lookup per style, not per character.
    faces_.resize(in.styles->size());
    for (size_t s = 0; s < faces_.size(); ++s) faces_[s] = &faceOf((*in.styles)[s]);
    for (int i = 0; i < n; ++i) {
        // Only the measuring uses the asterisk; line breaking and justification still look at the
        // real characters.
        const char16_t c = shown(text[i].unicode(), in.password);
        // A CR keeps the advance of 0 assigned above, so it adds no width.
        if (c != u'\r') advance_[size_t(i)] = faceAt(in, i).glyph(c).advance;
    }

    int begin = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            layParagraph(in, begin, i + 1);
            begin = i + 1;
        }
    }
    // Paragraph ranges include their CR: "ab\rcd" gives [0,3) and [3,5), while "ab\r" gives [0,3)
    // and the empty [3,3). An empty text gives [0,0), so there is at least one line in every case.
    if (begin < n || n == 0) layParagraph(in, begin, n);
    else layParagraph(in, n, n);  // the empty paragraph after a final CR

    double y = GUTTER;
    for (Line& line : lines_) {
        line.y = y;
        y += line.height();
        textWidth_ = std::max(textWidth_, line.width);
        textHeight_ += line.height();
    }
    // Leading separates lines, so the last line's is not counted. Two lines with ascent 10,
    // descent 3 and leading 2 stand at y 2 and 17, and the text height is 28.
    if (!lines_.empty()) textHeight_ -= lines_.back().leading;
}

void TextLayout::layParagraph(const Input& in, int begin, int end) {
    const QString& text = *in.text;
    const int contentEnd = end > begin && text[end - 1] == u'\r' ? end - 1 : end;
    Line line;
    line.begin = begin;
    if (!in.wordWrap) {
        line.end = end;
        placeLine(in, line, begin, true);
        return;
    }
    // An empty final paragraph begins at the text's size, where styleOf has no entry to read.
    const TextStyle& ps = begin < int(text.size()) ? (*in.styles)[size_t((*in.styleOf)[size_t(begin)])] : in.defaultStyle;
    int lineStart = begin;
    bool first = true;
    for (;;) {
        // The indent narrows only the first line: a box of 100 with an indent of 10 and no margins
        // leaves 86, then 96.
        const double avail = in.boxWidth - 2 * GUTTER - ps.leftMargin - ps.rightMargin - ps.blockIndent -
                             (first ? ps.indent : 0);
        double x = 0;
        int lastSpace = -1;
        int breakAt = -1;
        for (int i = lineStart; i < contentEnd; ++i) {
            const double a = advance_[size_t(i)];
            // A space never causes a break itself, but its advance counts, so the next visible
            // character may.
            if (text[i] == u' ') {
                x += a;
                lastSpace = i;
                continue;
            }
            // Requiring i > lineStart puts at least one character on each line, so the loop ends
            // even when avail is negative. With advances of 10 and avail 35, "ab cd" overflows at
            // "c" (40) and breaks after the space, giving [0,3) and [3,5).
            if (x + a > avail && i > lineStart) {
                breakAt = lastSpace >= lineStart ? lastSpace + 1 : i;
                break;
            }
            x += a;
        }
        Line l;
        l.begin = lineStart;
        l.firstInParagraph = first;
        // The rest fits, so this line runs to `end` and takes the CR with it.
        if (breakAt < 0) {
            l.end = end;
            placeLine(in, l, begin, true);
            return;
        }
        l.end = breakAt;
        placeLine(in, l, begin, false);
        lineStart = breakAt;
        first = false;
    }
}

void TextLayout::placeLine(const Input& in, Line line, int paragraphStart, bool lastOfParagraph) {
    const QString& text = *in.text;
    const int n = int(text.size());
    const auto styleAt = [&](int i) -> const TextStyle& { return (*in.styles)[size_t((*in.styleOf)[size_t(i)])]; };

    // Paragraph properties come from the paragraph's first character; the empty paragraph after a
    // final CR takes the CR's.
    const TextStyle& ps = paragraphStart < n ? styleAt(paragraphStart) : n > 0 ? styleAt(n - 1) : in.defaultStyle;

    int contentEnd = line.end;
    if (contentEnd > line.begin && text[contentEnd - 1] == u'\r') --contentEnd;
    // Spaces at a wrapped line's end are left out of the width, or they would push right-aligned
    // and centred text off its place. A paragraph's last line keeps them.
    int inkEnd = contentEnd;
    if (!lastOfParagraph)
        while (inkEnd > line.begin && text[inkEnd - 1] == u' ') --inkEnd;
    double width = 0;
    for (int i = line.begin; i < inkEnd; ++i) width += advance_[size_t(i)];
    line.width = width;

    line.ascent = 0;
    line.descent = 0;
    if (line.end > line.begin) {
        int seen = -1;
        for (int i = line.begin; i < line.end; ++i) {
            const int s = (*in.styleOf)[size_t(i)];
            // Skips repeats within a stretch of one style; the line's height is the maximum over
            // its styles.
            if (s == seen) continue;
            seen = s;
            const FontFace& f = *faces_[size_t(s)];
            line.ascent = std::max(line.ascent, f.ascent());
            line.descent = std::max(line.descent, f.descent());
        }
    } else {
        // ps may be the default style, which has no entry in faces_, so the face is looked up
        // directly.
        const FontFace& f = faceOf(ps);
        line.ascent = f.ascent();
        line.descent = f.descent();
    }
    line.leading = ps.leading;

    const double indent = line.firstInParagraph ? ps.indent : 0;
    const double left = GUTTER + ps.leftMargin + ps.blockIndent + indent;
    const double avail = in.boxWidth - 2 * GUTTER - ps.leftMargin - ps.rightMargin - ps.blockIndent - indent;
    if (ps.align == QLatin1String("right")) line.x = in.boxWidth - GUTTER - ps.rightMargin - width;
    else if (ps.align == QLatin1String("center")) line.x = left + (avail - width) / 2;
    else line.x = left;

    // Justified lines stretch their inner spaces to the edge; a paragraph's last line does not.
    double extra = 0;
    if (ps.align == QLatin1String("justify") && !lastOfParagraph && in.wordWrap) {
        int spaces = 0;
        for (int i = line.begin; i < inkEnd; ++i)
            if (text[i] == u' ') ++spaces;
        // With avail 96, width 80 and 4 inner spaces, each space grows by 4.
        if (spaces > 0 && avail > width) extra = (avail - width) / spaces;
    }
    double pen = line.x;
    // Trailing spaces and the CR get positions too. Stretching moves only x_; advance_ and
    // line.width keep the natural widths.
    for (int i = line.begin; i < line.end; ++i) {
        x_[size_t(i)] = pen;
        pen += advance_[size_t(i)];
        if (extra > 0 && i < inkEnd && text[i] == u' ') pen += extra;
    }
    lines_.push_back(line);
}

int TextLayout::lineOfChar(int index) const {
    if (lines_.empty() || index < 0) return -1;
    auto it = std::upper_bound(lines_.begin(), lines_.end(), index,
                               [](int i, const Line& l) { return i < l.begin; });
    if (it == lines_.begin()) return -1;
    const int line = int(it - lines_.begin()) - 1;
    const Line& l = lines_[size_t(line)];
    if (index >= l.end && !(l.begin == l.end && index == l.begin)) return -1;
    return line;
}

}  // namespace rt
