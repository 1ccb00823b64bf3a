/*
 * Exercises the log file that keeps shaped texts between runs: appending, reading back, staying
 * under a size cap and recovering from a write that was cut off. A second ShapedTextLog opened on
 * the same name plays the part of a restart, because it can know only what the file holds. The
 * tests share one log name, which the fixture clears on both sides of each test. The last test
 * reaches the same file through UnicodeStatic, whose setID chooses the log by name.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "Tolvar/ShapedTextCache.h"
#include "Tolvar/ShapedTextLog.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "TextTestHelpers.h"
#include "runtime/system/Paths.h"
#include "support/StorageTestSupport.h"

namespace {

using Key = ShapedTextCache::Key;

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ShapedTextLogTest : public ::testing::Test {
protected:
    // Clearing first as well as last keeps entries left by an interrupted run from answering a
    // read here.
    void SetUp() override { ShapedTextLog(name_).clear(); }
    void TearDown() override { ShapedTextLog(name_).clear(); }
    const QString name_ = QStringLiteral("shapedLogTest");
};

}  // namespace

TEST_F(ShapedTextLogTest, EntriesOutliveTheStoreAndALaterEntryForAKeyWins) {
    {
        // The block ends the first log's life before the next one opens, so the reads below depend
        // on the file alone.
        ShapedTextLog log(name_);
        log.write({u16({0x0633, 0x0644, 0x0627, 0x0645}), QStringLiteral("convert")}, u16({0xFEE1, 0xFEFC, 0xFEB3}));
        log.write({QStringLiteral("a"), QStringLiteral("convert")}, QStringLiteral("first"));
        log.write({QStringLiteral("a"), QStringLiteral("convert")}, QStringLiteral("second"));
    }
    ShapedTextLog reopened(name_);
    EXPECT_EQ(reopened.read({u16({0x0633, 0x0644, 0x0627, 0x0645}), QStringLiteral("convert")}),
              u16({0xFEE1, 0xFEFC, 0xFEB3}));
    EXPECT_EQ(reopened.read({QStringLiteral("a"), QStringLiteral("convert")}), QStringLiteral("second"));
    // The same text with other settings is another entry.
    EXPECT_EQ(reopened.read({QStringLiteral("a"), QStringLiteral("convert,persianDigits")}), std::nullopt);

    reopened.clear();
    // clear removes the file itself, and a log opened without a file simply finds nothing.
    EXPECT_FALSE(QFile::exists(ShapedTextLog::pathFor(name_)));
    EXPECT_EQ(ShapedTextLog(name_).read({QStringLiteral("a"), QStringLiteral("convert")}), std::nullopt);
}

TEST_F(ShapedTextLogTest, ANewEntryIsAppendedWithoutRewritingTheFile) {
    ShapedTextLog log(name_);
    log.write({QStringLiteral("one"), QString()}, QStringLiteral("1"));
    // The bytes are read while the log is still open, so an entry has to be in the file by the
    // time write returns.
    const QByteArray before = fileBytes(ShapedTextLog::pathFor(name_));
    log.write({QStringLiteral("two"), QString()}, QStringLiteral("2"));
    const QByteArray after = fileBytes(ShapedTextLog::pathFor(name_));
    EXPECT_GT(after.size(), before.size());
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(log.fileSize(), after.size());
}

TEST_F(ShapedTextLogTest, TheFileStaysWithinItsCapAndKeepsTheNewestEntries) {
    // At two bytes a character the 2000 values alone would take 80,000 bytes against a cap of
    // 16,384, so old entries have to be dropped along the way.
    const qint64 cap = 16 * 1024;
    ShapedTextLog log(name_, cap);
    for (int i = 0; i < 2000; ++i)
        log.write({QStringLiteral("text %1").arg(i), QStringLiteral("convert")}, QString(20, QChar(0xFEB3)));
    EXPECT_LE(QFileInfo(ShapedTextLog::pathFor(name_)).size(), cap);
    EXPECT_LE(log.fileSize(), cap);
    EXPECT_TRUE(log.read({QStringLiteral("text 1999"), QStringLiteral("convert")}).has_value());
    EXPECT_FALSE(log.read({QStringLiteral("text 0"), QStringLiteral("convert")}).has_value());
    // Compaction replaced the file whole: nothing written aside is left in the folder.
    EXPECT_EQ(QFileInfo(ShapedTextLog::pathFor(name_)).dir().entryList(QDir::Files | QDir::Hidden),
              QStringList({QFileInfo(ShapedTextLog::pathFor(name_)).fileName()}));

    // What survived compaction reads back after a restart.
    ShapedTextLog reopened(name_, cap);
    // Equal counts show that the open log's own idea of its entries matches what compaction left
    // in the file.
    EXPECT_EQ(reopened.count(), log.count());
    EXPECT_TRUE(reopened.read({QStringLiteral("text 1999"), QStringLiteral("convert")}).has_value());
}

TEST_F(ShapedTextLogTest, AnEntryTheDiskRefusesLeavesTheLogWholeForTheEntriesAfterIt) {
    const Key kept{QStringLiteral("kept"), QString()}, refused{QStringLiteral("refused"), QString()},
        next{QStringLiteral("next"), QString()};
    const QString path = ShapedTextLog::pathFor(name_);
    ShapedTextLog log(name_);
    log.write(kept, QStringLiteral("yes"));
    const QByteArray before = fileBytes(path);
    {
        // The disk fills up a few bytes into the next entry.
        storagetest::FileSizeLimit full(rlim_t(before.size()) + 4);
        // The value is 200 characters long, so the four bytes of room run out inside the entry.
        // The limit lasts only for this block, which lets the later write of the next key succeed.
        log.write(refused, QString(200, QChar(0xFEB3)));
    }
    EXPECT_EQ(fileBytes(path), before) << "the part of the entry that was written is cut off again";
    // The size the log keeps must go back along with the file, and the refused key must not be
    // answered from memory either.
    EXPECT_EQ(log.fileSize(), before.size());
    EXPECT_EQ(log.read(refused), std::nullopt);

    // Room again: the next entry follows the last whole one and is found after a restart.
    log.write(next, QStringLiteral("ok"));
    // Had the next entry been placed after leftover bytes of the refused one, a fresh reader could
    // not get to it.
    ShapedTextLog reopened(name_);
    EXPECT_EQ(reopened.read(kept), QStringLiteral("yes"));
    EXPECT_EQ(reopened.read(next), QStringLiteral("ok"));
    EXPECT_EQ(reopened.read(refused), std::nullopt);
}

TEST_F(ShapedTextLogTest, ALogCutShortIsReadUpToItsLastWholeEntry) {
    {
        ShapedTextLog log(name_);
        log.write({QStringLiteral("kept"), QString()}, QStringLiteral("yes"));
        log.write({QStringLiteral("torn"), QString()}, QStringLiteral("no"));
    }
    const QString path = ShapedTextLog::pathFor(name_);
    // Three bytes are fewer than the last entry takes, so the cut lands inside it and leaves the
    // entry before it whole.
    QFile::resize(path, QFileInfo(path).size() - 3);

    ShapedTextLog log(name_);
    EXPECT_EQ(log.read({QStringLiteral("kept"), QString()}), QStringLiteral("yes"));
    EXPECT_EQ(log.read({QStringLiteral("torn"), QString()}), std::nullopt);
    // New entries follow the last whole one and read back.
    log.write({QStringLiteral("next"), QString()}, QStringLiteral("ok"));
    // Opening a third log shows that the torn tail was not left between the old entry and the new
    // one, where reading would stop.
    ShapedTextLog reopened(name_);
    EXPECT_EQ(reopened.read({QStringLiteral("next"), QString()}), QStringLiteral("ok"));
    EXPECT_EQ(reopened.read({QStringLiteral("kept"), QString()}), QStringLiteral("yes"));
}

TEST_F(ShapedTextLogTest, AStoreNameCannotReachOutsideItsFolder) {
    const QString folder = QDir(rt::Paths::storageRoot() + QStringLiteral("/shapedText")).absolutePath();
    for (const QString& name : {QStringLiteral("../../escape"), QStringLiteral("/etc/passwd"), QStringLiteral("..")}) {
        const QFileInfo file(ShapedTextLog::pathFor(name));
        // Both sides pass through QDir::absolutePath, which resolves ".." elements, so a path that
        // climbed out would compare as the folder it ends in.
        EXPECT_EQ(QDir(file.absolutePath()).absolutePath(), folder) << name.toStdString();
        EXPECT_NE(file.fileName(), QStringLiteral("..log"));
    }
}

TEST_F(ShapedTextLogTest, ConvertedTextsAreFoundAgainAfterARestart) {
    // Points the shared shaper at the fixture's log, so the conversion below is stored under the
    // test's name.
    UnicodeStatic::setID(name_);
    const QString text = u16({0x0633, 0x0644, 0x0627, 0x0645});
    const QString shaped = UnicodeStatic::convert(text, true);
    // A new shaper and store, as at the next start: the entry comes from the file.
    UnicodeStatic::setID(name_);
    // A separate log reads the entry straight from the file, which also fixes the settings text it
    // is stored under: a different one would make entries already on disk unreachable.
    EXPECT_EQ(ShapedTextLog(name_).read({text, QStringLiteral("convert")}), shaped);
    EXPECT_EQ(UnicodeStatic::convert(text, true), shaped);

    UnicodeStatic::clearMyTemp();
    EXPECT_FALSE(QFile::exists(ShapedTextLog::pathFor(name_)));
    // The chosen name is static state that outlives the test; left alone, later conversions in the
    // same process would go on using the fixture's log.
    UnicodeStatic::setID(QStringLiteral("unicodTextTemp"));
}
