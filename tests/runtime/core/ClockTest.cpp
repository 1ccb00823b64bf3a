/*
 * Runs timers, timeouts, intervals and frame events on virtual time and checks what fires, in
 * which order and at which millisecond. A test sets up its work, moves time with advance, which
 * runs whatever falls due on the way, and then compares a log or a counter. The fixture restarts
 * the clock at zero before each of its tests and keeps frames off, so stamps such as tick@1000
 * count from the start of the test. The last test does without the fixture and checks that the
 * clock can still be used while a process exits.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"

namespace {

using rt::Clock;
using rt::make;
using rt::Timer;
using rt::TimerEvent;

struct VirtualClock : ::testing::Test {
    void SetUp() override {
        Clock::useVirtualTime(1710000000000.0);
        Clock::setFrameRate(0);  // frames are switched on by the tests that want them
    }
    // The frame rate belongs to the clock, not to the fixture, so a rate set by one test would
    // otherwise carry on into the next.
    void TearDown() override { Clock::setFrameRate(30); }
    QStringList log;
    // The returned handler keeps a pointer to the fixture and stamps each entry when it is called,
    // so a tick at 1000 ms is logged as "tick@1000".
    auto note(const QString& what) {
        return [this, what](rt::Event&) { log << QStringLiteral("%1@%2").arg(what).arg(rt::getTimer()); };
    }
};

}  // namespace

TEST_F(VirtualClock, TimeMovesOnlyWhenAdvanced) {
    EXPECT_EQ(rt::getTimer(), 0);
    EXPECT_EQ(Clock::now(), 1710000000000.0);
    Clock::advance(20000);
    EXPECT_EQ(rt::getTimer(), 20000);
    EXPECT_EQ(Clock::now(), 1710000020000.0);
}

TEST_F(VirtualClock, TimerTicksEveryDelayAndCompletesAfterTheLastTick) {
    auto t = make<Timer>(1000, 5);
    t->addEventListener(TimerEvent::TIMER, note(u"tick"_qs));
    t->addEventListener(TimerEvent::TIMER_COMPLETE, note(u"done"_qs));
    t->start();
    t->start();  // idempotent while running
    Clock::advance(10000);
    // The fifth tick and the completion share one moment, tick first; the 5000 ms left of the
    // advance add nothing.
    EXPECT_EQ(log, QStringList({"tick@1000", "tick@2000", "tick@3000", "tick@4000", "tick@5000", "done@5000"}));
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 5);
}

TEST_F(VirtualClock, StartWhileRunningKeepsThePhase) {
    auto t = make<Timer>(1000);
    t->addEventListener(TimerEvent::TIMER, note(u"tick"_qs));
    t->start();
    Clock::advance(700);
    t->start();
    // Time now stands at 700 + 1500 = 2200. Had the second start begun a new delay, the only tick
    // would have come at 1700.
    Clock::advance(1500);
    EXPECT_EQ(log, QStringList({"tick@1000", "tick@2000"}));
    t->stop();
}

TEST_F(VirtualClock, StopResetStartRestartsTheWindow) {
    auto t = make<Timer>(1000, 3);
    t->addEventListener(TimerEvent::TIMER_COMPLETE, note(u"done"_qs));
    t->start();
    Clock::advance(2500);
    EXPECT_EQ(t->currentCount(), 2);
    t->stop();
    t->reset();
    t->start();
    // The new run needs three full delays from 2500, so it ends at 5500; this advance stops one
    // millisecond short, at 5499.
    Clock::advance(2999);
    EXPECT_TRUE(log.isEmpty());
    Clock::advance(1);
    EXPECT_EQ(log, QStringList({"done@5500"}));
}

TEST_F(VirtualClock, ARunningTimerNobodyHoldsStillFires) {
    int ticks = 0;
    {
        auto t = make<Timer>(100, 2);
        t->addEventListener(TimerEvent::TIMER, [&](rt::Event&) { ++ticks; });
        t->start();
    }
    Clock::advance(1000);
    EXPECT_EQ(ticks, 2);
}

TEST_F(VirtualClock, StoppingInsideItsOwnTickCancelsTheRest) {
    auto t = make<Timer>(100);
    int ticks = 0;
    // The timer is stopped from within its own handler, while the advance still has room for seven
    // more ticks.
    t->addEventListener(TimerEvent::TIMER, [&](rt::Event&) {
        if (++ticks == 3) t->stop();
    });
    t->start();
    Clock::advance(1000);
    EXPECT_EQ(ticks, 3);
}

TEST_F(VirtualClock, TimeoutsFireInDueThenSchedulingOrder) {
    QStringList order;
    rt::setTimeout([&] { order << "b@" + QString::number(rt::getTimer()); }, 50);
    rt::setTimeout([&] { order << "a@" + QString::number(rt::getTimer()); }, 10);
    rt::setTimeout([&] { order << "c@" + QString::number(rt::getTimer()); }, 50);
    // Even a delay of zero waits for the next advance; it then runs first because it is due first,
    // though it was scheduled last.
    rt::setTimeout([&] { order << "zero"; }, 0);
    EXPECT_TRUE(order.isEmpty());  // nothing runs inside the current event
    Clock::advance(100);
    EXPECT_EQ(order, QStringList({"zero", "a@10", "b@50", "c@50"}));
}

TEST_F(VirtualClock, ClearTimeoutInsideACallbackAndWithSpentIds) {
    int fired = 0;
    unsigned second = 0;
    // The callback captures second by reference, since the real id is assigned only on the next
    // line, before time moves.
    unsigned first = rt::setTimeout([&] { ++fired; rt::clearTimeout(second); }, 10);
    second = rt::setTimeout([&] { ++fired; }, 20);
    EXPECT_GT(first, 0u);
    Clock::advance(100);
    EXPECT_EQ(fired, 1);
    rt::clearTimeout(first);  // spent
    rt::clearTimeout(0);
    rt::clearTimeout(987654);
}

TEST_F(VirtualClock, ATimeoutScheduledFromATimeoutRunsInTheSameAdvance) {
    QStringList order;
    rt::setTimeout([&] { rt::setTimeout([&] { order << QString::number(rt::getTimer()); }, 20000); }, 5);
    Clock::advance(30000);
    // The inner delay counts from the moment the outer callback runs, 5 + 20000, and not from the
    // end of the advance.
    EXPECT_EQ(order, QStringList({"20005"}));
}

TEST_F(VirtualClock, IntervalsRepeatUntilCleared) {
    int n = 0;
    unsigned id = 0;
    id = rt::setInterval([&] { if (++n == 4) rt::clearInterval(id); }, 1000);
    Clock::advance(10000);
    EXPECT_EQ(n, 4);
}

TEST_F(VirtualClock, FramesRunAfterTimersOfTheSameMomentThenHooks) {
    QStringList order;
    auto sprite = make<rt::EventDispatcher>();  // off any display list
    auto handle = sprite->addEventListener(rt::Event::ENTER_FRAME,
                                           [&](rt::Event&) { order << "frame@" + QString::number(rt::getTimer()); });
    Clock::setFrameRate(10);  // a frame every 100 ms
    // Set after the frame rate, yet expected before the frame that falls on the same 100 ms.
    rt::setTimeout([&] { order << "timer@" + QString::number(rt::getTimer()); }, 100);
    Clock::advance(250);
    EXPECT_EQ(order, QStringList({"timer@100", "frame@100", "frame@200"}));
    sprite->removeEventListener(rt::Event::ENTER_FRAME, handle);  // frame listeners live until removed
    Clock::advance(500);
    EXPECT_EQ(order.size(), 3);
}

// Long-lived callers are often held by statics and cancel their retry in their destructor, which
// runs at exit. The clock's tables must still be there then, whichever static was made first.
TEST(ClockAtExit, AStaticCancellingItsTimeoutAtExitFindsTheClockStillThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the holder is made first
    EXPECT_EXIT(
        {
            struct Holder {
                unsigned timeout = 0;
                unsigned interval = 0;
                // Statics are destroyed in reverse order of construction. The holder is made
                // before the first clock call of this process, so a table first built by that call
                // would be gone by now if it were an ordinary static.
                ~Holder() {
                    rt::clearTimeout(timeout);
                    rt::clearInterval(interval);
                    // Scheduling at exit checks that a new entry can still be added, not just that
                    // old ones can be looked up.
                    Clock::cancel(Clock::schedule(10, [] {}));
                }
            };
            static Holder holder;
            holder.timeout = rt::setTimeout([] {}, 1000);
            holder.interval = rt::setInterval([] {}, 1000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
