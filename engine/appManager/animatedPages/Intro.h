#pragma once
// The intro clip: played once at start; on its last frame it stops and dispatches "imFinished".
#include "runtime/display/MovieClip.h"

class Intro : public rt::MovieClip {
    RT_OBJECT("appManager.animatedPages::Intro")
public:
    static inline const QString IM_FINISHED = QStringLiteral("imFinished");

    Intro();
    explicit Intro(const rt::Symbol* art);

    void introIsOver();
    /// With the compiled switch to skip the intro, jumps to two frames before the end.
    void frame2();
};
