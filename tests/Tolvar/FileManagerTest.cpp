/*
 * Checks writing, loading and deleting through FileManager against real files in a temporary
 * folder that each test gets for itself. A test lays files down with put, calls FileManager, and
 * reads the outcome back with content and entries, which use Qt directly and so do not depend on
 * the code under test. A synchronous write returns its error text and calls done before it
 * returns. An asynchronous one returns an empty string even if it fails later, so those tests wait
 * for its callbacks.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "FileManager.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

namespace {

class FileManagerTest : public ::testing::Test {
protected:
    rt::Ref<rt::File> file(const QString& name) { return rt::make<rt::File>(dir_.filePath(name)); }
    // The marker tells a missing file from an empty one, which gives an empty array.
    QByteArray content(const QString& name) {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir_.filePath(name)).path());
        QFile f(dir_.filePath(name));
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Top level only, but with hidden entries, so a leftover temporary file with a dot name would
    // show up too.
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    static rt::Ref<rt::ByteArray> bytes(const QByteArray& b) { return rt::ByteArray::fromBytes(b); }

    QTemporaryDir dir_;
};

// Files may not grow past a few bytes while it lives: a write of more fails half way, as on a
// full disk.
class SizeLimit {
public:
    // The limit holds for the whole process, so keep the object's scope to the one write that must
    // fail.
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default this signal ends the process; ignored, it lets the write fail with an error
        // instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard one stays, since an ordinary process could not
        // raise it again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        // The limit goes first, so the default signal action is never back while the limit is
        // still in force.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

TEST_F(FileManagerTest, ASynchronousWriteReplacesTheWholeContentAndThenCallsDone) {
    put(u"note.txt"_qs, "an older and much longer content");
    int done = 0;
    auto data = bytes("new");
    // Writing from the position would store only "w".
    data->setPosition(2);
    EXPECT_EQ(FileManager::seveFile(file(u"note.txt"_qs), data, false, [&] { ++done; }), QString());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(content(u"note.txt"_qs), QByteArray("new")) << "all the bytes, whatever their position";
    // The folder "sub" does not exist yet; the write has to create it.
    EXPECT_EQ(FileManager::seveFile(file(u"sub/new.bin"_qs), bytes("x")), QString());
    EXPECT_EQ(content(u"sub/new.bin"_qs), QByteArray("x"));
}

TEST_F(FileManagerTest, AFailedWriteLeavesTheOldContentAndSaysWhy) {
    put(u"draft.pdf"_qs, "old content");
    int done = 0;
    QString error;
    {
        SizeLimit limit(64);
        error = FileManager::seveFile(file(u"draft.pdf"_qs), bytes(QByteArray(4096, 'n')), false, [&] { ++done; });
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(content(u"draft.pdf"_qs), QByteArray("old content"));
    EXPECT_EQ(entries(), QStringList{u"draft.pdf"_qs}) << "nothing half written is left behind";
}

TEST_F(FileManagerTest, AsynchronousWritesEachReportToTheirOwnCallbacks) {
    put(u"a.txt"_qs, "old a");
    QStringList heard;
    EXPECT_EQ(FileManager::seveFile(file(u"a.txt"_qs), bytes("new a"), true, [&] { heard << u"a done"_qs; }), QString());
    EXPECT_EQ(FileManager::seveFile(file(u"b.txt"_qs), bytes("new b"), true, [&] { heard << u"b done"_qs; }), QString());
    EXPECT_TRUE(heard.isEmpty()) << "completion comes later";
    ASSERT_TRUE(storagetest::waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (QStringList{u"a done"_qs, u"b done"_qs}));
    EXPECT_EQ(content(u"a.txt"_qs), QByteArray("new a"));
    EXPECT_EQ(content(u"b.txt"_qs), QByteArray("new b"));
}

TEST_F(FileManagerTest, AFailedAsynchronousWriteIsReportedAndDoneIsNeverCalled) {
    put(u"plain"_qs, "a file where a folder would have to be");
    int done = 0;
    QStringList failures;
    // "plain" is a file, so no folder of that name can be made and the write must fail.
    EXPECT_EQ(FileManager::seveFile(file(u"plain/inside.txt"_qs), bytes("x"), true, [&] { ++done; },
                                    [&](const QString& m) { failures << m; }),
              QString());
    ASSERT_TRUE(storagetest::waitUntil([&] { return !failures.isEmpty(); }));
    // Leaves time for a wrong done call or a second failure report to arrive.
    storagetest::settle(50);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures[0].isEmpty());
}

TEST_F(FileManagerTest, LoadFileGivesTheWholeContentAtPositionZero) {
    // The length is given because the data holds a zero byte, where a plain C string would end.
    put(u"photo.jpg"_qs, QByteArray("\xff\xd8\x00\x01", 4));
    put(u"empty"_qs, QByteArray());
    auto photo = FileManager::loadFile(file(u"photo.jpg"_qs));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->data(), QByteArray("\xff\xd8\x00\x01", 4));
    EXPECT_EQ(photo->position(), 0u);
    // An empty file still gives an object, of length 0; null is kept for a file that cannot be
    // loaded.
    auto empty = FileManager::loadFile(file(u"empty"_qs));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_FALSE(FileManager::loadFile(file(u"missing"_qs)));
    EXPECT_FALSE(FileManager::loadFile(nullptr));
}

TEST_F(FileManagerTest, DeleteAllFilesEmptiesTheFolderAtEveryDepthAndRemovesIt) {
    put(u"box/a.txt"_qs, "a");
    put(u"box/inner/b.txt"_qs, "b");
    put(u"box/inner/deeper/c.txt"_qs, "c");
    put(u"keep.txt"_qs, "k");
    FileManager::deleteAllFiles(file(u"box"_qs));
    EXPECT_EQ(entries(), QStringList{u"keep.txt"_qs});
    FileManager::deleteAllFiles(file(u"box"_qs));  // gone already: only traced
}

}  // namespace
