#pragma once
// The background clip with two resting positions, its first frame label (home) and its second
// (inner pages). Sent to one, it steps there one frame per tick and reports its arrival once
// with a bubbling MAIN_ANIM_IS_READY.
#include "runtime/display/MovieClip.h"

class MainAnim : public rt::MovieClip {
    RT_OBJECT("appManager.animatedPages::MainAnim")
public:
    MainAnim();
    explicit MainAnim(const rt::Symbol* art);

    static MainAnim* ME;

    unsigned currentPage = 1;
    unsigned frame_home = 1;
    unsigned frame_internal = 1;
    bool eventDispatched = true;

    void anim();
    /// Stops the frame steps (the area lives as long as its root; a program that replaces its
    /// root stops the old one's areas).
    void unLoad() { removeEventListener(rt::Event::ENTER_FRAME, this, &MainAnim::anim); }
    void goHome();
    void goInternalPage();
};
