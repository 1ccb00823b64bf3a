#pragma once
// The blurred picture of the whole screen that the pop-up windows show behind themselves. The
// main class sets it up with the design size and the screen size after every fitting of the stage.
#include <cmath>

#include "runtime/core/Ref.h"
#include "runtime/display/Matrix.h"

namespace rt {
class BitmapData;
class Stage;
}  // namespace rt

class Capture {
public:
    static rt::Ref<rt::Stage> myStage;
    static rt::Matrix captureMatrix;
    /// The size the stage's content is laid out for, and the size of the picture.
    static inline double Ow = NAN;
    static inline double Oh = NAN;
    static inline double w = NAN;
    static inline double h = NAN;

    /// Content laid out for Ow × Oh is drawn centred in a w × h picture.
    static void setUp(rt::Stage* stage, double Ow, double Oh, double w, double h);
    /// The screen without the two pop-up windows, sharp; null before set-up. A picture of the
    /// snapshot's size given as `reuse` is drawn over and answered instead of a new one.
    static rt::Ref<rt::BitmapData> captueStage(rt::BitmapData* reuse = nullptr);
    /// The same, blurred 15 units each way at low quality.
    static rt::Ref<rt::BitmapData> fadeStage(rt::BitmapData* reuse = nullptr);
};
