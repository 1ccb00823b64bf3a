#pragma once
// What the page and the menu holders share: the clip they hold, its own entrance and exit
// (from its frame labels) stepped one frame per call, and the one ready event per clip.
//
// A held clip's animation is its timeline: the frame of its first label ends the entrance and
// the frames after it are the exit; without labels a clip of two or more frames enters over its
// whole timeline and leaves by playing it backwards; a clip of one frame has no animation.
// While a clip is held, totalFrames and gotoAndStop act on the clip's timeline.
#include "runtime/display/MovieClip.h"

class AnimatedContainer : public rt::MovieClip {
    RT_OBJECT("appManager.animatedPages::AnimatedContainer")
public:
    explicit AnimatedContainer(const rt::Symbol* art);

    int totalFrames() const override;
    void gotoAndStop(const rt::Value& frame, const QString& scene = QString()) override;

    /// The held clip animates itself.
    bool hadSelfAnim() const { return middleFrame != 0; }
    /// One frame of the entrance; true once it is complete (or nothing is held).
    bool next();
    /// One frame of the exit; true once it is complete (or nothing is held).
    bool prev();
    /// Tells the held clip, once, that its entrance is over (a bubbling PAGE_ANIMATION_READY).
    void dispatchPageReadyEventOnceForPage();

    unsigned middleFrame = 0;
    unsigned finishFrame = 0;
    bool pageReadyDispatched = false;

protected:
    virtual rt::MovieClip* held() const = 0;
    /// Reads the entrance and exit frames of a clip about to be held.
    void readFrames(rt::MovieClip* clip);
};
