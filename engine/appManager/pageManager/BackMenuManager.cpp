/*
 * Steps its clip one frame forward on each ENTER_FRAME while the history is longer than
 * minHistoryRequired, and one frame back otherwise.
 */
#include "BackMenuManager.h"

#include "History.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

BackMenuManager::BackMenuManager() : BackMenuManager(rt::Symbol::of<BackMenuManager>()) {}

BackMenuManager::BackMenuManager(const rt::Symbol* art) : rt::MovieClip(art) {
    stop();
    // If a step back exists at creation, the clip starts at its last frame.
    if (History::backAvailable()) gotoAndStop(rt::Value(totalFrames()));
    addEventListener(rt::Event::ENTER_FRAME, this, &BackMenuManager::anim);
}

void BackMenuManager::anim() {
    if (History::length() > minHistoryRequired)
        nextFrame();
    else
        prevFrame();
}

RT_REGISTER_CLASS(BackMenuManager, "appManager.pageManager.BackMenuManager", "rt.display.MovieClip")
