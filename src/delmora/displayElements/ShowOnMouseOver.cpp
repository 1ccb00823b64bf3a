/*
 * Fades a highlight in while the pointer is held down over it. controllStage waits for a stage,
 * then listens there for presses and releases, which only set mousControll; controllMe checks that
 * flag and the pointer's position each frame and calls bring or fade. unLoad takes the listeners
 * off and waits for the next stage, so the cycle repeats when the clip is moved.
 */
#include "ShowOnMouseOver.h"

#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"

ShowOnMouseOver::ShowOnMouseOver() : ShowOnMouseOver(rt::Symbol::of<ShowOnMouseOver>()) {}

ShowOnMouseOver::ShowOnMouseOver(const rt::Symbol* art) : rt::MovieClip(art) {
    back_mc = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    setAlpha(0);
    controllStage();
}

void ShowOnMouseOver::controllStage() {
    rt::Stage* s = stage();
    // The constructor calls this too, usually before there is a stage to listen on; the method
    // then runs again when the clip is added to one.
    if (!s) {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &ShowOnMouseOver::controllStage);
        return;
    }
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ShowOnMouseOver::controllStage);
    // Dark whenever it comes on the stage: the art that places it sets its look after it is made,
    // and a held finger brings it in from nothing.
    AnimData::cansel(this);
    setAlpha(0);
    onFadeProccess = onBackProccess = false;
    listenedStage = s;
    s->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ShowOnMouseOver::enableControll, false, 0, true);
    s->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ShowOnMouseOver::disableControll, false, 0, true);
    addEventListener(rt::Event::ENTER_FRAME, this, &ShowOnMouseOver::controllMe);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ShowOnMouseOver::unLoad);
}

bool ShowOnMouseOver::isEnabled(const rt::DisplayObject* target) {
    for (const rt::DisplayObject* o = target; o && o != o->stage(); o = o->parent()) {
        auto* interactive = dynamic_cast<const rt::InteractiveObject*>(o);
        if (interactive && !interactive->mouseEnabled()) return false;
    }
    return true;
}

void ShowOnMouseOver::controllMe() {
    rt::Stage* s = stage();
    // Presses are heard anywhere on the stage, so a finger that goes down elsewhere and slides
    // over the clip also brings it in.
    if (!mousControll || !isEnabled(this) || !s) {
        fade();
        return;
    }
    if (hitTestPoint(s->mouseX(), s->mouseY(), false))
        bring();
    else
        fade();
}

void ShowOnMouseOver::bring() {
    // controllMe asks on every frame; without this check the fade would be cancelled and restarted
    // each time. bring and fade each clear the other's flag, so a change of direction gets
    // through.
    if (onBackProccess) return;
    AnimData::cansel(this);
    onFadeProccess = false;
    AnimData::fadeIn(this);
    onBackProccess = true;
}

void ShowOnMouseOver::fade() {
    if (onFadeProccess) return;
    AnimData::cansel(this);
    onBackProccess = false;
    AnimData::fadeOut(this);
    onFadeProccess = true;
}

void ShowOnMouseOver::unLoad() {
    // By now stage() may no longer give the stage that was listened on, so the remembered one is
    // used, if it still exists.
    if (auto s = listenedStage.lock()) {
        s->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ShowOnMouseOver::enableControll);
        s->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ShowOnMouseOver::disableControll);
    }
    removeEventListener(rt::Event::ENTER_FRAME, this, &ShowOnMouseOver::controllMe);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ShowOnMouseOver::unLoad);
    // A button moved to another place (a row takes its buttons in) comes back on the stage.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &ShowOnMouseOver::controllStage);
}

RT_REGISTER_CLASS(ShowOnMouseOver, "delmora.displayElements.ShowOnMouseOver", "rt.display.MovieClip")
