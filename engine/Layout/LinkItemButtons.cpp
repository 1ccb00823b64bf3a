/*
 * Eases the strip's timeline toward the frame that the row's slide asks for. setAnimate only
 * stores the target, and the frame listener, which runs while the strip is on the stage, moves
 * there.
 */
#include "Layout/LinkItemButtons.h"

#include <algorithm>
#include <cmath>

#include "contents/LinkData.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

LinkItemButtons::LinkItemButtons() : LinkItemButtons(rt::Symbol::of<LinkItemButtons>()) {}

LinkItemButtons::LinkItemButtons(const rt::Symbol* art) : rt::MovieClip(art) {
    gotoAndStop(1);
    // Eases only while on the stage: the template strip of a list's art never gets there.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &LinkItemButtons::startEasing);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LinkItemButtons::unLoad);
}

void LinkItemButtons::startEasing() { addEventListener(rt::Event::ENTER_FRAME, this, &LinkItemButtons::animTimeLine); }

void LinkItemButtons::setAnimate(double ratio) {
    const double c = std::clamp(ratio, -1.0, 1.0);
    // With 5 frames, a ratio of -0.6 gives floor(2.4) + 1 = frame 3.
    visibleFrame = unsigned(std::floor(std::abs(c) * (totalFrames() - 1))) + 1;
}

void LinkItemButtons::animTimeLine() {
    // Keeping the fraction lets small steps add up: from 1 toward 2 it runs 1.25, 1.44, 1.58, and
    // frame 2 shows on the third step.
    frameHandler += (visibleFrame - frameHandler) * 0.25;
    gotoAndStop(std::floor(frameHandler + 0.5));
}

void LinkItemButtons::unLoad() { removeEventListener(rt::Event::ENTER_FRAME, this, &LinkItemButtons::animTimeLine); }

RT_REGISTER_CLASS(LinkItemButtons, "Layout.LinkItemButtons", "rt.display.MovieClip")
