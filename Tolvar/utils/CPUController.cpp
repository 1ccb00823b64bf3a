/*
 * Compares the time between frames with the expected frame time and sends the matching report
 * through one shared dispatcher. After setUp has hung a listener on a private sprite, each frame
 * sorts its elapsed time into a status, reports it and moves the time mark on.
 */
#include "Tolvar/utils/CPUController.h"

#include "Tolvar/utils/CPUEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/time/Clock.h"

unsigned CPUController::bestTimePerFrame = 0;
unsigned CPUController::lastTime = 0;
unsigned CPUController::lastStatus = 0;

namespace {
bool _isSatUp = false;
// Never shown: only the source of the frame events.
rt::Ref<rt::Sprite> enterFrameHandler;
rt::Ref<CPUEvents> cpuEvent_perfect;
rt::Ref<CPUEvents> cpuEvent_slow;
rt::Ref<CPUEvents> cpuEvent_down;
}  // namespace

CPUController* CPUController::eventDispatcher() {
    // Made on first use, so listeners may register before setUp.
    static rt::Ref<CPUController> dispatcher = rt::make<CPUController>();
    return dispatcher.get();
}

bool CPUController::isSatUp() { return _isSatUp; }

void CPUController::setUp() {
    if (_isSatUp) return;
    _isSatUp = true;
    enterFrameHandler = rt::make<rt::Sprite>();
    enterFrameHandler->addEventListener(rt::Event::ENTER_FRAME, eventDispatcher(), &CPUController::controlFrameTime);
    cpuEvent_perfect = rt::make<CPUEvents>(CPUEvents::PERVECT_CPU);
    cpuEvent_slow = rt::make<CPUEvents>(CPUEvents::SLOW_CPU);
    cpuEvent_down = rt::make<CPUEvents>(CPUEvents::DOWN_CPU);
    lastTime = unsigned(rt::getTimer());
    bestTimePerFrame = 33;
}

void CPUController::controlFrameTime(rt::Event&) {
    const unsigned now = unsigned(rt::getTimer());
    // Unsigned subtraction stays right even when the counter wraps past its maximum.
    const unsigned elapsed = now - lastTime;
    rt::Ref<CPUEvents> report;
    // With 33 ms expected, up to 34 is perfect, 35 to 49 is slow (the limit is 49.5) and 50 or
    // more is down.
    if (elapsed <= bestTimePerFrame + 1) {
        lastStatus = 1;
        report = cpuEvent_perfect;
    } else if (elapsed <= bestTimePerFrame * 1.5) {
        lastStatus = 2;
        report = cpuEvent_slow;
    } else {
        lastStatus = 3;
        report = cpuEvent_down;
    }
    eventDispatcher()->dispatchEvent(report);
    // Uses the time read before the dispatch, so work done by listeners counts towards the next
    // frame.
    lastTime = now;
}
