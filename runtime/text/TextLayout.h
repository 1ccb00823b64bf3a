#pragma once
// Where each character of a text field stands: the field's own layout, which the Persian text
// code relies on. One glyph per character, laid out left to right in string order: no bidi
// reordering and no shaping (the system hands fields visual-order presentation forms). A 2-pixel
// gutter surrounds the text. A CR starts a new paragraph; with word wrap a line breaks after the
// last space that fits, and a word longer than the line breaks between characters. Spaces at a
// line's end may run past the edge and keep to the line they follow.
#include <QString>
#include <vector>

#include "runtime/text/TextStyle.h"

namespace rt {

class FontFace;

class TextLayout {
public:
    static constexpr double GUTTER = 2;

    struct Line {
        int begin = 0;       // index of the first character
        int end = 0;         // one past the last character; the paragraph's CR belongs to its last line
        double x = 0;        // left edge of the first character, in field coordinates
        double y = 0;        // top of the line, in field coordinates
        double width = 0;    // the characters' advances, without the CR and without spaces the line broke at
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        bool firstInParagraph = true;
        double height() const { return ascent + descent + leading; }
    };

    struct Input {
        const QString* text = nullptr;
        const std::vector<int>* styleOf = nullptr;  // per character, an index into styles
        const std::vector<TextStyle>* styles = nullptr;
        TextStyle defaultStyle;                    // for an empty text
        double boxWidth = 100;
        bool wordWrap = false;
        bool password = false;
    };

    void run(const Input& in);

    const std::vector<Line>& lines() const { return lines_; }
    /// Left edge and advance of character i, in field coordinates (before scrolling).
    double charX(int i) const { return x_[size_t(i)]; }
    double charAdvance(int i) const { return advance_[size_t(i)]; }
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    int lineOfChar(int index) const;

    /// The character a field shows for `c` (an asterisk for every character of a password).
    static char16_t shown(char16_t c, bool password) { return password && c != u'\r' ? u'*' : c; }

private:
    void layParagraph(const Input& in, int begin, int end);
    void placeLine(const Input& in, Line line, int paragraphStart, bool lastOfParagraph);

    const FontFace& faceAt(const Input& in, int i) const { return *faces_[size_t((*in.styleOf)[size_t(i)])]; }

    std::vector<const FontFace*> faces_;  // per style of the input
    std::vector<Line> lines_;
    std::vector<double> x_;
    std::vector<double> advance_;
    double textWidth_ = 0;
    double textHeight_ = 0;
};

}  // namespace rt
