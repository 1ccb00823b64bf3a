#include "InputTexts.h"

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"

InputTexts::InputTexts() : InputTexts(rt::Symbol::of<InputTexts>()) {}

InputTexts::InputTexts(const rt::Symbol* art) : rt::MovieClip(art) {
    tf = Obj::findThisClass<rt::TextField>(this);
    stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &InputTexts::anim);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &InputTexts::unLoad);
    if (!tf) {
        rt::Log::write(QStringLiteral("InputTexts: the art holds no text field"));
        return;
    }
    tf->setText(QString());
    tf->addEventListener(rt::Event::CLOSE, this, &InputTexts::imChanged);
    // Heard before the editor's own listener, which registers later.
    tf->addEventListener(rt::Event::CHANGE, this, &InputTexts::fieldChanged);
}

void InputTexts::setUp(bool isPassword, const QString& keyBoardType, bool isArabic) {
    keyBoardTypeCashed = keyBoardType;
    isArabicCash = isArabic;
    this->isPassword = isPassword;
    if (!tf) return;
    tf->setDisplayAsPassword(isPassword);
    attach(false);
}

void InputTexts::clearAfterClick() {
    if (!tf) return;
    // The field keeps masking, so the native editor masks the typing from the first key; only
    // the display copy, while it shows the hint, reads plainly.
    attach(true);
    showingHint = true;
    maskDisplayCopy();
}

void InputTexts::attach(bool clearInput) {
    showingHint = false;
    clearing = clearInput;
    editor_ = FarsiInputCorrection::setUp(tf.get(), keyBoardTypeCashed, isArabicCash, true, clearInput, false, true,
                                          true, QStringLiteral("default"), nullptr);
}

rt::Ref<FarsiInputCorrection> InputTexts::editor() const { return editor_.lock(); }

QString InputTexts::text() const { return tf ? tf->text() : QString(); }

void InputTexts::setText(const QString& text) {
    if (!tf) return;
    tf->setText(text);
    tf->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
}

void InputTexts::fieldChanged() {
    // Typed or set text replaces the hint.
    if (!showingHint) return;
    showingHint = false;
    maskDisplayCopy();
}

void InputTexts::maskDisplayCopy() {
    auto editor = editor_.lock();
    rt::TextField* copy = editor ? editor->displayField() : nullptr;
    if (!copy) return;
    const bool mask = isPassword && !showingHint;
    if (copy->displayAsPassword() == mask) return;
    copy->setDisplayAsPassword(mask);
    // Bullets draw in a device font; the hint in the field's own.
    copy->setEmbedFonts(mask ? false : tf->embedFonts());
}

void InputTexts::imChanged() { dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE)); }

void InputTexts::anim() {
    // A display copy made anew when the box comes back to the stage starts masked.
    if (showingHint) maskDisplayCopy();
    if (isWrong)
        nextFrame();
    else
        prevFrame();
}

void InputTexts::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &InputTexts::anim);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &InputTexts::unLoad);
}

RT_REGISTER_CLASS(InputTexts, "delmora.displayElements.InputTexts", "rt.display.MovieClip")
