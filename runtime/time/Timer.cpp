/*
 * Each tick is a one-shot Clock task that arms the next one, so a timer has at most one entry
 * pending. start() takes a reference on the timer itself, and stop() or the last tick gives it
 * back.
 */
#include "runtime/time/Timer.h"

#include <algorithm>

namespace rt {

Timer::Timer(double delay, int repeatCount) : delay_(std::max(0.0, delay)), repeatCount_(repeatCount) {}

Timer::~Timer() {
    if (entry_) Clock::cancel(entry_);
}

void Timer::arm(double at) {
    due_ = at;
    entry_ = Clock::scheduleAt(at, [this] { tick(); });
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    selfHold_ = Ref<Timer>(this);
    arm(Clock::elapsed() + std::max(delay_, 1.0));
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    if (entry_) Clock::cancel(entry_);
    entry_ = 0;
    Ref<Timer> release = std::move(selfHold_);  // may free this timer: nothing touches it after
}

void Timer::reset() {
    Ref<Timer> keep(this);
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = std::max(0.0, ms);
    if (!running_) return;
    Clock::cancel(entry_);
    arm(Clock::elapsed() + std::max(delay_, 1.0));
}

void Timer::tick() {
    Ref<Timer> keep(this);
    entry_ = 0;
    ++currentCount_;
    bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    // Counts from the planned time, not the actual one: with delay 100, a tick due at 1000 but run
    // at 1030 is followed at 1100; run at 1250, it is followed at 1250.
    if (!last) arm(std::max(due_ + std::max(delay_, 1.0), Clock::elapsed()));
    else {
        running_ = false;
        selfHold_ = nullptr;
    }
    dispatchEvent(make<TimerEvent>(TimerEvent::TIMER));
    if (last && !running_ && currentCount_ >= repeatCount_)
        dispatchEvent(make<TimerEvent>(TimerEvent::TIMER_COMPLETE));
}

}  // namespace rt
