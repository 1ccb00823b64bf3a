/*
 * Keeps a native text editor in step with a sprite of the display list. Reaching the stage runs
 * setUp, which makes the editor; reposeTextArea then places it at every frame, and leaving the
 * stage runs unLoad, which saves the text in keptText_ and disposes of the editor. The tool bar's
 * events change the size and alignment shared by all pads, store them and pass them to this pad's
 * editor.
 */
#include "textPad/TextPad.h"

#include <algorithm>

#include "Tolvar/Obj.h"
#include "runtime/core/Error.h"
#include "runtime/display/Point.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Parts.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/StageText.h"
#include "runtime/text/StageTextInitOptions.h"
#include "textPad/TextPadTopMenu.h"

// Shared by all pads, but a button restyles just the editor of its own pad; another takes the new
// value at its next setUp.
double TextPad::mySize = 30;
QString TextPad::myAlign = QStringLiteral("right");

rt::Ref<rt::SharedObject> TextPad::myCash() { return rt::SharedObject::getLocal(QStringLiteral("textPadDefaults"), QStringLiteral("/")); }

TextPad::TextPad(const rt::Rectangle& area, const QString& optionTitle) : myArea(area) {
    topMenu = rt::make<TextPadTopMenu>(area.width, optionTitle);
    addChild(topMenu.get());

    // Stored values are taken as they are; the buttons bring them back into range.
    rt::Ref<rt::Object> stored = myCash()->data();
    if (stored->hasOwnProperty(cash_size)) mySize = stored->get(cash_size).toNumber();
    if (stored->hasOwnProperty(cashed_align)) myAlign = stored->get(cashed_align).toString();

    topMenu->addEventListener(TextPadTopMenu::EVENT_SIZE_INCREASE, this, &TextPad::increasSize);
    topMenu->addEventListener(TextPadTopMenu::EVENT_SIZE_DECREASE, this, &TextPad::decreaseSize);
    topMenu->addEventListener(TextPadTopMenu::EVENT_CHANGE_ALIGNMENT, this, &TextPad::switchAlign);

    // Touches on the pad stay with the pad.
    graphics()->beginFill(0, 0);
    // The invisible rectangle also gives the pad its full height in getBounds, by which
    // reposeTextArea measures the editor.
    graphics()->drawRect(0, 0, area.width, area.height);
    graphics()->endFill();
    controllStage();
}

void TextPad::setVisible(bool on) {
    rt::Sprite::setVisible(on);
    if (textArea) textArea->setVisible(on);
}

void TextPad::decreaseSize() {
    mySize = std::max(10.0, mySize - 1);
    store(cash_size, mySize);
    applySize();
}

void TextPad::increasSize() {
    mySize = std::min(80.0, mySize + 1);
    store(cash_size, mySize);
    applySize();
}

// Anything but "left" turns into "left", so an odd stored value is gone after one press.
void TextPad::switchAlign() {
    myAlign = myAlign == QLatin1String("left") ? QStringLiteral("right") : QStringLiteral("left");
    store(cashed_align, myAlign);
    if (textArea) textArea->setTextAlign(myAlign);
}

void TextPad::applySize() {
    if (textArea) textArea->setFontSize(int(mySize));
}

// The value is set before the flush, and a failed flush is only logged, so the caller still goes
// on to restyle the editor.
void TextPad::store(const QString& key, const rt::Value& value) {
    rt::Ref<rt::SharedObject> cash = myCash();
    cash->data()->set(key, value);
    try {
        cash->flush();
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("Text pad defaults cannot be stored : ") + e.message());
    }
}

void TextPad::controllStage() {
    if (stage()) setUp();
    // Stays in place after unLoad, so that each return to the stage makes a new editor.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &TextPad::setUp);
}

void TextPad::setUp() {
    if (textArea) return;
    textArea = rt::makePart<rt::StageText>(this, rt::make<rt::StageTextInitOptions>(true).get());
    textArea->setAutoCapitalize(QStringLiteral("none"));
    textArea->setAutoCorrect(false);
    textArea->setColor(0);
    textArea->setDisplayAsPassword(false);
    textArea->setEditable(true);
    textArea->setFontPosture(QStringLiteral("normal"));
    textArea->setFontWeight(QStringLiteral("normal"));
    textArea->setFontSize(int(mySize));
    textArea->setTextAlign(myAlign);
    // The text of the editor dropped when the pad left the stage comes back with it.
    textArea->setText(keptText_);
    reposeTextArea();
    // Added after setText, so a change raised while the kept text is put back does not reach the
    // owner.
    textArea->addEventListener(rt::Event::CHANGE, this, &TextPad::dispatchChangeEvent);
    addEventListener(rt::Event::ENTER_FRAME, this, &TextPad::reposeTextArea);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TextPad::unLoad);
}

void TextPad::dispatchChangeEvent() { dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE)); }

void TextPad::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &TextPad::reposeTextArea);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TextPad::unLoad);
    if (!textArea) return;
    keptText_ = textArea->text();
    textArea->removeEventListener(rt::Event::CHANGE, this, &TextPad::dispatchChangeEvent);
    textArea->dispose();
    textArea = nullptr;
}

void TextPad::reposeTextArea() {
    if (!textArea) return;
    rt::Stage* s = stage();
    if (!s) return;
    rt::Rectangle port = getBounds(s);
    const double bar = topMenu->getBounds(s).height;
    port.y += bar;
    port.height -= bar;
    // Two points are converted and subtracted to get the margin at the pad's scale without its
    // position: at half scale 16 becomes 8, and a port 300 wide shrinks to 284.
    const double inset = localToGlobal(rt::Point(innerMargin, 0)).x - localToGlobal(rt::Point(0, 0)).x;
    port.x += inset;
    port.width = std::max(0.0, port.width - 2 * inset);
    textArea->setViewPort(port);
    // A native editor lies above everything: it shows only while nothing covers the pad.
    const bool reachable = Obj::getVisible(this) && Obj::isAccesibleByMouse(this, true);
    // Set only when it changes, as this runs at every frame; a covered editor is detached, not
    // disposed of, so text() still reads from it.
    if (reachable && textArea->stage() != s) textArea->setStage(s);
    else if (!reachable && textArea->stage()) textArea->setStage(nullptr);
}

QString TextPad::text() const {
    QString t = textArea ? textArea->text() : keptText_;
    t.replace(QChar(0x0D), QChar(0x0A));
    return t;
}

void TextPad::setText(const QString& text) {
    if (textArea) textArea->setText(text);
    else keptText_ = text;
    // Reported even when the text is the same, so a CHANGE listener that calls setText would set
    // itself off again.
    dispatchChangeEvent();
}

RT_REGISTER_CLASS(TextPad, "textPad.TextPad", "rt.display.Sprite")
