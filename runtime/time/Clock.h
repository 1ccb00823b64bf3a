#pragma once
// The one clock behind getTimer, timers, timeouts, frame ticks and "now".
//
// In the program it follows the Qt event loop (useRealTime). In tests it is virtual: nothing
// moves until the test calls advance(), which runs every due timer and frame in time order, so a
// 20,000 ms retry is tested in microseconds and always the same way.
//
// Within one frame tick the order is fixed: timers due by then run first, then ENTER_FRAME
// listeners, then the frame hooks in the order they were added (timelines advance, the stage
// renders).
#include <QString>
#include <functional>

namespace rt {

class Clock {
public:
    using Task = std::function<void()>;
    using Id = quint64;

    /// Virtual time starting at the given wall-clock moment (ms since 1970 UTC); drops every
    /// scheduled task and frame hook's state, and restarts getTimer at 0.
    static void useVirtualTime(double epochMs = 1710000000000.0);
    /// Real time on the Qt event loop (needs a QCoreApplication).
    static void useRealTime();
    static bool isVirtual();

    /// Milliseconds since the application started.
    static int getTimer();
    static double elapsed();
    /// Wall-clock time in ms since 1970 UTC.
    static double now();

    /// Virtual time only: moves the clock forward, running everything that falls due on the way.
    static void advance(double ms);
    /// Runs what is due now (timeouts of 0 ms and the like) without moving the clock.
    static void runDue();

    /// Runs `task` once after `delayMs`; tasks due at the same moment run in scheduling order.
    static Id schedule(double delayMs, Task task);
    static Id scheduleAt(double elapsedMs, Task task);
    static void cancel(Id id);
    static bool isScheduled(Id id);

    static double frameRate();
    /// Frames per second of the frame tick; 0 stops the ticks.
    static void setFrameRate(double fps);
    /// Work done on every frame tick after ENTER_FRAME listeners (timelines, rendering).
    static void addFrameHook(Task hook);
    /// How many frame ticks have run.
    static quint64 frameCount();
    /// Whether the next frame tick is due already, behind the one running: the clock catches up
    /// after the program was busy, and what this tick would draw is never seen.
    static bool catchingUp();
};

/// Milliseconds since the application started, as the original runtime's getTimer.
inline int getTimer() { return Clock::getTimer(); }

/// Runs `fn` once after `ms` milliseconds; answers an id above 0.
unsigned setTimeout(std::function<void()> fn, double ms);
/// Harmless for 0 or an id that already ran.
void clearTimeout(unsigned id);
unsigned setInterval(std::function<void()> fn, double ms);
void clearInterval(unsigned id);

}  // namespace rt
