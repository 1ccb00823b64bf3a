/*
 * Hands drawing jobs, one at a time, to a single worker that occupies one thread of Qt's global
 * pool, and blocks the caller until the job has run. run() stores a pointer to the job in the
 * worker and wakes it; the worker runs it unlocked, sets done and wakes the caller, which throws a
 * caught error again. The worker's own mutex guards this exchange, one static mutex guards its
 * creation and end, and another queues the callers.
 */
#include "runtime/display/RenderThread.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <time.h>

namespace rt {

namespace {

std::atomic<qint64> busyNanoseconds{0};

// Counts processor time of the calling thread only, so both readings around a job must be taken on
// the thread that runs it.
qint64 threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs on a thread of the shared pool until the application ends, one job at a time.
class Worker : public QRunnable {
public:
    // stopWorker() still uses the worker after run() has ended and deletes it itself, so the pool
    // must not.
    Worker() { setAutoDelete(false); }

    void run() override {
        std::unique_lock lock(mutex);
        thread = QThread::currentThread();
        for (;;) {
            wake.wait(lock, [this] { return job != nullptr || quit; });
            if (quit) break;
            const std::function<void()>* j = job;
            // The pointer stays valid without the lock because the caller does not return before
            // done is set.
            lock.unlock();
            std::exception_ptr failed;
            const qint64 began = threadNanoseconds();
            try {
                (*j)();
            } catch (...) {
                failed = std::current_exception();
            }
            busyNanoseconds += threadNanoseconds() - began;
            lock.lock();
            error = failed;
            // Cleared before the next wait, or the loop would run the same job again.
            job = nullptr;
            done = true;
            finished.notify_all();
        }
        thread = nullptr;
        stopped = true;
        finished.notify_all();
    }

    std::mutex mutex;
    std::condition_variable wake;      // a job or the end for the worker
    std::condition_variable finished;  // the job's end for the caller
    const std::function<void()>* job = nullptr;
    bool done = false;
    bool quit = false;
    bool stopped = false;
    std::exception_ptr error;
    // Atomic because isCurrent() reads it without taking the worker's mutex.
    std::atomic<QThread*> thread{nullptr};
};

std::mutex& startMutex() {
    static std::mutex m;
    return m;
}
Worker*& current() {
    static Worker* w = nullptr;
    return w;
}
// One caller at a time hands a job over.
std::mutex& callerMutex() {
    static std::mutex m;
    return m;
}

// Ends the worker before the application waits for the pool's threads: it would wait forever.
void stopWorker() {
    std::lock_guard start(startMutex());
    Worker* w = current();
    if (!w) return;
    {
        std::unique_lock lock(w->mutex);
        w->quit = true;
        w->wake.notify_all();
        w->finished.wait(lock, [w] { return w->stopped; });
    }
    delete w;
    current() = nullptr;
}

Worker* worker() {
    std::lock_guard start(startMutex());
    if (!current()) {
        // Hooked once, even if a new worker is made after a stop; a hook that finds no worker
        // returns at once.
        static const bool hooked = [] {
            qAddPostRoutine(stopWorker);
            std::atexit(stopWorker);
            return true;
        }();
        (void)hooked;
        current() = new Worker;
        QThreadPool::globalInstance()->start(current());
    }
    return current();
}

}  // namespace

bool RenderThread::isCurrent() {
    std::lock_guard start(startMutex());
    return current() && current()->thread.load() == QThread::currentThread();
}

double RenderThread::busyMilliseconds() { return double(busyNanoseconds.load()) / 1e6; }

void RenderThread::run(const std::function<void()>& job) {
    // A job started on the drawing thread would otherwise wait for itself.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown() || isCurrent()) {
        job();
        return;
    }
    std::lock_guard caller(callerMutex());
    Worker* w = worker();
    std::exception_ptr failed;
    {
        std::unique_lock lock(w->mutex);
        w->job = &job;
        // A flag left over from the previous job would end the wait below before this one has run.
        w->done = false;
        w->wake.notify_all();
        w->finished.wait(lock, [w] { return w->done; });
        failed = w->error;
        w->error = nullptr;
    }
    if (failed) std::rethrow_exception(failed);
}

}  // namespace rt
