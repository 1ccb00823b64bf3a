/*
 * Sets a button's look, caption and picture at once, but puts off the costly part, shaping the
 * caption and loading the picture. That part starts in setUp, waits for the stage if there is none
 * yet, then for the button to stand above a line near the bottom of the screen, and runs once per
 * setUp. Separately, while on the stage the button listens to the application's key events, so
 * that the back key can press it by its title. Leaving the stage ends both the key listening and
 * the position watch.
 */
#include "popForm/PopButton.h"

#include <algorithm>

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "popForm/PopButtonData.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/TextField.h"

QStringList PopButton::backList;

PopButton::PopButton(const QString& title, const rt::Value& id, uint32_t frame, const rt::Value& data)
    : PopButton(rt::Symbol::of<PopButton>(), title, id, frame, data) {}

PopButton::PopButton(const rt::Symbol* art, const QString& title, const rt::Value& id, uint32_t frame,
                     const rt::Value& data)
    : rt::MovieClip(art) {
    stop();
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    soundMC = Obj::get<rt::MovieClip>(QStringLiteral("sound_mc"), this);
    // Comes before the early return below, so a button that its page sets up later already follows
    // the stage and the back key.
    checkStage();
    if (title.isEmpty() && id.strictEquals(rt::Value(0)) && frame == 1 && data.isNullish()) {
        rt::trace(QStringLiteral("It should be the default values for the button"));
        return;
    }
    setUp(title, id, frame, data, QString());
}

PopButton::~PopButton() = default;

void PopButton::setUp(const QString& titleIn, const rt::Value& idIn, uint32_t frame, const rt::Value& data,
                      const QString& imageURL) {
    QString newTitle = titleIn;
    rt::Value newId = idIn;
    // A PopButtonData wins over the plain arguments. The tap setting is touched only here, so
    // without such data the button keeps the one it has.
    if (const auto* d = data.as<PopButtonData>()) {
        frame = d->buttonFrame;
        newId = d->id;
        newTitle = d->title;
        setMouseEnabled(d->selectable);
    }
    buttonImageURL = imageURL;
    // The frame has to change before the children are looked up, because another frame can hold
    // other children.
    gotoAndStop(rt::Value(double(frame)));
    if (imageURL.isNull() && myLightImage) {
        myLightImage->setVisible(false);  // a button set up again without a picture shows none
        myLightImage = nullptr;
    }
    if (!imageURL.isNull()) {
        rt::trace(QStringLiteral("♠ the button image is not null : ") + imageURL);
        myLightImage = Obj::findThisClass<LightImage>(this, true);
        if (myLightImage) myLightImage->setVisible(true);
    }
    txtTF = nullptr;
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("txt_txt"), this)) {
        txtTF = Obj::get<rt::TextField>(QStringLiteral("txt_txt"), holder);
        // The language module formats every field added under the root; this makes it look again.
        if (txtTF) txtTF->dispatchEvent(rt::make<rt::Event>(rt::Event::ADDED, true));
    }
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    ID = newId;
    title = newTitle;
    // Lets createElements run again. A frame watch left from an earlier setUp stays valid, since
    // it reads the caption and picture from the fields when it fires.
    rendered_ = false;
    const bool picture = !imageURL.isNull();
    if (txtTF) {
        // A caption shown before is taken down with its snapshot.
        TextPutter::OnButton(txtTF.get(), QString(), false, false, false, false, 0, false);
        // An empty title leaves myTitle alone. After "Yes", a setUp with an empty title and no
        // picture renders no caption, while one with a picture renders "Yes" again.
        if (!newTitle.isEmpty()) myTitle = newTitle;
        if (!newTitle.isEmpty() || picture) controllTextOnStage();
    } else if (picture) {
        controllTextOnStage();
    }
    // Tied to the click event and not to the pointer, so a press by the back key, which checkBack
    // turns into a click, sounds too.
    if (soundMC) addEventListener(rt::MouseEvent::CLICK, this, &PopButton::playAsound);
}

// ---- rendering near the screen ------------------------------------------------------------------

void PopButton::controllTextOnStage() {
    // The stage position means nothing before the button is on the stage, so the check waits for
    // that event and its listener removes itself after one use.
    if (stage()) {
        controllPosition();
        return;
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &PopButton::onAddedToStageForText);
}

void PopButton::onAddedToStageForText(rt::Event&) {
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &PopButton::onAddedToStageForText);
    controllPosition();
}

namespace {
/// A button on the screen renders wherever it stands; only those further down wait.
double renderLineOf(const rt::DisplayObject& button) {
    // The taller of the two limits counts: a stage 1920 high gives 1920, one 1000 high still gives
    // 1400.
    const rt::Stage* stage = button.stage();
    return stage ? std::max(PopButton::renderLine, double(stage->stageHeight())) : PopButton::renderLine;
}
}  // namespace

// Renders at once when the button's origin is above the line, otherwise starts a check on each
// frame. With the line at 1400, y 1399 renders and y 1400 waits. The flag watching_ keeps a second
// setUp from adding the frame listener again.
void PopButton::controllPosition() {
    if (localToGlobal(rt::Point(0, 0)).y < renderLineOf(*this)) {
        createElements();
        return;
    }
    if (!watching_) {
        watching_ = true;
        addEventListener(rt::Event::ENTER_FRAME, this, &PopButton::controllPosition2);
    }
}

void PopButton::controllPosition2(rt::Event&) {
    // The test is the exact opposite of the one in controllPosition; the two must stay in step, or
    // a waiting button could render at another height than a new one.
    if (!stage() || localToGlobal(rt::Point(0, 0)).y >= renderLineOf(*this)) return;
    watching_ = false;
    removeEventListener(rt::Event::ENTER_FRAME, this, &PopButton::controllPosition2);
    createElements();
}

// The flag is set before any work, so a repeated call does nothing until setUp clears it. The
// picture is loaded first because a button without a caption field may still have one.
void PopButton::createElements() {
    if (rendered_) return;
    rendered_ = true;
    if (myLightImage) myLightImage->setUp(buttonImageURL, true, 0, 0, 0, 0, true);
    if (!txtTF) return;
    if (txtTF->multiline())
        TextPutter::onTextArea(txtTF.get(), myTitle, true, true, false, 0, true, false, -1, false, 0);
    else
        TextPutter::OnButton(txtTF.get(), myTitle, true, true, false, false, 0, false);
}

// ---- stage and keys -----------------------------------------------------------------------------

void PopButton::checkStage() {
    if (stage()) listenOnStage();
    else addEventListener(rt::Event::ADDED_TO_STAGE, this, &PopButton::onAddedToStage);
}

void PopButton::onAddedToStage(rt::Event&) {
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &PopButton::onAddedToStage);
    listenOnStage();
}

void PopButton::listenOnStage() {
    // This listener sits on the application, not on the button, so unLoad has to take it off;
    // otherwise a button off the stage would still get key events.
    rt::NativeApplication::nativeApplication()->addEventListener(rt::KeyboardEvent::KEY_DOWN, this,
                                                                 &PopButton::checkBack);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &PopButton::unLoad);
}

void PopButton::unLoad(rt::Event&) {
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &PopButton::unLoad);
    if (watching_) removeEventListener(rt::Event::ENTER_FRAME, this, &PopButton::controllPosition2);
    watching_ = false;
    rt::NativeApplication::nativeApplication()->removeEventListener(rt::KeyboardEvent::KEY_DOWN, this,
                                                                    &PopButton::checkBack);
    // Back on the stage later, it listens again.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &PopButton::onAddedToStage);
}

void PopButton::checkBack(rt::KeyboardEvent& event) {
    // Compares with title, the last one given to setUp, and not with myTitle, which may be older.
    if (!Obj::getVisible(this) || !backList.contains(title)) return;
    const bool space = event.keyCode == rt::Keyboard::SPACE && debug_windowSpace;
    if (!space && event.keyCode != rt::Keyboard::BACK) return;
    dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
    dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN, true));
    dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP, true));
    // Marks the key as handled, so that the platform's own action for it does not follow.
    event.preventDefault();
}

void PopButton::playAsound(rt::Event&) {
    if (soundMC) soundMC->play();
}

RT_REGISTER_CLASS(PopButton, "popForm.PopButton", "rt.display.MovieClip")
