#pragma once
// The thread the display is drawn on. Qt's raster painter hands every large fill out to Qt's
// shared thread pool and waits for it, unless it already runs on one of that pool's threads: from
// the main thread a frame paid a wake and a wait for each large fill, most of its time on a busy
// machine. So drawing runs on one long-lived thread of that pool, where every fill is made in
// line, and the caller waits for it: a frame pays one hand-off. The caller does nothing while the
// job runs, so the job may use anything the caller uses.
#include <functional>

namespace rt {

class RenderThread {
public:
    /// Runs `job` on the drawing thread and returns once it has run; an error it throws is thrown
    /// here. A job started from the drawing thread itself (a picture drawn while a frame is
    /// drawn), or without an application, runs in line.
    static void run(const std::function<void()>& job);
    /// Whether the caller is the drawing thread.
    static bool isCurrent();
    /// The processor time the drawing thread has spent on jobs so far, in milliseconds (for
    /// measuring what a frame costs on both threads).
    static double busyMilliseconds();
};

}  // namespace rt
