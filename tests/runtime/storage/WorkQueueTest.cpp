// The count of work in flight, which tests wait on before a frame: it covers every step of work
// that goes back and forth between a queue and the main thread, and drops to 0 only when the
// last step has run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/storage/WorkQueue.h"

namespace {

// Runs the main thread's queued calls until nothing is in flight; false after five seconds.
bool land() {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (rt::WorkQueue::inFlight() == 0) return true;
        if (waited.elapsed() > 5000) return false;
        QThread::usleep(100);
    }
}

TEST(WorkQueueInFlight, CoversEveryStepOfWorkHandedBackAndForth) {
    ASSERT_TRUE(land());
    rt::WorkQueue queue(QStringLiteral("test"));
    QStringList steps;
    // A slow read on the queue, its result taken on the main thread, which asks the queue again
    // (a picture decoded after its file was read), and the last result on the main thread.
    queue.post([&] {
        QThread::msleep(30);
        rt::WorkQueue::toMainThread([&] {
            steps << QStringLiteral("read");
            queue.post([&] {
                QThread::msleep(30);
                rt::WorkQueue::toMainThread([&] { steps << QStringLiteral("decoded"); });
            });
        });
    });
    EXPECT_GT(rt::WorkQueue::inFlight(), 0);
    ASSERT_TRUE(land());
    EXPECT_EQ(steps, QStringList({QStringLiteral("read"), QStringLiteral("decoded")}));
}

TEST(WorkQueueInFlight, CountsAFileStreamsReadUntilItsEndIsHeard) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bin"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200000, 'x'));
    }
    ASSERT_TRUE(land());
    auto stream = rt::make<rt::FileStream>();
    bool complete = false;
    stream->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { complete = true; });
    stream->openAsync(rt::make<rt::File>(path), rt::FileMode::READ);
    EXPECT_GT(rt::WorkQueue::inFlight(), 0);
    ASSERT_TRUE(land());
    EXPECT_TRUE(complete);
    EXPECT_EQ(stream->bytesAvailable(), 200000u);
    stream->close();
}

}  // namespace
