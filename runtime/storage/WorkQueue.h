#pragma once
// One worker thread that runs tasks in the order they were posted, and the way back to the main
// thread. Storage work that must not block the main thread (asynchronous file streams, the
// asynchronous SQL connection) runs here; its results come back as queued calls on the main
// thread's Qt event loop, so listeners always run on the main thread, one event at a time.
//
// Tasks must not touch runtime objects (their counts and properties belong to the main thread):
// they work on plain data and hand their results to a main-thread task.
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rt {

class WorkQueue {
public:
    using Task = std::function<void()>;

    explicit WorkQueue(QString name);
    /// Runs what is still queued, then stops the thread.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void post(Task task);

    /// Blocks the calling thread until every task posted before the call has run. Never call it
    /// from a task of the same queue.
    void waitUntilIdle();

    /// Queues a task on the main thread's event loop. Without an application object (the program
    /// is ending) the task is dropped: nothing would ever deliver it.
    static void toMainThread(Task task);
    static bool isMainThread();
    /// How many tasks posted to any queue or handed to the main thread have not run to their end
    /// yet. A task that hands on to another counts until the next one is counted: while work
    /// goes back and forth (a file read, then its bytes decoded) the count never drops to 0
    /// between the steps. Tests wait for 0 before a frame, so that what is read or decoded meanwhile
    /// lands at the same frame however busy the machine is.
    static int inFlight();

    /// The queue shared by the file streams, so that a write and a later read of the same file
    /// happen in that order.
    static WorkQueue& files();

private:
    void run();

    QString name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rt
