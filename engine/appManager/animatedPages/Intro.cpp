/*
 * Reports the end of a timeline through scripts attached to frames by an index that counts from 0,
 * so index 1 is frame 2.
 */
#include "Intro.h"

#include "Constants.h"
#include "runtime/art/Symbol.h"
#include "runtime/events/Event.h"
#include "runtime/system/ClassRegistry.h"

Intro::Intro() : Intro(rt::Symbol::of<Intro>()) {}

Intro::Intro(const rt::Symbol* art) : rt::MovieClip(art) {
    if (totalFrames() >= 2) addFrameScript(1, [this] { frame2(); });
    addFrameScript(totalFrames() - 1, [this] { introIsOver(); });
    stop();
}

void Intro::introIsOver() {
    stop();
    dispatchEvent(rt::make<rt::Event>(IM_FINISHED));
}

void Intro::frame2() {
    // Of 40 frames it plays on from 38, so the last frame's script still runs and reports the end.
    if (Constants::debug_skip_intro) gotoAndPlay(rt::Value(totalFrames() - 2));
}

RT_REGISTER_CLASS(Intro, "appManager.animatedPages.Intro", "rt.display.MovieClip")
