/*
 * Checks that SharedObject keeps named data between runs in .sol files below the application
 * storage folder. getLocal() gives the same instance for a name and path until releaseAll() drops
 * it, so a restart is played by flushing, releasing and asking again; without the release a test
 * would only see memory. The fixture collects log lines, which is how a test learns that a bad
 * file or a failed flush was reported.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <csignal>
#include <sys/resource.h>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Log.h"
#include "support/StorageTestSupport.h"

using rt::SharedObject;
using storagetest::sameValue;

namespace {

// Builds the place where a store is expected on disk. Stores opened with the path "/" lie in the
// folder #root, so "corrupt0" becomes #SharedObjects/#root/corrupt0.sol under the storage folder.
QString fileOf(const QString& name, const QString& folder = u"#root"_qs) {
    return rt::File::applicationStorageDirectory()->nativePath() + u"/#SharedObjects/"_qs + folder + u"/"_qs + name + u".sol"_qs;
}

// Doesn't create folders, so the caller has to make sure that the parent exists.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct SharedObjectTest : ::testing::Test {
    QStringList log;
    void SetUp() override {
        rt::Log::setEnabled(true);
        // The sink writes into this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Otherwise a later log line would reach a dead object.
        rt::Log::setSink([this](const QString& l) { log << l; });
    }
    void TearDown() override {
        rt::Log::setSink(nullptr);
        rt::Log::setEnabled(false);
    }
};

}  // namespace

TEST_F(SharedObjectTest, ValuesSurviveARestart) {
    auto store = SharedObject::getLocal(u"MyGlobalStorage"_qs, u"/"_qs);
    // This reference keeps the original data alive past releaseAll(), to be compared with what is
    // read back.
    rt::Ref<rt::Object> data = store->data();
    auto record = rt::make<rt::Object>();
    record->set(u"url"_qs, u"/storage/contents123.pdf"_qs);
    record->set(u"date"_qs, 1710000000000.0);
    data->set(u"text"_qs, u"مقدار"_qs);
    data->set(u"rated"_qs, false);
    data->set(u"nothing"_qs, rt::Value(nullptr));
    data->set(u"count"_qs, 3);
    data->set(u"list"_qs, rt::Array::of({1, u"two"_qs}));
    data->set(u"L-15"_qs, record);
    data->set(u"bytes"_qs, rt::ByteArray::fromBytes("\x01\x02"));
    data->set(u"saved"_qs, storagetest::makeDate(1710000000123.0));
    data->set(u"dropped"_qs, u"x"_qs);
    // Set and deleted before the flush, so the name must not turn up in the file. After reopening
    // it reads as undefined, whereas "nothing" was stored and reads as null.
    data->deleteProperty(u"dropped"_qs);
    EXPECT_EQ(store->flush(), u"flushed");
    EXPECT_GT(store->size(), 0);

    // Every holder sees the same store during a run.
    EXPECT_EQ(SharedObject::getLocal(u"MyGlobalStorage"_qs, u"/"_qs).get(), store.get());

    SharedObject::releaseAll();
    auto reopened = SharedObject::getLocal(u"MyGlobalStorage"_qs, u"/"_qs);
    // The old store is still held here, so its address can't have been reused and different
    // pointers really mean different objects.
    EXPECT_NE(reopened.get(), store.get());
    EXPECT_TRUE(sameValue(rt::Value(reopened->data()), rt::Value(data)));
    // The keys must come back in the order they were first set, without the deleted one.
    EXPECT_EQ(reopened->data()->keys(), QStringList({"text", "rated", "nothing", "count", "list", "L-15", "bytes", "saved"}));
    EXPECT_TRUE(reopened->data()->get(u"rated"_qs).isBoolean());
    EXPECT_TRUE(reopened->data()->get(u"nothing"_qs).isNull());
    EXPECT_TRUE(reopened->data()->get(u"dropped"_qs).isUndefined());
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
}

TEST_F(SharedObjectTest, StoresAreKeptApartByNameAndPath) {
    auto a = SharedObject::getLocal(u"versionControll"_qs, u"/"_qs);
    // Leaving out the path doesn't mean "/": this is a store of its own, apart from the one above.
    auto b = SharedObject::getLocal(u"versionControll"_qs);
    auto c = SharedObject::getLocal(u"versionControll"_qs, u"/deeper/path"_qs);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    a->data()->set(u"v"_qs, 1);
    b->data()->set(u"v"_qs, 2);
    c->data()->set(u"v"_qs, 3);
    a->flush();
    b->flush();
    c->flush();
    // Drops the instances in memory, so the values below have to come from three separate files.
    SharedObject::releaseAll();
    EXPECT_EQ(SharedObject::getLocal(u"versionControll"_qs, u"/"_qs)->data()->get(u"v"_qs).toNumber(), 1);
    EXPECT_EQ(SharedObject::getLocal(u"versionControll"_qs)->data()->get(u"v"_qs).toNumber(), 2);
    // The slash at the end makes no difference: this is the store that was opened as
    // "/deeper/path".
    EXPECT_EQ(SharedObject::getLocal(u"versionControll"_qs, u"/deeper/path/"_qs)->data()->get(u"v"_qs).toNumber(), 3);

    // Names and paths become parts of a file path, so an empty name, a space, a colon and dot
    // segments are refused. That includes a single dot, as in "/a/./b", which would otherwise be a
    // second spelling of /a/b.
    for (const auto& [name, path] : std::vector<std::pair<QString, QString>>{
             {u""_qs, u"/"_qs}, {u"a b"_qs, u"/"_qs}, {u"../escape"_qs, u"/"_qs}, {u"ok"_qs, u"/../up"_qs},
             {u"x:y"_qs, u"/"_qs}, {u"ok"_qs, u"/a/./b"_qs}}) {
        SCOPED_TRACE((name + u" at "_qs + path).toStdString());
        EXPECT_THROW(SharedObject::getLocal(name, path), rt::Error);
    }
}

TEST_F(SharedObjectTest, AnUnreadableFileReadsAsEmptyAndIsReported) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    auto number = rt::make<rt::ByteArray>();
    number->writeObject(42);
    auto withTail = rt::make<rt::ByteArray>();
    withTail->writeObject(rt::Value(rt::make<rt::Object>()));
    // The object before this byte is complete and readable. One byte too many is enough to reject
    // the file, so a load must use up all of it.
    withTail->writeByte(7);
    const Case cases[] = {
        {"garbage", QByteArray("\xFF\xFE garbage", 10)},
        {"truncated", QByteArray::fromHex("0A0B01036106")},
        {"a number instead of an object", number->data()},
        {"bytes after the object", withTail->data()},
        {"an array instead of an object", QByteArray::fromHex("090301")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case gives each one a file of its own, corrupt0 to corrupt4, so no
        // store from an earlier round is reused.
        const QString name = QStringLiteral("corrupt%1").arg(int(&c - cases));
        // put() needs this folder, and no store has been flushed in this test yet that could have
        // made it. Repeating the call in later rounds is harmless.
        rt::File::applicationStorageDirectory()->resolvePath(u"#SharedObjects/#root"_qs)->createDirectory();
        put(fileOf(name), c.bytes);
        // Starts the count anew, so the single line expected below belongs to this load.
        log.clear();
        auto store = SharedObject::getLocal(name, u"/"_qs);
        EXPECT_TRUE(store->data()->keys().isEmpty());
        // Has to be an ASSERT, since the next line reads the first entry.
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(name));

        // The next flush replaces the unreadable file.
        store->data()->set(u"fresh"_qs, true);
        store->flush();
        SharedObject::releaseAll();
        EXPECT_TRUE(SharedObject::getLocal(name, u"/"_qs)->data()->get(u"fresh"_qs).toBoolean());
    }
}

TEST_F(SharedObjectTest, ClearEmptiesTheDataEveryoneHoldsAndTheFile) {
    auto store = SharedObject::getLocal(u"unicodTextTemp"_qs, u"/"_qs);
    rt::Ref<rt::Object> held = store->data();
    held->set(u"a"_qs, 1);
    held->set(u"b"_qs, 2);
    store->flush();
    ASSERT_TRUE(QFile::exists(fileOf(u"unicodTextTemp"_qs)));
    store->clear();
    EXPECT_TRUE(held->keys().isEmpty());
    // clear() empties the object in place instead of swapping in a new one, so references taken
    // earlier stay valid and see the change.
    EXPECT_EQ(store->data().get(), held.get());
    EXPECT_FALSE(QFile::exists(fileOf(u"unicodTextTemp"_qs)));
    SharedObject::releaseAll();
    EXPECT_TRUE(SharedObject::getLocal(u"unicodTextTemp"_qs, u"/"_qs)->data()->keys().isEmpty());
}

TEST_F(SharedObjectTest, UnflushedChangesAreWrittenAtQuitAndFailedFlushesKeepTheFile) {
    auto store = SharedObject::getLocal(u"lastMusicState"_qs, u"/"_qs);
    store->data()->set(u"muted"_qs, true);
    SharedObject::flushAll();  // what quitting does
    SharedObject::releaseAll();
    store = SharedObject::getLocal(u"lastMusicState"_qs, u"/"_qs);
    EXPECT_TRUE(store->data()->get(u"muted"_qs).toBoolean());

    store->data()->set(u"muted"_qs, false);
    // Makes the encoded data far larger than the 100 bytes allowed below, so the write is bound to
    // fail.
    store->data()->set(u"padding"_qs, QString(4000, QLatin1Char('p')));
    {
        // Going over the file size limit raises this signal, which ends the process by default.
        // When it is ignored, the write fails with an ordinary error that flush() can turn into an
        // exception.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit full = old;
        // Lowers only the soft limit, because a process without special rights can't raise its
        // hard limit again.
        full.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &full);
        EXPECT_THROW(store->flush(), rt::Error);
        // The limit holds for the whole process, so it must be restored before anything else
        // writes. EXPECT_THROW above lets the test get here even when it fails.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    EXPECT_TRUE(log.join('\n').contains(u"flush failed"_qs));
    SharedObject::releaseAll();
    // The value true is from the earlier save. The change to false was only in memory, and this
    // shows both that the failed flush left the old file whole and that releaseAll() doesn't
    // write.
    EXPECT_TRUE(SharedObject::getLocal(u"lastMusicState"_qs, u"/"_qs)->data()->get(u"muted"_qs).toBoolean());
}
