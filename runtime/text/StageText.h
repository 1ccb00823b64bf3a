#pragma once
// The native text editor: an editable box drawn above the whole display list, never part of it
// and never hit-tested, placed by a view port in stage coordinates.
//
// It edits logical-order text; the editor itself orders and shapes it (Qt's text layout does the
// bidi and the Persian joining), so Persian typed here reads right. It takes keys and input-method
// text while it has the focus, and keeps every key it takes from the stage and from
// NativeApplication's key listeners: Backspace deletes a character and never acts as the back
// key. Escape (the device's back key) closes the keyboard and ends the editing.
//
//   editor_ = rt::make<rt::StageText>(rt::make<rt::StageTextInitOptions>(false).get());
//   editor_->setStage(field->stage());
//   editor_->setViewPort(field->getBounds(field->stage()));
//   editor_->addEventListener(rt::FocusEvent::FOCUS_OUT, this, &Editor::saveChanges);
//   editor_->assignFocus();
//
// Events, on the editor: KeyboardEvent KEY_DOWN (cancelable: preventing it keeps the key from
// editing) and KEY_UP for every key taken; Event.CHANGE after each edit by the user (not after
// setText); FocusEvent FOCUS_IN and FOCUS_OUT; SoftKeyboardEvent SOFT_KEYBOARD_ACTIVATE and
// SOFT_KEYBOARD_DEACTIVATE as the keyboard opens and closes.
//
// The focus: one editor at a time has it. It is taken by assignFocus() or a press inside the
// view port, and lost to another editor, to a press on the stage outside the view port, to
// Escape, to hiding, detaching or disposing the editor, and to code that sets the stage's focus
// (stage->setFocus(nullptr) ends the editing). A listener that drops the stage's focus while the
// editor dispatches a key event is heard at once; other code at the next frame tick.
//
// Line breaks: setText takes CR, LF, CR LF and LF CR as one break each; text() writes every break
// as CR.
#include <QString>
#include <memory>

#include "runtime/display/Rectangle.h"
#include "runtime/display/StageOverlay.h"
#include "runtime/events/EventDispatcher.h"

class QPointF;
class QTextDocument;

namespace rt {

class InteractiveObject;
class MouseEvent;
class Stage;
class StageTextInitOptions;

class StageText : public EventDispatcher, private StageOverlay {
    RT_OBJECT("rt.text::StageText")
public:
    explicit StageText(const StageTextInitOptions* options = nullptr);
    ~StageText() override;

    /// The stage the editor is drawn on; null takes it off (and ends its editing).
    Stage* stage() const;
    void setStage(Stage* stage);
    /// Where the editor lies, in stage coordinates.
    Rectangle viewPort() const { return viewPort_; }
    void setViewPort(const Rectangle& r);
    bool visible() const { return visible_; }
    void setVisible(bool on);

    QString text() const;
    void setText(const QString& text);
    bool multiline() const { return multiline_; }

    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb);
    /// A font name of the art or the code, drawn through the font map; empty for the default face.
    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& name);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    QString fontWeight() const { return fontWeight_; }
    void setFontWeight(const QString& weight);
    QString fontPosture() const { return fontPosture_; }
    void setFontPosture(const QString& posture);
    /// A TextFormatAlign value: left, right, center, justify, start or end.
    QString textAlign() const { return textAlign_; }
    void setTextAlign(const QString& align);

    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool on);
    /// The most characters typing may leave; 0 for no limit. Text set by code is not cut.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    bool editable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    /// "number" takes digits only; the other keyboards take any text.
    QString softKeyboardType() const { return keyboard_; }
    void setSoftKeyboardType(const QString& type) { keyboard_ = type; }
    QString returnKeyLabel() const { return returnKey_; }
    void setReturnKeyLabel(const QString& label) { returnKey_ = label; }
    QString autoCapitalize() const { return autoCapitalize_; }
    void setAutoCapitalize(const QString& mode) { autoCapitalize_ = mode; }
    bool autoCorrect() const { return autoCorrect_; }
    void setAutoCorrect(bool on) { autoCorrect_ = on; }

    int selectionAnchorIndex() const;
    int selectionActiveIndex() const;
    /// Selects from `anchor` to `active`; equal indices place the caret.
    void selectRange(int anchorIndex, int activeIndex);
    /// Takes the focus and opens the keyboard, when the editor is on a stage and visible.
    void assignFocus();
    /// Whether this editor has the focus now.
    bool hasFocus() const;
    /// Takes the editor off its stage for good; later calls do nothing.
    void dispose();

    /// Text from the input method: `commit` replaces `replaceLength` characters from `replaceFrom`
    /// (relative to the caret) and `preedit` shows at the caret until the next event. The window
    /// hands its input-method events here while the editor has the focus.
    void inputMethodText(const QString& commit, const QString& preedit = QString(), int replaceFrom = 0,
                         int replaceLength = 0);

    /// One frame tick: the focused editor notices that code moved the stage's focus.
    static void checkFocus();

private:
    struct Editor;

    void paintOverlay(QPainter& painter) override;
    Rectangle overlayArea() const override { return viewPort_; }
    bool overlayKey(unsigned keyCode, unsigned charCode, const QString& text, bool down) override;

    bool shown() const;
    /// False (after ending the editing) when code moved the stage's focus away from the editor.
    bool stillFocused();
    void blur(const QString& trigger);
    void editKey(unsigned keyCode, unsigned charCode, const QString& text);
    bool insert(const QString& text);
    void edited();
    void onStagePress(MouseEvent& e);
    void listenToStage(bool on);
    void styleChanged();
    /// Where the document's origin lies on the stage, the view scrolled to show the caret.
    QPointF textOrigin(QTextDocument& doc);

    std::unique_ptr<Editor> d_;
    WeakRef<Stage> stage_;
    Ref<InteractiveObject> focusToken_;  // what the stage's focus holds while the editor has it
    Rectangle viewPort_;
    bool multiline_ = false;
    bool visible_ = true;
    bool disposed_ = false;
    uint32_t color_ = 0;
    QString fontFamily_;
    int fontSize_ = 12;
    QString fontWeight_;
    QString fontPosture_;
    QString textAlign_;
    bool password_ = false;
    int maxChars_ = 0;
    bool editable_ = true;
    QString keyboard_;
    QString returnKey_;
    QString autoCapitalize_;
    bool autoCorrect_ = false;
    quint64 pressHandle_ = 0;
    quint64 pressCaptureHandle_ = 0;
    Ref<Event> lastPress_;  // held, so that a later press cannot reuse its address
};

}  // namespace rt
