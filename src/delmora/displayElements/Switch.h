#pragma once
// A two-state toggle: each press flips `status`, and the knob ("item_mc") eases a fifth of the
// remaining way per frame tick to its place: where the art draws it when off, mirrored about the
// switch's origin (y negated) when on. The owner reads `status`.
#include "runtime/display/MovieClip.h"

class Switch : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::Switch")
public:
    Switch();
    explicit Switch(const rt::Symbol* art);

    rt::Ref<rt::MovieClip> item;
    bool status = false;
    unsigned speed = 5;
    double Y0 = 0;
    double Y1 = 0;

protected:
    void switchMe();
    void anim();
    void unLoad();
};
