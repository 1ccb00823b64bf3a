/*
 * Moves a timeline towards the frame in currentPage, one frame per tick in either direction.
 * goHome and goInternalPage only set that target and clear eventDispatched; anim does the stepping
 * on ENTER_FRAME and reports the arrival.
 */
#include "MainAnim.h"

#include "appManager/event/AppEvent.h"
#include "appManager/mains/App.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

MainAnim* MainAnim::ME = nullptr;

MainAnim::MainAnim() : MainAnim(rt::Symbol::of<MainAnim>()) {}

MainAnim::MainAnim(const rt::Symbol* art) : rt::MovieClip(art) {
    ME = this;
    stop();
    const auto labels = currentLabels();
    // A missing label leaves its position at frame 1.
    if (labels.size() >= 1) frame_home = unsigned(labels[0].frame);
    if (labels.size() >= 2) frame_internal = unsigned(labels[1].frame);
    addEventListener(rt::Event::ENTER_FRAME, this, &MainAnim::anim);
}

void MainAnim::anim() {
    if (App::skipAnimations) gotoAndStop(rt::Value(currentPage));
    if (unsigned(currentFrame()) < currentPage) nextFrame();
    else if (unsigned(currentFrame()) > currentPage) prevFrame();
    // Tested after the step, so the arrival is reported in the tick that reaches the frame. A
    // request for the position already held is answered on the next tick too.
    if (unsigned(currentFrame()) == currentPage && !eventDispatched) {
        eventDispatched = true;
        dispatchEvent(rt::make<AppEvent>(QString(), AppEvent::MAIN_ANIM_IS_READY, QString()));
    }
}

void MainAnim::goHome() {
    currentPage = frame_home;
    eventDispatched = false;
}

void MainAnim::goInternalPage() {
    currentPage = frame_internal;
    eventDispatched = false;
}

RT_REGISTER_CLASS(MainAnim, "appManager.animatedPages.MainAnim", "rt.display.MovieClip")
