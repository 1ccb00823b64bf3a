/*
 * Runs FileStream against real files in a temporary folder, through both the blocking open and the
 * event-driven openAsync. With open, failures surface as rt::Error from the call itself; with
 * openAsync they arrive as IO_ERROR events, which a Recorder collects while the test waits.
 * Replaced content reaches the target at close, so the tests compare the file before and after
 * that call. Listeners are attached before openAsync, and exact event lists are compared after
 * waiting for the awaited event.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "runtime/core/Error.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "support/StorageTestSupport.h"
#include "support/TestEnv.h"

using rt::FileMode;
using rt::FileStream;
using storagetest::FileSizeLimit;
using storagetest::waitUntil;

namespace {

// The marker text keeps a file that cannot be opened distinct from an empty one.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The QFile closes when the function returns, so the bytes are on disk before a stream opens the
// path. A failed ASSERT leaves only this helper, not the calling test.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Records the events of a stream: their types, the progress seen and the thread they ran on.
struct Recorder {
    // Progress events are kept out of this list, because their number depends on how the read is
    // split up and would upset the exact comparisons.
    QStringList events;
    std::vector<double> progress;
    QString errorText;
    // Once set it stays set, so one callback on a wrong thread is enough to fail the later check.
    bool offMainThread = false;
    // The listeners capture this Recorder by pointer, so it must stay in place for as long as a
    // watched stream can still dispatch.
    void watch(rt::EventDispatcher& d) {
        for (const QString& type : {rt::Event::COMPLETE, rt::Event::CLOSE, rt::IOErrorEvent::IO_ERROR, rt::ProgressEvent::PROGRESS}) {
            d.addEventListener(type, [this](rt::Event& e) {
                if (QThread::currentThread() != qApp->thread()) offMainThread = true;
                if (auto* p = dynamic_cast<rt::ProgressEvent*>(&e)) {
                    progress.push_back(p->bytesLoaded / p->bytesTotal);
                    return;
                }
                if (auto* io = dynamic_cast<rt::IOErrorEvent*>(&e)) errorText = io->text;
                events << e.type();
            });
        }
    }
};

// Googletest builds a new fixture for each test, so every test starts with its own empty folder,
// which QTemporaryDir removes afterwards.
struct FileStreamTest : ::testing::Test {
    QTemporaryDir dir{testenv::storageRoot() + QStringLiteral("/streamtest-XXXXXX")};
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    rt::Ref<rt::File> file(const QString& rel) const { return rt::make<rt::File>(at(rel)); }
};

}  // namespace

TEST_F(FileStreamTest, SyncModes) {
    put(at(u"f"_qs), "0123456789");
    auto stream = rt::make<FileStream>();

    stream->open(file(u"f"_qs), FileMode::READ);
    EXPECT_EQ(stream->bytesAvailable(), 10u);
    auto bytes = rt::make<rt::ByteArray>();
    stream->readBytes(*bytes);  // 0: everything available
    EXPECT_EQ(bytes->data(), "0123456789");
    EXPECT_THROW(stream->writeByte(1), rt::Error) << "not open for writing";
    stream->close();

    // WRITE replaces the whole content, even with fewer bytes.
    stream->open(file(u"f"_qs), FileMode::WRITE);
    // The mode is checked at the call: a write on a READ stream and a read on a WRITE stream both
    // throw straight away instead of waiting for close.
    EXPECT_THROW(stream->readByte(), rt::Error) << "not open for reading";
    stream->writeUTFBytes(u"abc"_qs);
    stream->close();
    EXPECT_EQ(contentOf(at(u"f"_qs)), "abc");

    stream->open(file(u"f"_qs), FileMode::APPEND);
    stream->writeUTFBytes(u"de"_qs);
    stream->close();
    EXPECT_EQ(contentOf(at(u"f"_qs)), "abcde");

    // UPDATE overwrites in place from the start and keeps the rest.
    stream->open(file(u"f"_qs), FileMode::UPDATE);
    // Reading one byte moves the position to 1, and the write carries on from there: "XY" replaces
    // "bc" in "abcde" and "de" stays.
    EXPECT_EQ(stream->readUTFBytes(1), u"a");
    stream->writeUTFBytes(u"XY"_qs);
    stream->close();
    EXPECT_EQ(contentOf(at(u"f"_qs)), "aXYde");

    // Writers create missing folders; a Persian text survives the length-prefixed form.
    stream->open(file(u"new/folder/text.bin"_qs), FileMode::WRITE);
    stream->writeUTF(u"متن"_qs);
    stream->writeInt(-7);
    stream->close();
    stream->open(file(u"new/folder/text.bin"_qs), FileMode::READ);
    EXPECT_EQ(stream->readUTF(), u"متن");
    EXPECT_EQ(stream->readInt(), -7);
    stream->close();

    EXPECT_THROW(stream->open(file(u"missing"_qs), FileMode::READ), rt::Error);
    // "new" exists as a folder because the earlier write to new/folder/text.bin created it.
    EXPECT_THROW(stream->open(file(u"new"_qs), FileMode::WRITE), rt::Error) << "a folder";
    EXPECT_THROW(stream->open(file(u"f"_qs), u"readwrite"_qs), rt::Error);
    // A null file reference is reported as rt::Error like the other bad arguments.
    EXPECT_THROW(stream->open(rt::Ref<rt::File>(), FileMode::READ), rt::Error);
}

TEST_F(FileStreamTest, ReplacingWritesNeverDestroyTheOldContent) {
    put(at(u"body.pdf"_qs), "the old body");
    auto stream = rt::make<FileStream>();
    stream->open(file(u"body.pdf"_qs), FileMode::WRITE);
    stream->writeUTFBytes(u"a new body"_qs);
    EXPECT_EQ(contentOf(at(u"body.pdf"_qs)), "the old body") << "nothing replaced before close";
    // Hidden files are listed too, so a temporary file with a leading dot would also show up here.
    // Until close, the pending bytes must not appear as a second file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"body.pdf"}));

    // The disk fills up while the new content is written.
    {
        FileSizeLimit full(4);
        // The write call above succeeded because the bytes were only held; the failure to store
        // them appears here, so callers have to handle errors from close().
        EXPECT_THROW(stream->close(), rt::Error);
    }
    EXPECT_EQ(contentOf(at(u"body.pdf"_qs)), "the old body");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"body.pdf"}))
        << "no partial file is left behind";

    // The same for a stream that updates in place.
    stream->open(file(u"body.pdf"_qs), FileMode::UPDATE);
    // These 20 bytes would cover all 12 old ones. Writing them straight into the file would ruin
    // its start before the limit struck, so the old text surviving shows that updates are also
    // completed elsewhere first.
    stream->writeUTFBytes(u"THE NEW BODY, LONGER"_qs);
    {
        FileSizeLimit full(4);
        EXPECT_THROW(stream->close(), rt::Error);
    }
    EXPECT_EQ(contentOf(at(u"body.pdf"_qs)), "the old body");

    // And the asynchronous form reports the failure instead of CLOSE.
    Recorder seen;
    auto async = rt::make<FileStream>();
    seen.watch(*async);
    async->openAsync(file(u"body.pdf"_qs), FileMode::WRITE);
    async->writeUTFBytes(u"a new body"_qs);
    {
        FileSizeLimit full(4);
        async->close();
        // The wait belongs inside the block: the asynchronous close returns before the write has
        // run, and the limit must still be in force when it does.
        ASSERT_TRUE(waitUntil([&] { return !seen.events.isEmpty(); }));
    }
    EXPECT_EQ(seen.events, QStringList({rt::IOErrorEvent::IO_ERROR}));
    EXPECT_EQ(contentOf(at(u"body.pdf"_qs)), "the old body");
}

TEST_F(FileStreamTest, AsyncReadReportsProgressThenCompleteOnTheMainThread) {
    QByteArray big(300 * 1024, 'x');
    // The marks make position matter. With nothing but 'x', two swapped chunks would still compare
    // equal; here offset 0 holds 0 and offset 997 holds 244.
    for (int i = 0; i < big.size(); i += 997) big[i] = char(i % 251);
    put(at(u"download.bin"_qs), big);

    Recorder seen;
    auto stream = rt::make<FileStream>();
    seen.watch(*stream);
    stream->openAsync(file(u"download.bin"_qs), FileMode::READ);
    EXPECT_TRUE(seen.events.isEmpty()) << "nothing arrives before the main thread runs its events";
    ASSERT_TRUE(waitUntil([&] { return seen.events.contains(rt::Event::COMPLETE); }));
    // Exactly one COMPLETE, and no CLOSE yet, since finishing the read does not close the stream.
    EXPECT_EQ(seen.events, QStringList({rt::Event::COMPLETE}));
    EXPECT_FALSE(seen.offMainThread);
    // Two or more reports show that the 307,200 bytes are announced in steps; the values must not
    // fall and must end at exactly 1.0.
    ASSERT_GE(seen.progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.progress.begin(), seen.progress.end()));
    EXPECT_EQ(seen.progress.back(), 1.0);
    // The content stays in the stream after COMPLETE and can be read with the ordinary synchronous
    // calls.
    EXPECT_EQ(stream->bytesAvailable(), uint32_t(big.size()));
    auto bytes = rt::make<rt::ByteArray>();
    stream->readBytes(*bytes);
    EXPECT_EQ(bytes->data(), big);
    stream->close();
    ASSERT_TRUE(waitUntil([&] { return seen.events.contains(rt::Event::CLOSE); }));

    // A missing file: IO_ERROR and never COMPLETE.
    Recorder missing;
    auto other = rt::make<FileStream>();
    missing.watch(*other);
    // Unlike open, openAsync does not throw for a missing file; the event is the only report.
    other->openAsync(file(u"no-such-file"_qs), FileMode::READ);
    ASSERT_TRUE(waitUntil([&] { return !missing.events.isEmpty(); }));
    // Gives a stray COMPLETE time to arrive before the exact comparison, which would otherwise
    // pass too early.
    storagetest::settle();
    EXPECT_EQ(missing.events, QStringList({rt::IOErrorEvent::IO_ERROR}));
    EXPECT_TRUE(missing.errorText.contains(u"no-such-file"_qs));
}

TEST_F(FileStreamTest, AsyncWritesCloseInOrderAndOutliveTheirHolder) {
    put(at(u"copy.jpg"_qs), "stale");
    Recorder seen;
    {
        // The caller drops the stream right after close: it still finishes and reports.
        auto writer = rt::make<FileStream>();
        // The Recorder lives outside this block because the events arrive after the writer
        // reference is gone.
        seen.watch(*writer);
        writer->openAsync(file(u"copy.jpg"_qs), FileMode::WRITE);
        auto bytes = rt::ByteArray::fromBytes(QByteArray(100000, 'j'));
        writer->writeBytes(*bytes);
        writer->close();
        // close() only queues the work here; its event waits until the main thread handles events.
        EXPECT_TRUE(seen.events.isEmpty());
    }
    // A read queued after the write sees the new content.
    Recorder reading;
    auto reader = rt::make<FileStream>();
    reading.watch(*reader);
    // Opened without waiting for the writer, so the 100,000 bytes seen below, rather than the 5 of
    // "stale", depend on operations running in the order they were requested.
    reader->openAsync(file(u"copy.jpg"_qs), FileMode::READ);
    ASSERT_TRUE(waitUntil([&] { return reading.events.contains(rt::Event::COMPLETE); }));
    // By the time the reader completes, the earlier writer's CLOSE has already been delivered.
    EXPECT_EQ(seen.events, QStringList({rt::Event::CLOSE}));
    EXPECT_EQ(reader->bytesAvailable(), 100000u);
    EXPECT_FALSE(seen.offMainThread);

    // Append and a failing target.
    auto appender = rt::make<FileStream>();
    Recorder appended;
    appended.watch(*appender);
    appender->openAsync(file(u"copy.jpg"_qs), FileMode::APPEND);
    appender->writeUTFBytes(u"++"_qs);
    appender->close();
    ASSERT_TRUE(waitUntil([&] { return !appended.events.isEmpty(); }));
    // The last old byte followed by the two new ones shows that the text was added behind the
    // existing content.
    EXPECT_EQ(contentOf(at(u"copy.jpg"_qs)).right(3), "j++");

    QDir().mkpath(at(u"a-folder"_qs));
    auto failing = rt::make<FileStream>();
    Recorder failed;
    failed.watch(*failing);
    failing->openAsync(file(u"a-folder"_qs), FileMode::WRITE);
    failing->writeUTFBytes(u"x"_qs);
    failing->close();
    ASSERT_TRUE(waitUntil([&] { return !failed.events.isEmpty(); }));
    storagetest::settle();
    // The open, write and close on a folder together give one error, with no CLOSE after it.
    EXPECT_EQ(failed.events, QStringList({rt::IOErrorEvent::IO_ERROR}));
    EXPECT_TRUE(QFileInfo(at(u"a-folder"_qs)).isDir());
}

TEST_F(FileStreamTest, ClosingAnAsyncReadStopsItsEvents) {
    // Two mebibytes make it likely that the read is still under way when close() is called on the
    // next lines.
    put(at(u"big.bin"_qs), QByteArray(2 * 1024 * 1024, 'b'));
    Recorder seen;
    auto stream = rt::make<FileStream>();
    seen.watch(*stream);
    stream->openAsync(file(u"big.bin"_qs), FileMode::READ);
    stream->close();
    ASSERT_TRUE(waitUntil([&] { return seen.events.contains(rt::Event::CLOSE); }));
    storagetest::settle();
    // COMPLETE must not follow, even if the read had finished in the background, because the
    // stream was closed before the main thread handled any events.
    EXPECT_EQ(seen.events, QStringList({rt::Event::CLOSE}));
}
