/*
 * Holds a text, one style number per character and a palette of distinct styles, and edits,
 * measures, scrolls and draws from them. Text edits from code, markup or keys end in replaceRuns,
 * which keeps text_ and styleOf_ equally long; setTextFormat rewrites style numbers only. Both
 * announce the change, make it, then call changed(), which marks the layout stale and refits the
 * box under autoSize. Metrics, hit tests and render call ensureLayout() before reading layout_, so
 * layout runs on demand. Scroll positions are clamped again when read, since text or box may have
 * shrunk meanwhile.
 */
#include "runtime/text/TextField.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <unordered_map>

#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/text/FontFace.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/RichTextXml.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextFormat.h"

namespace rt {

namespace {

constexpr double GUTTER = TextLayout::GUTTER;
// A key code, compared with e.keyCode in onKeyDown. As a character code 46 is the full stop, so
// the two must not be mixed.
constexpr unsigned DELETE_KEY = 46;

QString withCrBreaks(QString s) {
    // CR LF has to go first: replacing LF alone would turn "a\r\nb" into "a\r\rb", with an empty
    // line between, instead of "a\rb".
    s.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    s.replace(u'\n', u'\r');
    return s;
}

Error outOfBounds() { return RangeError(QStringLiteral("Error #2006: The supplied index is out of bounds."), 2006); }

// The format's paragraph properties alone, or null when it sets none.
Ref<TextFormat> paragraphPart(const TextFormat& f) {
    if (f.align.isNullish() && f.leftMargin.isNullish() && f.rightMargin.isNullish() && f.indent.isNullish() &&
        f.leading.isNullish() && f.blockIndent.isNullish())
        return {};
    // Only paragraph properties are copied. setTextFormat applies this part outside the range it
    // was given, so a colour or weight copied here would spread over the rest of the paragraph.
    auto p = make<TextFormat>();
    p->align = f.align;
    p->leftMargin = f.leftMargin;
    p->rightMargin = f.rightMargin;
    p->indent = f.indent;
    p->leading = f.leading;
    p->blockIndent = f.blockIndent;
    return p;
}

}  // namespace

TextField::TextField() : autoSize_(TextFieldAutoSize::NONE), type_(TextFieldType::DYNAMIC) {
    styles_.push_back(default_);
}

TextField::~TextField() = default;

// ---- content ------------------------------------------------------------------------------------

void TextField::setText(const QString& text) { replaceRuns(0, length(), {{text, default_}}); }

QString TextField::htmlText() const { return HtmlText::write(runs(0, length()), default_); }

void TextField::setHtmlText(const QString& html) { replaceRuns(0, length(), HtmlText::parse(html, default_)); }

void TextField::appendText(const QString& text) { replaceRuns(length(), length(), {{text, default_}}); }

void TextField::replaceText(int begin, int end, const QString& text) {
    // The end is clamped against the corrected begin, so a reversed range becomes an insertion:
    // with 5 characters, 4 to 2 becomes 4 to 4. Unlike the format methods, this one does not
    // throw.
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    replaceRuns(begin, end, {{text, default_}});
}

// The one place where characters are added or removed. Callers pass an ordered range inside the
// text; it is not checked here. The selection is not moved along with the edit, only cut back to
// the new length, so replaceSelectedText sets the caret itself afterwards.
void TextField::replaceRuns(int begin, int end, const std::vector<StyledRun>& runs) {
    willChangeContent();
    // Compaction renumbers the palette, so it must come before styleIndex() hands out numbers for
    // the inserted text; later, those numbers would point at the wrong styles.
    if (styles_.size() > 64) compactStyles();
    QString inserted;
    std::vector<int> insertedStyles;
    for (const StyledRun& r : runs) {
        const QString t = withCrBreaks(r.text);
        if (t.isEmpty()) continue;
        const int k = styleIndex(r.style);
        inserted += t;
        // One number per character after the line breaks are converted, since t can be shorter
        // than r.text. This keeps styleOf_ in step with text_.
        insertedStyles.insert(insertedStyles.end(), size_t(t.size()), k);
    }
    text_.replace(begin, end - begin, inserted);
    styleOf_.erase(styleOf_.begin() + begin, styleOf_.begin() + end);
    styleOf_.insert(styleOf_.begin() + begin, insertedStyles.begin(), insertedStyles.end());
    anchor_ = std::min(anchor_, length());
    caret_ = std::min(caret_, length());
    changed();
}

// Splits the range wherever the style number changes. Comparing numbers is enough because
// styleIndex() gives equal styles the same number. An empty range gives no runs.
std::vector<StyledRun> TextField::runs(int begin, int end) const {
    std::vector<StyledRun> out;
    for (int i = begin; i < end;) {
        int j = i + 1;
        while (j < end && styleOf_[size_t(j)] == styleOf_[size_t(i)]) ++j;
        out.push_back({text_.mid(i, j - i), styleAt(i)});
        i = j;
    }
    return out;
}

// Finds the style in the palette or appends it. Appending can move the palette's storage, so a
// reference from styleAt() must not be held across this call.
int TextField::styleIndex(const TextStyle& s) {
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == s) return int(i);
    styles_.push_back(s);
    return int(styles_.size() - 1);
}

// Styles nobody uses any more are dropped, so a field that is refilled many times with changing
// formats keeps a short palette.
void TextField::compactStyles() {
    // Numbers are handed out in order of first use. With styleOf_ 2, 2, 0 the old style 2 becomes
    // 0 and the old 0 becomes 1, giving 0, 0, 1 and a palette of two. With no text the palette
    // ends up empty.
    std::vector<int> remap(styles_.size(), -1);
    std::vector<TextStyle> kept;
    for (int& k : styleOf_) {
        if (remap[size_t(k)] < 0) {
            remap[size_t(k)] = int(kept.size());
            kept.push_back(styles_[size_t(k)]);
        }
        k = remap[size_t(k)];
    }
    styles_ = std::move(kept);
}

// The mutators report the change before they make it; this is for the bounds the new text sizes.
void TextField::changed() {
    dirty_ = true;
    // sizing_ keeps a change reported from inside applyAutoSize() from starting another sizing.
    if (autoSize_ != TextFieldAutoSize::NONE && !sizing_) applyAutoSize();
    willChangeContent();
}

// Works only when dirty_ is set, so without autoSize several edits in a row cost one layout at the
// next read. It is const, with layout_ and dirty_ mutable, so that metrics and render can call it.
// The box height is not an input: it affects scrolling, not line breaks.
void TextField::ensureLayout() const {
    if (!dirty_) return;
    TextLayout::Input in;
    in.text = &text_;
    in.styleOf = &styleOf_;
    in.styles = &styles_;
    in.defaultStyle = default_;
    in.boxWidth = boxWidth_;
    in.wordWrap = wordWrap_;
    in.password = password_;
    layout_.run(in);
    dirty_ = false;
}

void TextField::applyAutoSize() {
    sizing_ = true;
    ensureLayout();
    if (!wordWrap_) {
        const double w = textWidth() + 2 * GUTTER;
        // Must be taken while boxWidth_ is still the old width. With a box of 100, w of 60 and
        // scale 1 the shift is 40: RIGHT moves x by 40, so the right edge stays, and CENTER by 20.
        // The scale turns box units into the units of x.
        const double shift = (boxWidth_ - w) * scaleX();
        if (autoSize_ == TextFieldAutoSize::RIGHT) setX(x() + shift);
        else if (autoSize_ == TextFieldAutoSize::CENTER) setX(x() + shift / 2);
        if (w != boxWidth_) {
            boxWidth_ = w;
            dirty_ = true;  // alignment within the box moves
        }
    }
    // textHeight() lays the text out again if the width has just changed. An empty text measures
    // 0, which leaves a box of the two gutters.
    boxHeight_ = textHeight() + 2 * GUTTER;
    sizing_ = false;
}

// ---- formats ------------------------------------------------------------------------------------

Ref<TextFormat> TextField::defaultTextFormat() const { return TextFormat::fromStyle(default_); }

void TextField::setDefaultTextFormat(const TextFormat* format) {
    if (format) format->applyTo(default_);
}

void TextField::checkRange(int begin, int end) const {
    if (begin < 0 || end > length() || begin > end) throw outOfBounds();
}

Ref<TextFormat> TextField::getTextFormat(int begin, int end) const {
    // Only -1 for both means the whole text. A begin of -1 with another end reaches checkRange()
    // and throws.
    if (begin == -1 && end == -1) {
        begin = 0;
        end = length();
    } else if (end == -1) {
        end = begin + 1;
    }
    checkRange(begin, end);
    // An empty range has no character to read, so it reports the format new text would take.
    if (begin == end) return TextFormat::fromStyle(default_);
    Ref<TextFormat> f = TextFormat::fromStyle(styleAt(begin));
    int seen = styleOf_[size_t(begin)];
    for (int i = begin + 1; i < end; ++i) {
        // Style numbers stand in for the styles here, so a long stretch in one style costs a
        // single intersect().
        if (styleOf_[size_t(i)] == seen) continue;
        seen = styleOf_[size_t(i)];
        f->intersect(styleAt(i));
    }
    return f;
}

void TextField::setTextFormat(const TextFormat* format, int begin, int end) {
    if (!format) return;
    if (begin == -1 && end == -1) {
        begin = 0;
        end = length();
    } else if (end == -1) {
        end = begin + 1;
    }
    // Comes before the range check, so on an empty field any range is accepted and nothing
    // happens.
    if (length() == 0) return;
    checkRange(begin, end);
    willChangeContent();
    if (styles_.size() > 64) compactStyles();

    const auto restyle = [this](const TextFormat& f, int from, int to) {
        // Each distinct old style is converted once per call, however many characters share it;
        // the palette search in styleIndex() is then not repeated for every character.
        std::unordered_map<int, int> memo;  // old style -> new style, for this format
        for (int i = from; i < to; ++i) {
            int& k = styleOf_[size_t(i)];
            auto it = memo.find(k);
            if (it == memo.end()) {
                // A copy, because the palette entry may still be used by characters outside the
                // range and must keep its look.
                TextStyle s = styles_[size_t(k)];
                f.applyTo(s);
                it = memo.emplace(k, styleIndex(s)).first;
            }
            k = it->second;
        }
    };
    restyle(*format, begin, end);
    // The range itself already has all the properties; this carries the paragraph ones to the rest
    // of the paragraphs it touches. In "ab\rcd\ref" with range 4 to 5 (the d), first becomes 3 and
    // last 6, so the c and the CR after d are restyled too.
    if (Ref<TextFormat> paragraph = paragraphPart(*format)) {
        int first = begin;
        while (first > 0 && text_[first - 1] != u'\r') --first;
        // Starts from the last character in the range, not from end. A range that finishes with a
        // CR therefore stops there and leaves the next paragraph alone.
        int last = std::max(begin, end - 1);
        while (last < length() && text_[last] != u'\r') ++last;
        last = std::min(last + 1, length());
        restyle(*paragraph, first, begin);
        restyle(*paragraph, end, last);
    }
    changed();
}

uint32_t TextField::textColor() const { return length() > 0 ? styleAt(0).color : default_.color; }

void TextField::setTextColor(uint32_t rgb) {
    willChangeContent();
    auto f = make<TextFormat>();
    f->color = rgb & 0xFFFFFF;
    default_.color = rgb & 0xFFFFFF;
    // setTextFormat() returns early on an empty text, so in that case changed() has to be called
    // here.
    if (length() > 0) setTextFormat(f.get());
    else changed();
}

// ---- box and behaviour --------------------------------------------------------------------------

void TextField::setAutoSize(const QString& mode) {
    willChangeContent();
    const QString m = mode.toLower();
    // Matching ignores case, and any unknown mode turns sizing off instead of failing.
    if (m == TextFieldAutoSize::LEFT || m == TextFieldAutoSize::RIGHT || m == TextFieldAutoSize::CENTER) autoSize_ = m;
    else autoSize_ = TextFieldAutoSize::NONE;
    changed();
}

void TextField::setWordWrap(bool on) {
    willChangeContent();
    wordWrap_ = on;
    changed();
}

void TextField::setType(const QString& type) {
    const bool input = type.toLower() == TextFieldType::INPUT;
    // Setting the same type again stops here, so the listeners are added once on becoming an input
    // field and removed once on leaving it.
    if (input == (type_ == TextFieldType::INPUT)) return;
    type_ = input ? TextFieldType::INPUT : TextFieldType::DYNAMIC;
    if (input) {
        addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
        addEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown);
    } else {
        removeEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
        removeEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown);
    }
}

void TextField::setDisplayAsPassword(bool on) {
    willChangeContent();
    password_ = on;
    changed();
}

void TextField::setBorder(bool on) {
    willRepaint();
    border_ = on;
}

void TextField::setBorderColor(uint32_t rgb) {
    willRepaint();
    borderColor_ = rgb & 0xFFFFFF;
}

void TextField::setBackground(bool on) {
    willRepaint();
    background_ = on;
}

void TextField::setBackgroundColor(uint32_t rgb) {
    willRepaint();
    backgroundColor_ = rgb & 0xFFFFFF;
}

void TextField::setWidth(double v) {
    willChangeContent();
    const double s = std::abs(scaleX());
    // v is a width as seen in the parent: 200 at scaleX 2 gives a box of 100. A scale of 0 would
    // divide by zero, so v is then used as it is. With autoSize on and no word wrap, changed() at
    // once replaces this width with the text's own.
    boxWidth_ = std::max(0.0, s > 0 ? v / s : v);
    changed();
}

void TextField::setHeight(double v) {
    willChangeContent();
    const double s = std::abs(scaleY());
    boxHeight_ = std::max(0.0, s > 0 ? v / s : v);
    changed();
}

bool TextField::contentBounds(Rectangle& out, bool) const {
    out = Rectangle(0, 0, boxWidth_, boxHeight_);
    return true;
}

// ---- metrics ------------------------------------------------------------------------------------

double TextField::textWidth() const {
    ensureLayout();
    return length() == 0 ? 0 : layout_.textWidth();
}

double TextField::textHeight() const {
    ensureLayout();
    return length() == 0 ? 0 : layout_.textHeight();
}

int TextField::numLines() const {
    ensureLayout();
    return int(layout_.lines().size());
}

// Goes through numLines(), which brings the layout up to date. The line getters rely on that and
// read layout_.lines() straight after this check.
void TextField::checkLine(int lineIndex) const {
    if (lineIndex < 0 || lineIndex >= numLines()) throw outOfBounds();
}

QString TextField::getLineText(int lineIndex) const {
    checkLine(lineIndex);
    const TextLayout::Line& l = layout_.lines()[size_t(lineIndex)];
    return text_.mid(l.begin, l.end - l.begin);
}

int TextField::getLineOffset(int lineIndex) const {
    checkLine(lineIndex);
    return layout_.lines()[size_t(lineIndex)].begin;
}

int TextField::getLineLength(int lineIndex) const {
    checkLine(lineIndex);
    const TextLayout::Line& l = layout_.lines()[size_t(lineIndex)];
    return l.end - l.begin;
}

TextLineMetrics TextField::getLineMetrics(int lineIndex) const {
    checkLine(lineIndex);
    const TextLayout::Line& l = layout_.lines()[size_t(lineIndex)];
    TextLineMetrics m;
    m.x = l.x;
    m.width = l.width;
    m.height = l.height();
    m.ascent = l.ascent;
    m.descent = l.descent;
    m.leading = l.leading;
    return m;
}

int TextField::getLineIndexOfChar(int charIndex) const {
    if (charIndex < 0 || charIndex >= length()) return -1;
    ensureLayout();
    return layout_.lineOfChar(charIndex);
}

int TextField::getLineIndexAtPoint(double x, double y) const {
    ensureLayout();
    if (x < 0 || x > boxWidth_) return -1;
    // Lines are stored in unscrolled coordinates, so the scroll is added to the point. The test
    // below includes a line's top and excludes its bottom, so a point on a shared edge belongs to
    // the lower line.
    const double yy = y + scrollTop();
    const auto& lines = layout_.lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (yy >= lines[i].y && yy < lines[i].y + lines[i].height()) return int(i);
    return -1;
}

std::optional<Rectangle> TextField::getCharBoundaries(int charIndex) const {
    if (charIndex < 0 || charIndex >= length() || text_[charIndex] == u'\r') return std::nullopt;
    ensureLayout();
    const int line = layout_.lineOfChar(charIndex);
    if (line < 0) return std::nullopt;
    const TextLayout::Line& l = layout_.lines()[size_t(line)];
    // The reverse of the hit tests: scroll is subtracted to go from layout to field coordinates.
    // The height is ascent plus descent, with no leading added.
    return Rectangle(layout_.charX(charIndex) - scrollH(), l.y - scrollTop(), layout_.charAdvance(charIndex),
                     l.ascent + l.descent);
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    const int line = getLineIndexAtPoint(x, y);
    if (line < 0) return -1;
    const TextLayout::Line& l = layout_.lines()[size_t(line)];
    const double xx = x + scrollH();
    for (int i = l.begin; i < l.end; ++i) {
        if (text_[i] == u'\r') continue;
        // The right edge is excluded, so neighbours do not both match and a character with no
        // advance is not hit.
        if (xx >= layout_.charX(i) && xx < layout_.charX(i) + layout_.charAdvance(i)) return i;
    }
    return -1;
}

// ---- scrolling ----------------------------------------------------------------------------------

double TextField::maxScrollH() const {
    // The visible width is the box less both gutters: a text 150 wide in a box of 100 with gutters
    // of 2 can scroll by 54.
    return std::max(0.0, textWidth() - (boxWidth_ - 2 * GUTTER));
}

double TextField::scrollH() const { return std::clamp(scrollH_, 0.0, maxScrollH()); }

void TextField::setScrollH(double v) {
    willRepaint();
    scrollH_ = std::clamp(v, 0.0, maxScrollH());
}

// Walks up from the last line while one more line still fits; used leaves out the line at first.
// Five lines of 14 in a visible height of 46: two steps up make 42, a third would need 56, so the
// walk stops at index 2 and the result is 3. If not even two lines fit, the last line can be
// scrolled to the top.
int TextField::maxScrollV() const {
    ensureLayout();
    const auto& lines = layout_.lines();
    const double visible = boxHeight_ - 2 * GUTTER;
    double used = 0;
    int first = int(lines.size()) - 1;
    while (first > 0 && used + lines[size_t(first)].height() + lines[size_t(first - 1)].height() <= visible) {
        used += lines[size_t(first)].height();
        --first;
    }
    return std::max(1, first + 1);
}

int TextField::scrollV() const { return std::clamp(scrollV_, 1, maxScrollV()); }

void TextField::setScrollV(int v) {
    willRepaint();
    scrollV_ = std::clamp(v, 1, maxScrollV());
}

int TextField::bottomScrollV() const {
    ensureLayout();
    const auto& lines = layout_.lines();
    const double visible = boxHeight_ - 2 * GUTTER;
    int last = scrollV() - 1;
    // The top line counts even when it is taller than the box, so the result is not less than
    // scrollV().
    double used = lines[size_t(last)].height();
    while (last + 1 < int(lines.size()) && used + lines[size_t(last + 1)].height() <= visible) {
        ++last;
        used += lines[size_t(last)].height();
    }
    return last + 1;
}

double TextField::scrollTop() const {
    ensureLayout();
    // scrollV() counts from 1 and the lines from 0. Taking off the gutter makes the top line shown
    // start one gutter below the box's edge.
    return layout_.lines()[size_t(scrollV() - 1)].y - GUTTER;
}

// ---- rich-text XML ------------------------------------------------------------------------------

QString TextField::getXMLText(int begin, int end) const {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    return RichTextXml::write(runs(begin, end));
}

bool TextField::insertXMLText(int begin, int end, const QString& xml, bool pasting) {
    QString error;
    std::optional<std::vector<StyledRun>> parsed = RichTextXml::read(xml, default_, &error);
    if (!parsed) {
        Log::write(QStringLiteral("TextField.insertXMLText: the rich text is not well-formed XML: ") + error);
        return false;
    }
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (pasting && maxChars_ > 0) {
        // Characters about to be replaced make room: with maxChars 10, length 8 and 3 replaced, 5
        // may come in, so runs of 4 and 3 are cut to 4 and 1. Breaks are converted before cutting
        // so that a CR LF counts once.
        int room = maxChars_ - (length() - (end - begin));
        for (StyledRun& r : *parsed) {
            r.text = withCrBreaks(r.text).left(std::max(0, room));
            room -= int(r.text.size());
        }
    }
    replaceRuns(begin, end, *parsed);
    return true;
}

// ---- selection and typing -----------------------------------------------------------------------

void TextField::setSelection(int begin, int end) {
    // The two ends are clamped but not sorted: the caret may lie before the anchor, and
    // selectionBeginIndex() and selectionEndIndex() put them in order.
    anchor_ = std::clamp(begin, 0, length());
    caret_ = std::clamp(end, 0, length());
}

void TextField::replaceSelectedText(const QString& text) {
    const int b = selectionBeginIndex();
    const int e = selectionEndIndex();
    const QString t = withCrBreaks(text);
    replaceRuns(b, e, {{t, default_}});
    // Collapses the selection after the new text. t has its breaks converted already, so its size
    // is the number of characters stored.
    anchor_ = caret_ = b + int(t.size());
}

void TextField::typeText(const QString& text) {
    const int selected = selectionEndIndex() - selectionBeginIndex();
    QString t = text;
    if (maxChars_ > 0) t = t.left(std::max(0, maxChars_ - (length() - selected)));
    // Nothing to insert and nothing to remove, as with Backspace at the start or a key in a full
    // field: no edit is made and no CHANGE is sent. An empty text with a selection goes on and
    // deletes it.
    if (t.isEmpty() && selected == 0) return;
    replaceSelectedText(t);
    dispatchEvent(make<Event>(Event::CHANGE, true));
}

void TextField::onKeyDown(KeyboardEvent& e) {
    if (type_ != TextFieldType::INPUT) return;
    const bool selection = anchor_ != caret_;
    switch (e.keyCode) {
    case Keyboard::BACKSPACE:
        // With no selection, the character before the caret is selected first, so that typing an
        // empty text removes it. Delete does the same with the character after.
        if (!selection && caret_ > 0) anchor_ = caret_ - 1;
        typeText(QString());
        return;
    case DELETE_KEY:
        if (!selection && caret_ < length()) anchor_ = caret_ + 1;
        typeText(QString());
        return;
    case Keyboard::LEFT:
        // Moves one place from the caret and drops any selection, whichever end the caret was at.
        anchor_ = caret_ = std::max(0, caret_ - 1);
        return;
    case Keyboard::RIGHT:
        anchor_ = caret_ = std::min(length(), caret_ + 1);
        return;
    case Keyboard::ENTER:
        if (multiline_) typeText(QStringLiteral("\r"));
        return;
    default:
        // Control characters, all below 32, and 127 insert nothing.
        if (e.charCode >= 32 && e.charCode != 127) typeText(QString(QChar(char16_t(e.charCode))));
    }
}

void TextField::onMouseDown(MouseEvent& e) {
    if (type_ != TextFieldType::INPUT || !stage()) return;
    stage()->setFocus(this);
    const int at = getCharIndexAtPoint(e.localX, e.localY);
    // The caret goes before the character that was hit; a press on no character puts it at the end
    // of the text.
    anchor_ = caret_ = at < 0 ? length() : at;
}

// ---- display ------------------------------------------------------------------------------------

void TextField::render(RenderContext& ctx) const {
    ensureLayout();
    QPainter& p = *ctx.painter;
    const QRectF box(0, 0, boxWidth_, boxHeight_);
    if (background_) p.fillRect(box, ctx.color(backgroundColor_));

    p.save();
    // Intersecting keeps a clip that is already on the painter, which a plain setClipRect() would
    // replace.
    p.setClipRect(box, Qt::IntersectClip);
    const double dx = -scrollH();
    const double dy = -scrollTop();
    const auto& lines = layout_.lines();
    for (size_t li = size_t(scrollV() - 1); li < lines.size(); ++li) {
        const TextLayout::Line& line = lines[li];
        const double top = line.y + dy;
        // Later lines lie lower still. A line only partly inside the box is drawn and cut by the
        // clip.
        if (top > boxHeight_) break;
        const double baseline = top + line.ascent;
        // Consecutive characters of one look and one face are drawn as one glyph run.
        for (int i = line.begin; i < line.end;) {
            const TextStyle& s = styleAt(i);
            const FontFace& face = FontFace::get(s.font, s.bold, s.italic, s.size);
            // The first character decides which source font the run uses, because a QGlyphRun
            // holds a single raw font; the loop below ends the run where the source changes.
            const int source = face.glyph(TextLayout::shown(text_[i].unicode(), password_)).source;
            QList<quint32> glyphs;
            QList<QPointF> positions;
            int j = i;
            for (; j < line.end; ++j) {
                if (j > i && !(styleAt(j).sameGlyphs(s))) break;
                const char16_t c = TextLayout::shown(text_[j].unicode(), password_);
                const FontFace::Glyph g = face.glyph(c);
                if (g.source != source) break;
                // Spaces and characters without a drawn glyph add nothing but stay in the run.
                // Positions come from the layout, so the gap remains, and the underline runs
                // through it.
                if (c == u'\r' || c == u' ' || !g.drawn) continue;
                glyphs.append(g.index);
                positions.append(QPointF(layout_.charX(j) + dx, baseline));
            }
            if (j == i) ++j;  // a character whose face differs from its neighbours' still advances
            const QColor colour = ctx.color(s.color);
            if (!glyphs.isEmpty()) {
                QGlyphRun run;
                run.setRawFont(face.rawFont(source));
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                p.save();
                p.setPen(colour);
                if (s.italic) {
                    // The Persian face has no italic: slant the glyphs about their baseline.
                    QTransform slant;
                    // QTransform applies these last to first: baseline to zero, shear, then back.
                    // A point 10 above the baseline moves 2 to the right, and one on it stays put.
                    slant.translate(0, baseline);
                    slant.shear(-0.2, 0);
                    slant.translate(0, -baseline);
                    p.setTransform(slant, true);
                }
                p.drawGlyphRun(QPointF(0, 0), run);
                p.restore();
            }
            if (s.underline) {
                const double from = layout_.charX(i) + dx;
                const double to = layout_.charX(j - 1) + layout_.charAdvance(j - 1) + dx;
                // A sixteenth of the size but at least 1: size 32 gives 2, size 12 gives 1 rather
                // than 0.75.
                const double thickness = std::max(1.0, s.size / 16);
                p.fillRect(QRectF(from, baseline + thickness, to - from, thickness), colour);
            }
            i = j;
        }
    }
    // Lifts the clip to the box before the border is drawn.
    p.restore();

    if (border_) {
        QPen pen(ctx.color(borderColor_));
        pen.setWidthF(0);  // one device pixel, whatever the scale
        p.save();
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Half a unit inwards on each side: a box of 100 gets its border lines at 0.5 and 99.5,
        // inside its own edges.
        p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        p.restore();
    }
}

RT_REGISTER_CLASS(TextField, "rt.text::TextField", "rt.display::InteractiveObject")

}  // namespace rt
