#pragma once
// A box of text on the display list.
//
// Its layout is the original runtime's, which the system's Persian text code measures and relies
// on: one glyph per character, left to right in string order, with no bidi reordering and no
// shaping of its own (the system hands it visual-order presentation forms); a 2-pixel gutter;
// line breaks at CR; with word wrap, breaks after spaces and, for a word longer than the line,
// between characters (see TextLayout). The metrics (numLines, getLineText, getCharBoundaries,
// textWidth, ...) come from that layout.
//
// Line breaks are stored as CR: a text set with LF or CR LF reads back with CR. Each character
// has its own format; a paragraph takes its alignment, margins, indent and leading from its first
// character. Setting `text` gives the whole text the default format; htmlText, setTextFormat and
// insertXMLText give parts of it their own.
//
// Width and height resize the box (scaleX and scaleY still scale it). With autoSize the box
// follows the text: its height always, its width too without word wrap, keeping the left edge,
// the right edge or the centre where it was.
//
// An input field (type INPUT) takes the focus on a press and is typed into from the keyboard:
// characters, Backspace, Delete, the arrow keys and, when multiline, Enter; each edit dispatches
// a bubbling Event.CHANGE. Text set by code dispatches nothing.
#include <climits>
#include <optional>
#include <vector>

#include "runtime/display/InteractiveObject.h"
#include "runtime/text/TextLayout.h"
#include "runtime/text/TextLineMetrics.h"
#include "runtime/text/TextStyle.h"

namespace rt {

class KeyboardEvent;
class MouseEvent;
class TextFormat;

class TextField : public InteractiveObject {
    RT_OBJECT("rt.text::TextField")
public:
    /// 100 × 100, dynamic, selectable, single line without word wrap, in Times Roman 12 black.
    TextField();
    ~TextField() override;

    // ---- content --------------------------------------------------------------------------------

    QString text() const { return text_; }
    void setText(const QString& text);
    /// The field's own markup (see HtmlText); setting it reads the subset the system writes.
    QString htmlText() const;
    void setHtmlText(const QString& html);
    /// Adds text in the default format.
    void appendText(const QString& text);
    /// Replaces the characters from `begin` to `end` (not included) with text in the default format.
    void replaceText(int begin, int end, const QString& text);
    int length() const { return int(text_.size()); }

    // ---- formats --------------------------------------------------------------------------------

    /// A copy of the format new text takes.
    Ref<TextFormat> defaultTextFormat() const;
    /// Takes the properties that are set in `format`.
    void setDefaultTextFormat(const TextFormat* format);
    /// The format of the characters from `begin` to `end` (not included); -1, -1 means the whole
    /// text, a begin alone one character. Properties that differ in the range are null. Indices
    /// past the text throw RangeError 2006.
    Ref<TextFormat> getTextFormat(int begin = -1, int end = -1) const;
    /// Gives the characters the properties set in `format`; paragraph properties reach whole
    /// paragraphs. Same ranges as getTextFormat.
    void setTextFormat(const TextFormat* format, int begin = -1, int end = -1);
    /// The colour of the first character; setting it colours the whole text and the default format.
    uint32_t textColor() const;
    void setTextColor(uint32_t rgb);

    // ---- box and behaviour -----------------------------------------------------------------------

    QString autoSize() const { return autoSize_; }
    void setAutoSize(const QString& mode);
    bool multiline() const { return multiline_; }
    void setMultiline(bool on) { multiline_ = on; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool selectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    QString type() const { return type_; }
    void setType(const QString& type);
    /// The most characters typing may leave in the field; 0 for no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool on);
    bool border() const { return border_; }
    void setBorder(bool on);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);
    bool background() const { return background_; }
    void setBackground(bool on);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    /// Kept for the art and the code that set it; every font draws through the font map.
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool on) { embedFonts_ = on; }
    bool mouseWheelEnabled() const { return mouseWheelEnabled_; }
    void setMouseWheelEnabled(bool on) { mouseWheelEnabled_ = on; }

    /// Sets the box's width: the field's width then reads `v` (the box is `v` / scaleX).
    void setWidth(double v) override;
    void setHeight(double v) override;

    // ---- metrics --------------------------------------------------------------------------------

    /// The widest line's advances and the lines' heights, without the gutter; 0 for an empty text.
    double textWidth() const;
    double textHeight() const;
    /// 1 for an empty or one-line text; a final CR opens an empty last line.
    int numLines() const;
    /// The characters of a line as laid out, its CR included (a wrapped line keeps the space it
    /// broke at). A line index out of range throws RangeError 2006, as do the next three.
    QString getLineText(int lineIndex) const;
    int getLineOffset(int lineIndex) const;
    int getLineLength(int lineIndex) const;
    TextLineMetrics getLineMetrics(int lineIndex) const;
    /// -1 for an index out of range.
    int getLineIndexOfChar(int charIndex) const;
    /// The line at a point in field coordinates, or -1.
    int getLineIndexAtPoint(double x, double y) const;
    /// The box of a character in field coordinates (scrolling applied); none for a line break or
    /// an index out of range.
    std::optional<Rectangle> getCharBoundaries(int charIndex) const;
    /// The character whose box holds a point in field coordinates, or -1.
    int getCharIndexAtPoint(double x, double y) const;

    // ---- scrolling ------------------------------------------------------------------------------

    /// Horizontal scroll in pixels, 0 .. maxScrollH.
    double scrollH() const;
    void setScrollH(double v);
    double maxScrollH() const;
    /// The top line shown, 1 .. maxScrollV.
    int scrollV() const;
    void setScrollV(int v);
    int maxScrollV() const;
    int bottomScrollV() const;

    // ---- rich-text XML --------------------------------------------------------------------------

    /// The characters from `begin` to `end` (not included) as rich-text XML (see RichTextXml).
    QString getXMLText(int begin = 0, int end = INT_MAX) const;
    /// Replaces the characters from `begin` to `end` with the runs of a rich-text document. With
    /// `pasting` the field's maxChars applies. False (and a log line) for a document that is not
    /// well-formed; the field is then unchanged.
    bool insertXMLText(int begin, int end, const QString& xml, bool pasting = false);

    // ---- selection ------------------------------------------------------------------------------

    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    int caretIndex() const { return caret_; }
    void setSelection(int begin, int end);
    void replaceSelectedText(const QString& text);

    // ---- display --------------------------------------------------------------------------------

    void render(RenderContext& context) const override;
    /// The box: a field takes the pointer over all of it, text or not.
    bool contentBounds(Rectangle& out, bool withStrokes) const override;

private:
    void replaceRuns(int begin, int end, const std::vector<StyledRun>& runs);
    std::vector<StyledRun> runs(int begin, int end) const;
    int styleIndex(const TextStyle& s);
    void compactStyles();
    void changed();
    void ensureLayout() const;
    void applyAutoSize();
    void checkRange(int begin, int end) const;
    void checkLine(int lineIndex) const;
    const TextStyle& styleAt(int i) const { return styles_[size_t(styleOf_[size_t(i)])]; }
    double scrollTop() const;
    void typeText(const QString& text);

    void onKeyDown(KeyboardEvent& e);
    void onMouseDown(MouseEvent& e);

    QString text_;
    std::vector<int> styleOf_;
    std::vector<TextStyle> styles_;
    TextStyle default_;

    double boxWidth_ = 100;
    double boxHeight_ = 100;
    QString autoSize_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool selectable_ = true;
    QString type_;
    int maxChars_ = 0;
    bool password_ = false;
    bool border_ = false;
    uint32_t borderColor_ = 0;
    bool background_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF;
    bool embedFonts_ = false;
    bool mouseWheelEnabled_ = true;

    double scrollH_ = 0;
    int scrollV_ = 1;
    int anchor_ = 0;
    int caret_ = 0;

    mutable TextLayout layout_;
    mutable bool dirty_ = true;
    bool sizing_ = false;
};

}  // namespace rt
