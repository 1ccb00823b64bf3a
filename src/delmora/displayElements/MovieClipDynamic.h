#pragma once
// An empty holder that reports the size it was made with, whatever its children measure: pop-up
// layouts take a preview's room from it. Setting the size still scales it as any clip.
#include "runtime/display/MovieClip.h"

class MovieClipDynamic : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::MovieClipDynamic")
public:
    explicit MovieClipDynamic(double W = 0, double H = 0) : W(W), H(H) {}

    double width() const override { return W; }
    double height() const override { return H; }

    double W;
    double H;
};
