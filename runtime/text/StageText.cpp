/*
 * Edits text in a QTextDocument and paints it over the stage. Keys arrive through overlayKey() and
 * composed text through an application-wide event filter; both paths insert with insert(), which
 * filters and cuts the text, and report a change through edited(). One weak reference, shared by
 * all editors, names the focused one, while the stage's focus holds that editor's token; a frame
 * hook compares the two and ends the editing when they disagree. Breaks are LF inside and CR in
 * text(), one character each, so caret indices fit both forms. An editor needs a stage and must be
 * visible before it can take the focus.
 */
#include "runtime/text/StageText.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/text/FocusEvent.h"
#include "runtime/text/FontMap.h"
#include "runtime/text/SoftKeyboardEvent.h"
#include "runtime/text/StageTextInitOptions.h"
#include "runtime/text/TextConstants.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {

constexpr unsigned DELETE_KEY = 46;
constexpr unsigned END_KEY = 35;
// Serves as the margin of both documents and as the gap textOrigin() keeps between the caret and
// the edge of a scrolled line, in the same units.
constexpr double PADDING = 2;

// The reference is weak, so having the focus does not keep an editor alive. Code that dispatches
// events through it locks it first.
WeakRef<StageText>& focusedEditor() {
    static WeakRef<StageText> editor;
    return editor;
}

// One break per CR, LF, CR LF or LF CR; the document keeps breaks as paragraph ends.
QString withLfBreaks(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r' || c == u'\n') {
            // Just the opposite character completes a pair: CR LF CR LF gives two breaks, and LF
            // LF gives two as well.
            const QChar pair = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
            if (i + 1 < s.size() && s[i + 1] == pair) ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

// Separators are replaced one for one, so the length of the result is also the last valid caret
// position. selectRange() and inputMethodText() clamp against it.
QString plainText(const QTextDocument& doc) {
    QString t = doc.toPlainText();
    t.replace(QChar(QChar::ParagraphSeparator), u'\n').replace(QChar(QChar::LineSeparator), u'\n');
    return t;
}

// Without AlignAbsolute Qt swaps left and right in right-to-left paragraphs. Start, and a name
// that matches nothing here, follow the text's direction.
Qt::Alignment alignmentFor(const QString& align) {
    const QString a = align.toLower();
    if (a == TextFormatAlign::LEFT) return Qt::AlignLeft | Qt::AlignAbsolute;
    if (a == TextFormatAlign::RIGHT) return Qt::AlignRight | Qt::AlignAbsolute;
    if (a == TextFormatAlign::CENTER) return Qt::AlignHCenter;
    if (a == TextFormatAlign::JUSTIFY) return Qt::AlignJustify;
    if (a == TextFormatAlign::END) return Qt::AlignTrailing;
    return Qt::AlignLeading;
}

// Hands the window's input-method traffic to the focused editor: the platform asks the window
// whether it takes input-method text, and sends composed text to it.
class InputMethodBridge : public QObject {
public:
    // Created on first use and not deleted, so it is still there for an editor destroyed late in
    // the shutdown.
    static InputMethodBridge& instance() {
        static InputMethodBridge* bridge = new InputMethodBridge;
        return *bridge;
    }
    void attach(bool on) {
        QCoreApplication* app = QCoreApplication::instance();
        // A repeated call with the same state does nothing, so the filter is installed once. With
        // no application object the state is left as it was.
        if (!app || on == attached_) return;
        attached_ = on;
        if (on) app->installEventFilter(this);
        else app->removeEventFilter(this);
        // The input method belongs to a GUI application; under a plain QCoreApplication just the
        // filter is switched.
        if (qobject_cast<QGuiApplication*>(app)) {
            QInputMethod* im = QGuiApplication::inputMethod();
            // Makes the platform ask its questions again, as the answers differ once an editor
            // gains or loses the focus.
            im->update(Qt::ImQueryAll);
            if (on) im->show();
            else im->hide();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees events for other objects too; those sent to
        // windows are the ones that matter here.
        if (!watched->isWindowType()) return false;
        // The strong reference keeps the editor alive through the call, even if a listener lets go
        // of it.
        Ref<StageText> editor = focusedEditor().lock();
        if (!editor) return false;
        if (event->type() == QEvent::InputMethod) {
            auto* e = static_cast<QInputMethodEvent*>(event);
            editor->inputMethodText(e->commitString(), e->preeditString(), e->replacementStart(),
                                    e->replacementLength());
            e->accept();
            // Returning true stops the event here, so the window does not handle it as well.
            return true;
        }
        if (event->type() == QEvent::InputMethodQuery) {
            auto* q = static_cast<QInputMethodQueryEvent*>(event);
            const Qt::InputMethodQueries queries = q->queries();
            if (queries & Qt::ImEnabled) q->setValue(Qt::ImEnabled, true);
            if (queries & Qt::ImHints) {
                Qt::InputMethodHints hints = Qt::ImhNoPredictiveText;
                if (editor->softKeyboardType() == SoftKeyboardType::NUMBER) hints |= Qt::ImhDigitsOnly;
                if (editor->displayAsPassword()) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
                q->setValue(Qt::ImHints, int(hints));
            }
            // text() has CR where the document has LF, but the same length, so the caret and
            // anchor positions below fit this string.
            if (queries & Qt::ImSurroundingText) q->setValue(Qt::ImSurroundingText, editor->text());
            if (queries & Qt::ImCursorPosition) q->setValue(Qt::ImCursorPosition, editor->selectionActiveIndex());
            if (queries & Qt::ImAnchorPosition) q->setValue(Qt::ImAnchorPosition, editor->selectionAnchorIndex());
            if (queries & Qt::ImCursorRectangle) {
                const Rectangle v = editor->viewPort();
                q->setValue(Qt::ImCursorRectangle, QRectF(v.x, v.y, v.width, v.height));
            }
            q->accept();
            return true;
        }
        return false;
    }

private:
    bool attached_ = false;
};

}  // namespace

// The edited text and how it is drawn: a document with its caret, a masked copy for passwords,
// the input method's composition, and the scroll that keeps the caret in view.
struct StageText::Editor {
    QTextDocument doc;
    QTextDocument masked;
    // Built on doc, so it has to be declared after it.
    QTextCursor cursor{&doc};
    // The composition in progress. It is kept apart from the document's text until the input
    // method commits it.
    QString preedit;
    double scrollX = 0;
    double scrollY = 0;

    // Each character except a break becomes one bullet, so "ab", break, "c" is drawn as two
    // bullets, break, one bullet. Positions therefore mean the same in both documents, and the
    // caret of doc can be used with either. The copy is rewritten just when the mask differs,
    // which spares a new layout on each paint.
    QTextDocument& drawn(bool password) {
        if (!password) return doc;
        QString t = plainText(doc);
        for (QChar& c : t)
            if (c != u'\n') c = QChar(0x2022);
        if (plainText(masked) != t) masked.setPlainText(t);
        return masked;
    }
};

StageText::StageText(const StageTextInitOptions* options)
    : d_(std::make_unique<Editor>()), focusToken_(make<InteractiveObject>()),
      multiline_(options && options->multiline), fontWeight_(FontWeight::NORMAL), fontPosture_(FontPosture::NORMAL),
      textAlign_(TextFormatAlign::START), keyboard_(SoftKeyboardType::DEFAULT), returnKey_(ReturnKeyLabel::DEFAULT),
      autoCapitalize_(AutoCapitalize::NONE) {
    // A static initialiser runs once per process, so the first editor installs a single hook for
    // all of them. The hook calls a static method and captures no editor.
    static const bool hooked = [] {
        Clock::addFrameHook([] { StageText::checkFocus(); });
        return true;
    }();
    (void)hooked;
    d_->doc.setDocumentMargin(PADDING);
    d_->masked.setDocumentMargin(PADDING);
    d_->doc.setUndoRedoEnabled(false);
    styleChanged();
}

// Undoes the focus by hand, because blur() takes a Ref to this object and dispatches events, which
// cannot be done with an object already being destroyed.
StageText::~StageText() {
    if (focusedEditor().unsafeGet() == this) {
        focusedEditor() = WeakRef<StageText>();
        InputMethodBridge::instance().attach(false);
    }
    listenToStage(false);
    if (Stage* s = stage_.unsafeGet()) s->removeOverlay(this);
}

// ---- placement ----------------------------------------------------------------------------------

Stage* StageText::stage() const { return stage_.unsafeGet(); }

// The order matters: blur() and listenToStage(false) both work on the current stage, so they must
// run before stage_ changes, and listening starts again after the new one is in place.
void StageText::setStage(Stage* stage) {
    if (disposed_ || stage == this->stage()) return;
    if (hasFocus()) blur(SoftKeyboardTrigger::CONTENT_TRIGGERED);
    listenToStage(false);
    if (Stage* old = this->stage()) old->removeOverlay(this);
    stage_.reset(stage);
    if (stage) {
        stage->addOverlay(this);
        listenToStage(true);
    }
    repaintOverlay();
}

void StageText::setViewPort(const Rectangle& r) {
    viewPort_ = r;
    // The width of the view port sets where multiline text wraps, so the layout has to be renewed,
    // not just the painting.
    styleChanged();
}

void StageText::setVisible(bool on) {
    if (on == visible_) return;
    // Set before blur(), so that a focus listener calling assignFocus() is turned away by shown().
    visible_ = on;
    if (!on && hasFocus()) blur(SoftKeyboardTrigger::CONTENT_TRIGGERED);
    repaintOverlay();
}

bool StageText::shown() const { return !disposed_ && visible_ && stage(); }

// ---- text and look ------------------------------------------------------------------------------

QString StageText::text() const {
    QString t = plainText(d_->doc);
    t.replace(u'\n', u'\r');
    return t;
}

void StageText::setText(const QString& text) {
    d_->doc.setPlainText(withLfBreaks(text));
    // A fresh cursor drops the old selection, and the caret goes to the end of the new text.
    d_->cursor = QTextCursor(&d_->doc);
    d_->cursor.movePosition(QTextCursor::End);
    d_->preedit.clear();
    styleChanged();
}

void StageText::setColor(uint32_t rgb) {
    color_ = rgb & 0xFFFFFF;
    repaintOverlay();
}

void StageText::setFontFamily(const QString& name) {
    fontFamily_ = name;
    styleChanged();
}

void StageText::setFontSize(int size) {
    // QFont takes no pixel size below 1, so 0 becomes 1; 5000 becomes 1000.
    fontSize_ = std::clamp(size, 1, 1000);
    styleChanged();
}

void StageText::setFontWeight(const QString& weight) {
    fontWeight_ = weight;
    styleChanged();
}

void StageText::setFontPosture(const QString& posture) {
    fontPosture_ = posture;
    styleChanged();
}

void StageText::setTextAlign(const QString& align) {
    textAlign_ = align;
    styleChanged();
}

void StageText::setDisplayAsPassword(bool on) {
    password_ = on;
    styleChanged();
}

// Applies font, alignment and wrapping to both documents alike. If they differed, switching the
// password display would change the look.
void StageText::styleChanged() {
    const FontMap::Entry entry = FontMap::resolve(fontFamily_.isEmpty() ? FontMap::persianFamily() : fontFamily_);
    QFont font(entry.family);
    font.setPixelSize(fontSize_);
    // The font map can ask for bold by itself, so a normal weight does not rule it out.
    font.setBold(entry.bold || fontWeight_ == FontWeight::BOLD);
    font.setItalic(fontPosture_ == FontPosture::ITALIC);
    QTextOption option;
    option.setAlignment(alignmentFor(textAlign_));
    // Multiline text breaks between words where it can, and inside a word too long for the line.
    option.setWrapMode(multiline_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    for (QTextDocument* doc : {&d_->doc, &d_->masked}) {
        doc->setDefaultFont(font);
        doc->setDefaultTextOption(option);
        // A single line keeps its natural width and is placed in the view port when drawn.
        doc->setTextWidth(multiline_ ? std::max(1.0, viewPort_.width) : -1);
    }
    repaintOverlay();
}

// ---- selection and focus ------------------------------------------------------------------------

int StageText::selectionAnchorIndex() const { return d_->cursor.anchor(); }

int StageText::selectionActiveIndex() const { return d_->cursor.position(); }

void StageText::selectRange(int anchorIndex, int activeIndex) {
    const int end = int(plainText(d_->doc).size());
    // The first call places anchor and caret together and so drops an old selection; the second
    // moves the caret alone. With five characters, selectRange(2, 99) selects from 2 to 5.
    d_->cursor.setPosition(std::clamp(anchorIndex, 0, end));
    d_->cursor.setPosition(std::clamp(activeIndex, 0, end), QTextCursor::KeepAnchor);
    repaintOverlay();
}

bool StageText::hasFocus() const { return focusedEditor().unsafeGet() == this; }

void StageText::assignFocus() {
    if (!shown() || hasFocus()) return;
    // Listeners run below and may release the last other reference, so the editor holds itself
    // until the method ends.
    Ref<StageText> keep(this);
    // The other editor must be blurred while the shared reference still names it, since blur()
    // returns at once for an editor without the focus. This also puts its FOCUS_OUT ahead of the
    // FOCUS_IN here.
    if (Ref<StageText> other = focusedEditor().lock()) other->blur(SoftKeyboardTrigger::CONTENT_TRIGGERED);
    focusedEditor().reset(this);
    stage()->setFocus(focusToken_.get());
    InputMethodBridge::instance().attach(true);
    repaintOverlay();
    dispatchEvent(make<FocusEvent>(FocusEvent::FOCUS_IN, true, false));
    // A FOCUS_IN listener may already have ended the editing, and then no keyboard is announced.
    if (hasFocus())
        dispatchEvent(make<SoftKeyboardEvent>(SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE, true, false, nullptr,
                                              SoftKeyboardTrigger::CONTENT_TRIGGERED));
}

// The trigger is handed on to the deactivate event: user for Escape and a press outside, content
// for the other ways of losing the focus.
void StageText::blur(const QString& trigger) {
    if (!hasFocus()) return;
    Ref<StageText> keep(this);
    // Cleared before anything is dispatched, so listeners see hasFocus() as false and a nested
    // blur() returns at once.
    focusedEditor() = WeakRef<StageText>();
    // The stage's focus is cleared just when it is still this editor's token; if code has moved it
    // to another object, that choice stands.
    if (Stage* s = stage(); s && s->focus() == focusToken_.get()) s->setFocus(nullptr);
    InputMethodBridge::instance().attach(false);
    d_->preedit.clear();
    repaintOverlay();
    dispatchEvent(make<FocusEvent>(FocusEvent::FOCUS_OUT, true, false));
    dispatchEvent(make<SoftKeyboardEvent>(SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE, true, false, nullptr, trigger));
}

bool StageText::stillFocused() {
    if (!hasFocus()) return false;
    Stage* s = stage();
    // Three things must agree: the shared reference, the token in the stage's focus, and being
    // shown. If one of the last two fails, the editing ends here.
    if (s && s->focus() == focusToken_.get() && shown()) return true;
    blur(SoftKeyboardTrigger::CONTENT_TRIGGERED);
    return false;
}

void StageText::checkFocus() {
    if (Ref<StageText> editor = focusedEditor().lock()) editor->stillFocused();
}

void StageText::dispose() {
    if (disposed_) return;
    // Must come before the flag is set, because setStage() does nothing on a disposed editor.
    setStage(nullptr);
    disposed_ = true;
}

// ---- editing ------------------------------------------------------------------------------------

bool StageText::overlayKey(unsigned keyCode, unsigned charCode, const QString& text, bool down) {
    // False leaves the key to the stage.
    if (!shown() || !stillFocused()) return false;
    // Keys the device keeps for itself pass on to the application.
    if (keyCode == Keyboard::MENU || keyCode == Keyboard::SEARCH) return false;
    Ref<StageText> keep(this);
    if (down) {
        const bool go = dispatchEvent(make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, charCode, keyCode));
        // The focus is checked again, since a KEY_DOWN listener may have ended the editing. A
        // prevented key skips the edit, but is still reported as taken below.
        if (go && stillFocused()) editKey(keyCode, charCode, text);
    } else {
        dispatchEvent(make<KeyboardEvent>(KeyboardEvent::KEY_UP, true, false, charCode, keyCode));
        // Called for its effect: if a KEY_UP listener moved the stage's focus, the editing ends
        // now and not at the next frame.
        stillFocused();
    }
    return true;
}

// Caret moves break out of the switch and reach the repaint at the end. Cases that return have had
// their repaint from edited() or blur(), or changed nothing.
void StageText::editKey(unsigned keyCode, unsigned charCode, const QString& text) {
    QTextCursor& c = d_->cursor;
    const auto remove = [&](QTextCursor::MoveOperation towards) {
        if (!editable_) return;
        // With a selection just that is deleted; otherwise the cursor selects one character in the
        // given direction first. Backspace at the start of the text finds nothing to select, so no
        // CHANGE follows.
        if (!c.hasSelection()) c.movePosition(towards, QTextCursor::KeepAnchor);
        if (!c.hasSelection()) return;
        c.removeSelectedText();
        edited();
    };
    switch (keyCode) {
    case Keyboard::BACK:
        blur(SoftKeyboardTrigger::USER_TRIGGERED);
        return;
    case Keyboard::BACKSPACE:
        remove(QTextCursor::PreviousCharacter);
        return;
    case DELETE_KEY:
        remove(QTextCursor::NextCharacter);
        return;
    case Keyboard::LEFT:
        // Moves without KeepAnchor take the anchor along, so this and the other caret keys drop
        // the selection.
        c.movePosition(QTextCursor::Left);
        break;
    case Keyboard::RIGHT:
        c.movePosition(QTextCursor::Right);
        break;
    case Keyboard::UP:
        // A single line has no line above or below, so Up goes to its start and Down to its end.
        c.movePosition(multiline_ ? QTextCursor::Up : QTextCursor::Start);
        break;
    case Keyboard::DOWN:
        c.movePosition(multiline_ ? QTextCursor::Down : QTextCursor::End);
        break;
    case Keyboard::HOME:
        c.movePosition(QTextCursor::StartOfLine);
        break;
    case END_KEY:
        c.movePosition(QTextCursor::EndOfLine);
        break;
    case Keyboard::ENTER:
    case Keyboard::SOFT_RETURN:
        // In a single line Enter changes nothing, but its KEY_DOWN has been dispatched by then, so
        // a listener can act on it.
        if (multiline_ && insert(QStringLiteral("\n"))) edited();
        return;
    case Keyboard::TAB:
        return;
    default: {
        // The key's text comes first. If it is empty, a character code from 32 up stands in, so 65
        // types "A", while a control code types nothing.
        QString typed = text.isEmpty() && charCode >= 32 ? QString(QChar(char16_t(charCode))) : text;
        if (insert(typed)) edited();
        return;
    }
    }
    repaintOverlay();
}

// Shared by keys and the input method, so both obey the same limits. Returns whether the document
// changed, which callers use to decide on CHANGE.
bool StageText::insert(const QString& raw) {
    if (!editable_) return false;
    QString t;
    const bool digitsOnly = keyboard_ == SoftKeyboardType::NUMBER;
    for (QChar ch : raw) {
        // Has to precede the control-character test, which would otherwise throw breaks away in
        // multiline text too.
        if (ch == u'\n' || ch == u'\r') {
            if (multiline_) t += u'\n';
            continue;
        }
        if (ch.category() == QChar::Other_Control) continue;
        // isDigit() accepts decimal digits of other scripts as well, such as Persian ones.
        if (digitsOnly && !ch.isDigit()) continue;
        t += ch;
    }
    if (maxChars_ > 0) {
        // Selected characters are about to be replaced, so they count as free room: with a limit
        // of 10, 10 characters and 3 of them selected, 10 - (10 - 3) leaves room for 3.
        const int selected = d_->cursor.selectionEnd() - d_->cursor.selectionStart();
        const int room = maxChars_ - (int(plainText(d_->doc).size()) - selected);
        // Text set by code may exceed the limit and make the room negative. QString::left()
        // returns the whole string for a negative count, hence the floor of zero.
        t = t.left(std::max(0, room));
    }
    // Returning before insertText() keeps the selection when nothing is left to type.
    if (t.isEmpty()) return false;
    d_->cursor.insertText(t);
    return true;
}

void StageText::edited() {
    repaintOverlay();
    dispatchEvent(make<Event>(Event::CHANGE));
}

void StageText::inputMethodText(const QString& commit, const QString& preedit, int replaceFrom, int replaceLength) {
    if (!hasFocus()) return;
    bool changed = false;
    if (editable_ && replaceLength > 0) {
        QTextCursor& c = d_->cursor;
        const int end = int(plainText(d_->doc).size());
        // The range counts from the caret: at position 5, an offset of -2 and a length of 2 remove
        // characters 3 and 4. Clamping keeps a range that reaches past the text inside it.
        const int from = std::clamp(c.position() + replaceFrom, 0, end);
        c.setPosition(from);
        c.setPosition(std::clamp(from + replaceLength, 0, end), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        changed = true;
    }
    if (insert(commit)) changed = true;
    // An editor that is not editable shows no composition.
    d_->preedit = editable_ ? preedit : QString();
    QTextBlock block = d_->cursor.block();
    if (QTextLayout* layout = block.layout()) {
        // The composition goes into the layout of the caret's paragraph, not into the document, so
        // text() and the character limit do not count it and the masked copy does not show it.
        layout->setPreeditArea(d_->cursor.positionInBlock(), d_->preedit);
        // The document's text is unchanged by a composition, so it has to be told to lay this
        // paragraph out again.
        d_->doc.markContentsDirty(block.position(), block.length());
    }
    // CHANGE is for changes to the text; a composition alone just repaints.
    if (changed) edited();
    else repaintOverlay();
}

// ---- pointer ------------------------------------------------------------------------------------

void StageText::listenToStage(bool on) {
    Stage* s = stage();
    if (!s) return;
    if (!on) {
        // Removal goes through stage(), so it has to happen while that still returns the stage the
        // handles came from. Zero means not listening.
        if (pressHandle_) s->removeEventListener(MouseEvent::MOUSE_DOWN, pressHandle_, false);
        if (pressCaptureHandle_) s->removeEventListener(MouseEvent::MOUSE_DOWN, pressCaptureHandle_, true);
        pressHandle_ = pressCaptureHandle_ = 0;
        return;
    }
    // Every press on the stage, whatever its target and whatever stops it on the way.
    WeakRef<StageText> self(this);
    // Holds a weak reference, so the stage's listener list does not keep the editor alive.
    const auto handler = [self](Event& e) {
        if (Ref<StageText> editor = self.lock())
            if (auto* m = dynamic_cast<MouseEvent*>(&e)) editor->onStagePress(*m);
    };
    // The same handler is registered for both phases and may hear one press twice; onStagePress()
    // drops the repeat.
    pressCaptureHandle_ = s->addEventListener(MouseEvent::MOUSE_DOWN, handler, true);
    pressHandle_ = s->addEventListener(MouseEvent::MOUSE_DOWN, handler, false);
}

void StageText::onStagePress(MouseEvent& e) {
    if (lastPress_.get() == &e) return;  // heard in the capture phase already
    lastPress_ = Ref<Event>(&e);
    if (!shown()) return;
    const bool inside = viewPort_.contains(e.stageX, e.stageY);
    if (!inside) {
        // Covers presses on everything outside the view port, since the handler hears the whole
        // stage.
        if (hasFocus()) blur(SoftKeyboardTrigger::USER_TRIGGERED);
        return;
    }
    assignFocus();
    // The press is matched with what is drawn: bullets have other widths than the letters they
    // hide. The position found is valid in the real document, as both have the same length.
    QTextDocument& doc = d_->drawn(password_);
    const QPointF origin = textOrigin(doc);
    // A fuzzy hit gives the nearest position, so a press in the margin or past the end of the text
    // still places the caret.
    const int at = doc.documentLayout()->hitTest(QPointF(e.stageX, e.stageY) - origin, Qt::FuzzyHit);
    if (at >= 0) d_->cursor.setPosition(at);
    repaintOverlay();
}

// ---- drawing ------------------------------------------------------------------------------------

QPointF StageText::textOrigin(QTextDocument& doc) {
    // The caret, in document coordinates.
    double caretX = 0, caretY = 0, caretHeight = 0;
    const QTextBlock block = doc.findBlock(d_->cursor.position());
    if (QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const int inBlock = d_->cursor.position() - block.position();
        // A paragraph's length includes its end mark, so "ab" has length 3 and its last caret
        // position is 2.
        const QTextLine line = layout->lineForTextPosition(std::min(inBlock, std::max(0, block.length() - 1)));
        if (line.isValid()) {
            // The layout measures from its own corner; adding its position gives document
            // coordinates.
            caretX = line.cursorToX(inBlock) + layout->position().x();
            caretY = line.y() + layout->position().y();
            caretHeight = line.height();
        }
    }
    const bool focused = hasFocus();
    if (multiline_) {
        if (!focused) d_->scrollY = 0;
        else if (caretY + caretHeight - d_->scrollY > viewPort_.height) d_->scrollY = caretY + caretHeight - viewPort_.height;
        else if (caretY < d_->scrollY) d_->scrollY = caretY;
        return QPointF(viewPort_.x, viewPort_.y - d_->scrollY);
    }
    // One line: placed by its alignment when it fits; otherwise its start shows, and while the
    // editor has the focus the view follows the caret.
    const double width = doc.size().width();
    const bool rtl = doc.firstBlock().textDirection() == Qt::RightToLeft;
    // Centres the line vertically: a document 20 high in a view 40 high starts 10 down.
    const double top = viewPort_.y + (viewPort_.height - doc.size().height()) / 2;
    if (width <= viewPort_.width) {
        d_->scrollX = 0;
        // The document is just as wide as its text, so Qt has no spare width to align in and the
        // alignment is worked out here. In a view 200 wide, text 80 wide starts at 120 for right
        // and 60 for centre.
        QString a = textAlign_.toLower();
        if (a == TextFormatAlign::START || a == TextFormatAlign::JUSTIFY) a = rtl ? TextFormatAlign::RIGHT : TextFormatAlign::LEFT;
        else if (a == TextFormatAlign::END) a = rtl ? TextFormatAlign::LEFT : TextFormatAlign::RIGHT;
        double x = 0;
        if (a == TextFormatAlign::RIGHT) x = viewPort_.width - width;
        else if (a == TextFormatAlign::CENTER) x = (viewPort_.width - width) / 2;
        return QPointF(viewPort_.x + x, top);
    }
    // Right-to-left text starts at its right edge: text 150 wide in a view 100 wide is placed at
    // -50, which hides its end on the left.
    const double start = rtl ? viewPort_.width - width : 0;
    if (!focused) {
        d_->scrollX = 0;
    } else {
        // In a view 100 wide, a left-to-right caret at 130 is 32 past the limit of 98, so scrollX
        // becomes 32. Moving it back to 10 puts it at -22, and scrollX drops by 24 to 8, which
        // shows the caret at 2.
        const double onScreen = start - d_->scrollX + caretX;
        if (onScreen > viewPort_.width - PADDING) d_->scrollX += onScreen - (viewPort_.width - PADDING);
        else if (onScreen < PADDING) d_->scrollX -= PADDING - onScreen;
    }
    return QPointF(viewPort_.x + start - d_->scrollX, top);
}

void StageText::paintOverlay(QPainter& p) {
    if (!shown() || viewPort_.isEmpty()) return;
    QTextDocument& doc = d_->drawn(password_);
    const QPointF origin = textOrigin(doc);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    // Set before the translation, because the view port is in stage coordinates. Intersecting
    // keeps a clip the painter already has.
    p.setClipRect(QRectF(viewPort_.x, viewPort_.y, viewPort_.width, viewPort_.height), Qt::IntersectClip);
    p.translate(origin);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // A cursor position of -1 draws no caret.
    ctx.cursorPosition = hasFocus() ? d_->cursor.position() : -1;
    ctx.palette.setColor(QPalette::Text, QColor::fromRgb(color_));
    if (d_->cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        // A selection's cursor must belong to the document being drawn, which may be the masked
        // copy, so it is rebuilt there from the indices.
        selection.cursor = QTextCursor(&doc);
        selection.cursor.setPosition(d_->cursor.anchor());
        selection.cursor.setPosition(d_->cursor.position(), QTextCursor::KeepAnchor);
        selection.format.setBackground(QColor(0x33, 0x99, 0xFF));
        selection.format.setForeground(Qt::white);
        ctx.selections.append(selection);
    }
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

RT_REGISTER_CLASS(StageText, "rt.text::StageText", "rt.events::EventDispatcher")

}  // namespace rt
