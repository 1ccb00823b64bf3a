#include "runtime/display/DisplayTicker.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

namespace rt {

void DisplayTicker::install() {
    static const bool installed = [] {
        Clock::addFrameHook([] { MovieClip::advancePlayingClips(); });
        Clock::addFrameHook([] { Stage::drawWindows(); });
        return true;
    }();
    (void)installed;
}

}  // namespace rt
