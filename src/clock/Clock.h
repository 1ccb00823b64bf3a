#pragma once
// An analogue clock of the art showing the device's local time, redrawn every frame tick: the
// second hand is a 60-frame clip ("sec_mc", frame n + 1 for second n), the minute ("min_mc") and
// hour ("houre_mc") hands turn (0 degrees at twelve, clockwise) and move smoothly, and the
// afternoon mark ("pm_mc") shows from noon to midnight. Leaving the stage stops it for good.
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class Date;
}

class Clock : public rt::MovieClip {
    RT_OBJECT("clock::Clock")
public:
    Clock();
    explicit Clock(const rt::Symbol* art);

    /// The hands as they stand at that local time.
    void showTime(const rt::Date& now);

    /// Where every clock reads the time, in milliseconds since 1970: the device's clock unless
    /// set. Pictures of screens compared with checked-in ones set a fixed time.
    static std::function<double()> timeSource;

    rt::Ref<rt::MovieClip> secMC;
    rt::Ref<rt::MovieClip> minMC;
    rt::Ref<rt::MovieClip> houMC;
    rt::Ref<rt::MovieClip> pmMC;

protected:
    void anim();
    void unLoad();

private:
    double shownSecond_ = -1;
};
