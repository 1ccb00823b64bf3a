#pragma once
// A repeating timer: TIMER on every tick, TIMER_COMPLETE right after the last one. The first tick
// comes one delay after start(), then one every delay, keeping its phase; a late tick does not
// bring a burst of missed ones. A running timer keeps itself alive, so one that nobody holds
// still fires until it stops.
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Clock.h"

namespace rt {

class TimerEvent : public Event {
    RT_OBJECT("rt.events::TimerEvent")
public:
    using Event::Event;
    static inline const QString TIMER = QStringLiteral("timer");
    static inline const QString TIMER_COMPLETE = QStringLiteral("timerComplete");
    Ref<Event> clone() const override { return make<TimerEvent>(type(), bubbles(), cancelable()); }
    /// Asks for a redraw after this event; drawing happens on the next frame anyway.
    void updateAfterEvent() {}
};

class Timer : public EventDispatcher {
    RT_OBJECT("rt.utils::Timer")
public:
    /// repeatCount 0 repeats until stopped.
    explicit Timer(double delay, int repeatCount = 0);
    ~Timer() override;

    double delay() const { return delay_; }
    /// Changing the delay of a running timer restarts its wait with the new delay.
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }
    int currentCount() const { return currentCount_; }
    bool running() const { return running_; }

    /// Starts ticking; does nothing while already running (the ticks keep their phase).
    void start();
    void stop();
    /// Stops and sets currentCount back to 0.
    void reset();

private:
    void arm(double at);
    void tick();

    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double due_ = 0;
    Clock::Id entry_ = 0;
    Ref<Timer> selfHold_;
};

}  // namespace rt
