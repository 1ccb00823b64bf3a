#pragma once
// Hooks the display into the clock's frame tick, once: after the ENTER_FRAME listeners the
// playing clips advance one frame, then the stages that show a window draw what changed (unless
// the clock is catching up, with the next tick due already).
namespace rt {

class DisplayTicker {
public:
    static void install();
};

}  // namespace rt
