/*
 * Runs timed tasks and frame events from one queue ordered by due time, all in milliseconds since
 * the clock started. In virtual mode time moves only when advance is called; in real mode a
 * single-shot QTimer wakes for the earliest entry. Both ways end in runUntil, which takes entries
 * off the queue one by one and schedules the next frame whenever it meets a frame. Timeouts and
 * intervals at the end are a layer over Clock::schedule with ids of their own. The state is shared
 * without locks, so all calls belong on one thread.
 */
#include "runtime/time/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <cmath>
#include <map>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/lang/Date.h"

namespace rt {

namespace {

// Ordered by due time, then kind (timers before the frame of the same moment), then the order
// they were scheduled in.
struct Key {
    double due;
    int kind;  // 0 task, 1 frame
    quint64 seq;
    bool operator<(const Key& o) const {
        if (due != o.due) return due < o.due;
        if (kind != o.kind) return kind < o.kind;
        // seq is unique, so no two keys are equal and erasing by key removes exactly one entry.
        return seq < o.seq;
    }
};

struct ClockState {
    bool virtualTime = true;
    double virtualNow = 0;         // elapsed ms in virtual mode
    double epochAtStart = 0;       // wall clock at elapsed 0
    QElapsedTimer real;
    std::map<Key, std::pair<Clock::Id, Clock::Task>> queue;
    // Finds a task's queue key for cancel. It must change together with queue; frame entries are
    // not in it.
    QHash<Clock::Id, Key> byId;
    quint64 seq = 0;
    // Starts at 1 because frame entries carry id 0.
    Clock::Id nextId = 1;
    double fps = 30;
    std::vector<Clock::Task> frameHooks;
    quint64 frames = 0;
    bool frameScheduled = false;
    // Meaningful only while frameScheduled is true.
    Key frameKey{};
    QTimer* pump = nullptr;
    bool running = false;
    double runningUntil = 0;  // the moment the run under way catches up to
};

// The clock's state and its table of timeouts are never destroyed: objects held by statics cancel
// their timeouts in their destructors at exit, after statics made later are gone.
ClockState& st() {
    static ClockState* s = new ClockState;
    return *s;
}

double frameInterval() { return 1000.0 / st().fps; }

void armPump();

// Queues the first frame strictly later than `after`. At 50 fps the interval is 20, so 0 gives 20,
// 50 gives 60 and 60 gives 80. The 1e-9 keeps a quotient that rounds to just under a whole number
// from yielding the same frame again.
void scheduleFrame(double after) {
    ClockState& s = st();
    // A rate of zero or less means no frames, and also keeps frameInterval from dividing by zero.
    if (s.fps <= 0) return;
    // Frames fall on whole multiples of the frame interval, so they do not drift.
    double next = (std::floor(after / frameInterval() + 1e-9) + 1) * frameInterval();
    s.frameKey = Key{next, 1, ++s.seq};
    s.queue.emplace(s.frameKey, std::make_pair(Clock::Id(0), Clock::Task()));
    s.frameScheduled = true;
}

void runFrame() {
    ClockState& s = st();
    ++s.frames;
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    // Iterates over a copy, so a hook may add another one; that one first runs on the next frame.
    const auto hooks = s.frameHooks;
    for (const auto& h : hooks) h();
}

// Runs every entry due at or before `until` (elapsed ms), moving virtual time along.
void runUntil(double until) {
    ClockState& s = st();
    if (s.running) return;  // a task that advances the clock itself is not re-entered
    s.running = true;
    s.runningUntil = until;
    // The queue's head is read afresh each time, so a task scheduled by a running task still runs
    // in this pass if it is due by `until`.
    while (!s.queue.empty() && s.queue.begin()->first.due <= until) {
        auto it = s.queue.begin();
        Key key = it->first;
        auto [id, task] = std::move(it->second);
        // The entry is removed before its task runs, because the task may itself schedule or
        // cancel.
        s.queue.erase(it);
        // During a task elapsed() reads its due time; the max keeps an overdue entry from turning
        // time back.
        if (s.virtualTime) s.virtualNow = std::max(s.virtualNow, key.due);
        if (key.kind == 1) {
            s.frameScheduled = false;
            // Scheduled before the frame runs, so that a handler calling setFrameRate can replace
            // it and catchingUp can see it.
            scheduleFrame(key.due);
            runFrame();
        } else {
            s.byId.remove(id);
            task();
        }
    }
    // Time ends at `until` even if the last entry was earlier.
    if (s.virtualTime) s.virtualNow = std::max(s.virtualNow, until);
    s.running = false;
}

void armPump() {
    ClockState& s = st();
    if (s.virtualTime || !s.pump) return;
    if (s.queue.empty()) {
        s.pump->stop();
        return;
    }
    double wait = s.queue.begin()->first.due - Clock::elapsed();
    // Rounds up so the timer does not aim before the due time: a wait of 3.2 becomes 4. Overdue
    // entries get 0.
    s.pump->start(int(std::max(0.0, std::ceil(wait))));
}

}  // namespace

// Restarts at elapsed 0 with an empty queue. nextId is not reset, so an id from before the switch
// cannot name a new task.
void Clock::useVirtualTime(double epochMs) {
    ClockState& s = st();
    if (s.pump) s.pump->stop();
    s.virtualTime = true;
    s.virtualNow = 0;
    s.epochAtStart = epochMs;
    s.queue.clear();
    s.byId.clear();
    s.frames = 0;
    s.frameScheduled = false;
    Date::setNowSource([] { return Clock::now(); });
    scheduleFrame(0);
}

void Clock::useRealTime() {
    ClockState& s = st();
    s.virtualTime = false;
    s.queue.clear();
    s.byId.clear();
    s.real.start();
    s.epochAtStart = double(QDateTime::currentMSecsSinceEpoch());
    Date::setNowSource([] { return Clock::now(); });
    if (!s.pump) {
        s.pump = new QTimer(QCoreApplication::instance());
        s.pump->setSingleShot(true);
        s.pump->setTimerType(Qt::PreciseTimer);
        // The timer is single-shot, so it is armed again after every run.
        QObject::connect(s.pump, &QTimer::timeout, [] {
            runUntil(Clock::elapsed());
            armPump();
        });
    }
    scheduleFrame(0);
    armPump();
}

bool Clock::isVirtual() { return st().virtualTime; }

double Clock::elapsed() {
    ClockState& s = st();
    return s.virtualTime ? s.virtualNow : double(s.real.nsecsElapsed()) / 1e6;
}

int Clock::getTimer() { return int(elapsed()); }

double Clock::now() { return std::floor(st().epochAtStart + elapsed()); }

// Does nothing in real mode. A negative step counts as 0, which still runs whatever is due now.
void Clock::advance(double ms) {
    ClockState& s = st();
    if (!s.virtualTime) return;
    runUntil(s.virtualNow + std::max(0.0, ms));
}

void Clock::runDue() {
    runUntil(elapsed());
    armPump();
}

// `at` is in elapsed milliseconds; a moment already past runs on the next pass.
Clock::Id Clock::scheduleAt(double at, Task task) {
    ClockState& s = st();
    Id id = s.nextId++;
    Key key{at, 0, ++s.seq};
    s.queue.emplace(key, std::make_pair(id, std::move(task)));
    s.byId.insert(id, key);
    armPump();
    return id;
}

Clock::Id Clock::schedule(double delayMs, Task task) {
    return scheduleAt(elapsed() + std::max(0.0, delayMs), std::move(task));
}

void Clock::cancel(Id id) {
    ClockState& s = st();
    auto it = s.byId.find(id);
    if (it == s.byId.end()) return;
    // Erased through the key stored in byId, so this has to come before the byId entry goes. The
    // pump is left alone: if it wakes early it finds nothing due and is armed again.
    s.queue.erase(*it);
    s.byId.erase(it);
}

bool Clock::isScheduled(Id id) { return st().byId.contains(id); }

double Clock::frameRate() { return st().fps; }

// True while a further frame falls within the run under way. At 50 fps, advance(50) from 0 runs
// frames at 20 and 40: true during the first, false during the second, as the next is due at 60.
bool Clock::catchingUp() {
    const ClockState& s = st();
    return s.running && s.frameScheduled && s.frameKey.due <= s.runningUntil;
}

void Clock::setFrameRate(double fps) {
    ClockState& s = st();
    // The waiting frame was placed by the old rate, so it is removed before fps changes.
    if (s.frameScheduled) s.queue.erase(s.frameKey);
    s.frameScheduled = false;
    s.fps = fps;
    scheduleFrame(elapsed());
    armPump();
}

void Clock::addFrameHook(Task hook) { st().frameHooks.push_back(std::move(hook)); }

quint64 Clock::frameCount() { return st().frames; }

// ---- timeouts and intervals --------------------------------------------------------------------

namespace {
struct Pending {
    // The queue entry now waiting; an interval gets a new one on every tick.
    Clock::Id entry = 0;
    std::function<void()> fn;
    double interval = -1;  // < 0: a timeout
};
QHash<unsigned, Pending>& pendings() {
    static auto* p = new QHash<unsigned, Pending>;
    return *p;
}
unsigned nextTimeoutId = 1;

void arm(unsigned id, double ms) {
    pendings()[id].entry = Clock::schedule(ms, [id] {
        auto it = pendings().find(id);
        if (it == pendings().end()) return;
        // Copied because erasing the record, here or by a clear call inside fn, would destroy the
        // function while it runs.
        std::function<void()> fn = it->fn;
        if (it->interval < 0) pendings().erase(it);
        else arm(id, it->interval);
        fn();
    });
}
}  // namespace

unsigned setTimeout(std::function<void()> fn, double ms) {
    unsigned id = nextTimeoutId++;
    // The record must exist before arm, which writes the queue id into it.
    pendings().insert(id, Pending{0, std::move(fn), -1});
    arm(id, ms);
    return id;
}

void clearTimeout(unsigned id) {
    auto it = pendings().find(id);
    if (it == pendings().end()) return;
    Clock::cancel(it->entry);
    pendings().erase(it);
}

unsigned setInterval(std::function<void()> fn, double ms) {
    unsigned id = nextTimeoutId++;
    // With an interval of 0, runUntil would keep meeting the same moment and never finish in
    // virtual time.
    double every = std::max(1.0, ms);
    pendings().insert(id, Pending{0, std::move(fn), every});
    arm(id, every);
    return id;
}

void clearInterval(unsigned id) { clearTimeout(id); }

}  // namespace rt
