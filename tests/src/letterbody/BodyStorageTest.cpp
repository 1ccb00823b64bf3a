// The store of letter bodies: one file per letter, replaced whole, found by age, and entries that
// outlive their files or the run of the program that wrote them.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "delmora/pages/BodyStorageManager.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"

namespace {

// Different texts behind the same PDF header let a test tell which save a file came from.
rt::Ref<rt::ByteArray> pdf(const char* text) { return rt::ByteArray::fromBytes(QByteArray("%PDF-1.4 ") + text); }

// Reads the date from the entry itself and not from the clock, so a limit can be placed exactly
// one millisecond beside it.
double savedAt(const QString& letter) {
    return BodyStorageManager::bodyStorage()->data()->get(letter)[BodyStorageManager::s_date].toNumber();
}

}  // namespace

TEST(BodyStorageTest, SavingAgainReplacesTheLettersOneFile) {
    rt::Ref<rt::File> first = BodyStorageManager::saveTheseBytes(pdf("one"), QStringLiteral("store-a"));
    rt::Ref<rt::File> second = BodyStorageManager::saveTheseBytes(pdf("two"), QStringLiteral("store-a"));
    EXPECT_FALSE(first->exists()) << "the first file goes when the second is recorded";
    ASSERT_TRUE(second->exists());
    EXPECT_EQ(BodyStorageManager::loadThisRefer(QStringLiteral("store-a"))->nativePath(), second->nativePath());
    // The name carries a number of one to nine digits without a leading zero: contents42.pdf
    // matches, contents0.pdf and contents007.pdf do not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/contents/contents[1-9][0-9]{0,8}\\.pdf$")).match(second->nativePath()).hasMatch())
        << second->nativePath().toStdString();
    QFile f(second->nativePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exact content shows that nothing of the first text is left or appended.
    EXPECT_EQ(f.readAll(), "%PDF-1.4 two");
}

TEST(BodyStorageTest, AFileDeletedByHandReadsAsNoCopyAndTheNextSaveDeletesNothing) {
    rt::Ref<rt::File> gone = BodyStorageManager::saveTheseBytes(pdf("one"), QStringLiteral("store-b"));
    rt::Ref<rt::File> other = BodyStorageManager::saveTheseBytes(pdf("other"), QStringLiteral("store-c"));
    // Only the file goes; the entry in the shared object stays and now points to nothing.
    gone->deleteFile();
    EXPECT_FALSE(BodyStorageManager::loadThisRefer(QStringLiteral("store-b")));
    // The limit is the very start of the time scale, so age cannot be the reason for finding
    // nothing.
    EXPECT_FALSE(BodyStorageManager::getFileIfNewrThan(QStringLiteral("store-b"), rt::Date(0)));
    // The stale entry still names the missing file, and saving has to get past it without touching
    // the file of another letter.
    rt::Ref<rt::File> again = BodyStorageManager::saveTheseBytes(pdf("again"), QStringLiteral("store-b"));
    EXPECT_TRUE(again->exists());
    EXPECT_TRUE(other->exists()) << "two letters never share a file";
    EXPECT_NE(again->nativePath(), other->nativePath());
}

TEST(BodyStorageTest, OnlyACopySavedStrictlyAfterTheLimitIsNewer) {
    BodyStorageManager::saveTheseBytes(pdf("dated"), QStringLiteral("store-d"));
    const double at = savedAt(QStringLiteral("store-d"));
    // A copy saved exactly at the limit does not count as newer; one millisecond decides either
    // way.
    const std::pair<double, bool> cases[] = {{at - 1, true}, {at, false}, {at + 1, false}};
    for (const auto& [limit, found] : cases)
        EXPECT_EQ(bool(BodyStorageManager::getFileIfNewrThan(QStringLiteral("store-d"), rt::Date(limit))), found) << limit - at;
    // A letter without an entry gives a null reference in both lookups, not an error.
    EXPECT_FALSE(BodyStorageManager::getFileIfNewrThan(QStringLiteral("never-stored"), rt::Date(0)));
    EXPECT_FALSE(BodyStorageManager::loadThisRefer(QStringLiteral("never-stored")));
}

TEST(BodyStorageTest, EntriesOutliveTheRunAndAreReadBeforeAnySave) {
    rt::Ref<rt::File> kept = BodyStorageManager::saveTheseBytes(pdf("kept"), QStringLiteral("store-e"));
    // A new run: the shared object is read again from disk and the folder is not known yet.
    rt::SharedObject::releaseAll();
    // Puts the folder back to its state at program start, where no save has set it up.
    BodyStorageManager::myStorageFolder = nullptr;
    rt::Ref<rt::File> found = BodyStorageManager::loadThisRefer(QStringLiteral("store-e"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->nativePath(), kept->nativePath());
    // The path comes from the entry, so a lookup must not set up the folder as a side effect.
    EXPECT_FALSE(BodyStorageManager::myStorageFolder) << "lookups do not need the folder";
}
