/*
 * Moves the timeline one frame per call, back to leave and forward to enter, or lets the holder
 * step when the content animates itself.
 */
#include "AnimatedArea.h"

#include "appManager/mains/App.h"

bool AnimatedArea::stepOut(AnimatedContainer& holder, bool selfAnimated) {
    if (selfAnimated) return holder.prev();
    // Already on frame 1, prevFrame stays there, so this same call reports the end.
    if (App::skipAnimations) gotoAndStop(rt::Value(1));
    prevFrame();
    return currentFrame() == 1;
}

void AnimatedArea::stepIn(AnimatedContainer& holder, bool selfAnimated) {
    if (selfAnimated) {
        gotoAndStop(rt::Value(totalFrames()));
        if (holder.next()) holder.dispatchPageReadyEventOnceForPage();
        return;
    }
    if (App::skipAnimations) gotoAndStop(rt::Value(totalFrames()));
    nextFrame();
    if (currentFrame() == totalFrames()) holder.dispatchPageReadyEventOnceForPage();
}
