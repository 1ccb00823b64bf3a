#pragma once
// A highlight layer of the art: invisible until the user holds a finger (or the pointer) down
// over it, then it fades in; it fades out when the finger moves off it or lifts. Inside anything
// that takes no taps it never shows. Each fade starts once and runs to its end (0.05 per frame).
// It is dark each time it comes on the stage, also after being moved to another parent.
#include "runtime/display/MovieClip.h"

namespace rt {
class Sprite;
}

class ShowOnMouseOver : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::ShowOnMouseOver")
public:
    ShowOnMouseOver();
    explicit ShowOnMouseOver(const rt::Symbol* art);

    void bring();
    void fade();
    /// Whether the target and every ancestor below the stage take the pointer.
    static bool isEnabled(const rt::DisplayObject* target);

    rt::Ref<rt::MovieClip> back_mc;
    bool mousControll = false;
    bool onFadeProccess = false;
    bool onBackProccess = false;

protected:
    void controllStage();
    void enableControll() { mousControll = true; }
    void disableControll() { mousControll = false; }
    void controllMe();
    void unLoad();

private:
    /// The stage the press listeners were put on.
    rt::WeakRef<rt::Stage> listenedStage;
};
