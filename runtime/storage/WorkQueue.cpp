#include "runtime/storage/WorkQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <memory>

namespace rt {

namespace {

std::atomic<int> tasksInFlight{0};

// Counts a task until the function that runs it is gone: run, or dropped unrun (the program ends).
std::shared_ptr<void> counted() {
    ++tasksInFlight;
    return std::shared_ptr<void>(nullptr, [](void*) { --tasksInFlight; });
}

}  // namespace

WorkQueue::WorkQueue(QString name) : name_(std::move(name)) {
    thread_ = std::thread([this] { run(); });
}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WorkQueue::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back([task = std::move(task), count = counted()] { task(); });
    }
    wake_.notify_one();
}

void WorkQueue::waitUntilIdle() {
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    post([&] {
        std::lock_guard lock(doneMutex);
        done = true;
        doneWake.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

void WorkQueue::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping, and everything queued has run
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void WorkQueue::toMainThread(Task task) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object (the program is ending) nothing would deliver the task. The
    // log may already be gone by then, so the task is dropped silently.
    if (!app) return;
    QMetaObject::invokeMethod(app, [task = std::move(task), count = counted()] { task(); }, Qt::QueuedConnection);
}

int WorkQueue::inFlight() { return tasksInFlight.load(); }

bool WorkQueue::isMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

WorkQueue& WorkQueue::files() {
    static WorkQueue queue(QStringLiteral("files"));
    return queue;
}

}  // namespace rt
