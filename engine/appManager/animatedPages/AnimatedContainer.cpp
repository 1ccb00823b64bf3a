/*
 * Steps the timeline of whatever clip held() returns, one frame per call, towards the end of its
 * entrance or of its exit. readFrames sets the two target frames for a clip, and next and prev
 * compare the clip's current frame with them. With nothing held, both report completion at once,
 * so a caller waiting for them can go on.
 */
#include "AnimatedContainer.h"

#include "appManager/event/PageControllEvent.h"
#include "appManager/mains/App.h"
#include "runtime/system/Log.h"

AnimatedContainer::AnimatedContainer(const rt::Symbol* art) : rt::MovieClip(art) { stop(); }

int AnimatedContainer::totalFrames() const {
    if (auto* clip = held()) return clip->totalFrames();
    return rt::MovieClip::totalFrames();
}

void AnimatedContainer::gotoAndStop(const rt::Value& frame, const QString& scene) {
    if (auto* clip = held()) clip->gotoAndStop(frame);
    else rt::MovieClip::gotoAndStop(frame, scene);
}

bool AnimatedContainer::next() {
    auto* clip = held();
    if (!clip) return true;
    if (App::skipAnimations) clip->gotoAndStop(rt::Value(middleFrame));
    const unsigned frame = unsigned(clip->currentFrame());
    if (frame < middleFrame) {
        clip->nextFrame();
        return false;
    }
    // The clip stands past its entrance when an exit was broken off. With middleFrame 10 and the
    // clip at frame 14, four calls bring it back to 10 and the fifth returns true.
    if (frame > middleFrame) {
        clip->prevFrame();
        return false;
    }
    return true;
}

bool AnimatedContainer::prev() {
    auto* clip = held();
    if (!clip) return true;
    // Frames after the entrance are a separate exit: a first label at 10 in a clip of 25 plays on
    // to 25. Without labels both values are 25, and the exit runs back to frame 1 below.
    if (middleFrame < finishFrame) {
        if (App::skipAnimations) clip->gotoAndStop(rt::Value(finishFrame));
        if (unsigned(clip->currentFrame()) < finishFrame) {
            clip->nextFrame();
            return false;
        }
        return true;
    }
    if (App::skipAnimations) clip->gotoAndStop(rt::Value(1));
    if (clip->currentFrame() >= 2) {
        clip->prevFrame();
        return false;
    }
    return true;
}

void AnimatedContainer::dispatchPageReadyEventOnceForPage() {
    auto* clip = held();
    if (!clip || pageReadyDispatched) return;
    // Set before the dispatch, so a listener that leads back here does not send the event twice.
    pageReadyDispatched = true;
    rt::trace(QStringLiteral("Dispatch page ready event"));
    clip->dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::PAGE_ANIMATION_READY));
}

void AnimatedContainer::readFrames(rt::MovieClip* clip) {
    const auto labels = clip->currentLabels();
    if (!labels.empty()) middleFrame = unsigned(labels.front().frame);
    else if (clip->totalFrames() >= 2) middleFrame = unsigned(clip->totalFrames());
    finishFrame = unsigned(clip->totalFrames());
}
