#include "runtime/display/DisplayTicker.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

namespace rt {

void DisplayTicker::install() {
    static const bool installed = [] {
        Clock::addFrameHook([] { MovieClip::advancePlayingClips(); });
        // A tick the clock runs to catch up is not drawn: the next one, already due, is.
        Clock::addFrameHook([] {
            if (!Clock::catchingUp()) Stage::drawWindows();
        });
        return true;
    }();
    (void)installed;
}

}  // namespace rt
