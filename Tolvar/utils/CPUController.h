#pragma once
// Measures the time between frames and reports on every frame whether the device keeps up:
// PERVECT_CPU when the frame came within the expected frame time plus 1 ms, SLOW_CPU up to one
// and a half frame times, DOWN_CPU later than that. Code that can wait with heavy work listens
// for the perfect report; until setUp runs, isSatUp is false and such code starts at once.
//
//   CPUController::eventDispatcher()->addEventListener(CPUEvents::PERVECT_CPU, this, &Image::startLoading);
#include "runtime/events/EventDispatcher.h"
#include "runtime/core/Ref.h"

class CPUEvents;

class CPUController : public rt::EventDispatcher {
    RT_OBJECT("utils::CPUController")
public:
    /// The expected frame time in ms (30 frames a second), set by setUp.
    static unsigned bestTimePerFrame;
    /// When the previous frame came (or setUp ran), in ms since the start.
    static unsigned lastTime;
    /// 1 perfect, 2 slow, 3 down; 0 before the first frame.
    static unsigned lastStatus;

    /// Starts the monitor; later calls do nothing.
    static void setUp();
    static bool isSatUp();
    /// Where listeners register for the three reports; the same object before and after setUp.
    static CPUController* eventDispatcher();

private:
    void controlFrameTime(rt::Event& event);
};
