#pragma once
// One finger on the screen: its touch point id and its last stage position, with an optional
// marker clip that follows it (for looking at gestures while debugging).
#include "runtime/core/Ref.h"

namespace rt {
class MovieClip;
}

class TouchData {
public:
    TouchData(int ID, double x, double y, rt::MovieClip* debugTarget = nullptr);

    int ID;
    double x;
    double y;
    /// Set for every touch at the start of each frame and cleared by each move: the marker moves
    /// at most once a frame.
    bool updatePermition = false;
    rt::Ref<rt::MovieClip> debugTarget;

    /// A move of this finger to a new stage position.
    void moveTo(double x, double y);
    /// The finger lifted: the marker leaves the stage.
    void release();
};
