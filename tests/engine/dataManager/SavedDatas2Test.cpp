/*
 * Drives the SavedDatas2 key-value store through saves, loads, restarts and failures, and looks at
 * its database files directly to see what was written. A save waits in memory, a writer puts it
 * into the file updatedSaves, and the next run hands that content over to saves2, from which older
 * values are read. Tests that look at the write file call finishWrites or wait for the writer
 * first, since a save returns before its row is there. Dates and retries follow the runtime clock,
 * which tests move by hand.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "Tolvar/TestScopes.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

using storetest::sqlRows;

namespace {

// Adds value builders, a look at the write file and a wait that also moves the clock to the shared
// fixture, whose restart ends one run and lets the next use begin another.
class SavedDatas2Test : public storetest::StoreTest {
protected:
    // Counts back from the runtime clock, not the system's, so the result shifts with
    // Clock::advance. Build the date after the clock has been moved.
    static rt::Ref<rt::Date> msAgo(double ms) { return rt::Date::fromTime(rt::Date::nowTime() - ms); }
    static rt::Ref<rt::ByteArray> bytes(const QByteArray& b) { return rt::ByteArray::fromBytes(b); }

    /// Rows of the write file for an id, as (VALUE, DATE) pairs in the file's order.
    QList<QPair<rt::Value, double>> writtenRows(const QString& id) {
        // The id is pasted between single quotes in the statement, so it must hold no quote
        // itself. The list may have more than one row, which is how callers check that an id was
        // replaced and not added again.
        QList<QPair<rt::Value, double>> out;
        auto rows = sqlRows(dbFile(u"updatedSaves"_qs),
                            QStringLiteral("select VALUE, DATE from SAVED_DATA where ID == '%1'").arg(id));
        for (const rt::Value& row : rows->items()) out.append({row[u"VALUE"_qs], row[u"DATE"_qs].toNumber()});
        return out;
    }

    /// Lets the writer work while the virtual clock moves (its retries wait on the clock). Each
    /// step opens the file afresh, so on a loaded machine or under the sanitizers the sixty steps
    /// of three retries can take longer than the usual five seconds of waiting.
    static bool runWriterUntil(const std::function<bool()>& done) {
        return storagetest::waitUntil(
            [&] {
                // Each check moves the clock by 50 ms, so a retry due in one second comes up after
                // 20 checks. Without this step the clock would stand still and the retry would not
                // come due.
                rt::Clock::advance(50);
                return done();
            },
            30000);
    }
};

TEST_F(SavedDatas2Test, FirstStartCreatesTheReadAndWriteFilesWithTableAndIndex) {
    // The fixture's folder is fresh, so a file found after setUp was made by it.
    EXPECT_FALSE(QFile::exists(dbFile(u"saves2"_qs)));
    SavedDatas2::setUp();
    for (const QString& name : {u"saves2"_qs, u"updatedSaves"_qs}) {
        SCOPED_TRACE(name.toStdString());
        // Sorting by name puts the table SAVED_DATA before SAVED_DATA_indexes, which fixes the
        // positions 0 and 1 checked below.
        auto schema = sqlRows(dbFile(name), u"select type, name, tbl_name from sqlite_master order by name"_qs);
        ASSERT_EQ(schema->length(), 2);
        EXPECT_EQ(schema->at(0)[u"name"_qs].toString(), u"SAVED_DATA"_qs);
        EXPECT_EQ(schema->at(1)[u"name"_qs].toString(), u"SAVED_DATA_indexes"_qs);
        EXPECT_EQ(schema->at(1)[u"tbl_name"_qs].toString(), u"SAVED_DATA"_qs);
        auto columns = sqlRows(dbFile(name), u"pragma table_info(SAVED_DATA)"_qs);
        ASSERT_EQ(columns->length(), 3);
        const char* expected[3][2] = {{"ID", "VARCHAR(1)"}, {"VALUE", "BLOB"}, {"DATE", "INT"}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(columns->at(i)[u"name"_qs].toString(), QString::fromLatin1(expected[i][0]));
            EXPECT_EQ(columns->at(i)[u"type"_qs].toString(), QString::fromLatin1(expected[i][1]));
        }
    }
}

TEST_F(SavedDatas2Test, ASaveIsAnsweredAtOnceAndAfterItIsWritten) {
    auto reply = bytes("\x0a\x0b\x01");
    // The comparison is by pointer: load must answer the very object that was saved, not an equal
    // copy.
    SavedDatas2::save(u"GetInbox"_qs, rt::Value(reply));
    // The write file is not open yet: the value waits in memory and is answered from there.
    EXPECT_EQ(SavedDatas2::load(u"GetInbox"_qs).object(), reply.get());

    ASSERT_TRUE(SavedDatas2::finishWrites());
    auto rows = writtenRows(u"GetInbox"_qs);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first.as<rt::ByteArray>()->data(), reply->data());
    // The stored date is the moment of the save in whole milliseconds. The exact comparison needs
    // a clock that has not moved since the save.
    EXPECT_EQ(rows[0].second, std::floor(rt::Date::nowTime()));
    EXPECT_EQ(SavedDatas2::load(u"GetInbox"_qs).object(), reply.get()) << "this run's value comes from memory";
    EXPECT_TRUE(SavedDatas2::load(u"never saved"_qs).isNull());
}

TEST_F(SavedDatas2Test, WhatOneRunSavesTheNextReadsFromTheFile) {
    SavedDatas2::save(u"userName"_qs, u"maryam"_qs);
    // The length 3 is given because the first byte is zero; without it QByteArray would stop there
    // and hold nothing.
    SavedDatas2::save(u"reply"_qs, rt::Value(bytes(QByteArray("\x00\xff\x10", 3))));
    restart();

    rt::Value name = SavedDatas2::load(u"userName"_qs);
    ASSERT_TRUE(name.isString());
    EXPECT_EQ(name.toString(), u"maryam"_qs);
    auto reply = SavedDatas2::load(u"reply"_qs).ref<rt::ByteArray>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reply->position(), 0u);

    // userName was saved in the first run only and must still be there two handovers later, next
    // to the value this run adds.
    SavedDatas2::save(u"loggedIn"_qs, u"true"_qs);
    restart();
    restart();  // a run that saves nothing hands the same content over
    EXPECT_EQ(SavedDatas2::load(u"userName"_qs).toString(), u"maryam"_qs);
    EXPECT_EQ(SavedDatas2::load(u"loggedIn"_qs).toString(), u"true"_qs);
}

TEST_F(SavedDatas2Test, TheLastOfSeveralSavesOfAnIdWins) {
    SavedDatas2::save(u"position"_qs, u"first"_qs);
    // The second save replaces a value that may still be waiting, the third one a value that is
    // already in the file. Both paths must end with one row.
    SavedDatas2::save(u"position"_qs, u"second"_qs);
    EXPECT_EQ(SavedDatas2::load(u"position"_qs).toString(), u"second"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    EXPECT_EQ(SavedDatas2::load(u"position"_qs).toString(), u"second"_qs);
    SavedDatas2::save(u"position"_qs, u"third"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());

    auto rows = writtenRows(u"position"_qs);
    // One row shows that the write replaces the id's old row. Rows left behind would make the
    // answer after a restart depend on their order.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first.toString(), u"third"_qs);
    restart();
    EXPECT_EQ(SavedDatas2::load(u"position"_qs).toString(), u"third"_qs);
}

TEST_F(SavedDatas2Test, ADateLetsOnlyValuesSavedAfterItCount) {
    SavedDatas2::save(u"lastRun"_qs, u"an hour old"_qs);
    restart();
    rt::Clock::advance(60 * 60 * 1000);

    SavedDatas2::save(u"thisRun"_qs, u"five seconds old"_qs);
    // The write must be finished before the dates are tried, because a value still waiting would
    // be answered whatever date is given.
    ASSERT_TRUE(SavedDatas2::finishWrites());
    rt::Clock::advance(5000);

    // thisRun is now 5 seconds old and lastRun 3605 seconds. A limit 60 seconds back lets the
    // first through and stops the second; 1 second back stops the first as well, and two hours
    // (7200 seconds) back lets the second through. The date is checked for values of this run and
    // for those read from the file alike.
    EXPECT_EQ(SavedDatas2::load(u"thisRun"_qs, msAgo(60000).get()).toString(), u"five seconds old"_qs);
    EXPECT_TRUE(SavedDatas2::load(u"thisRun"_qs, msAgo(1000).get()).isNull());
    EXPECT_TRUE(SavedDatas2::load(u"lastRun"_qs, msAgo(60000).get()).isNull());
    EXPECT_EQ(SavedDatas2::load(u"lastRun"_qs, msAgo(2 * 60 * 60 * 1000).get()).toString(), u"an hour old"_qs);
    EXPECT_EQ(SavedDatas2::load(u"lastRun"_qs).toString(), u"an hour old"_qs);

    // A value still waiting to be written counts whatever the date.
    SavedDatas2::save(u"pending"_qs, u"now"_qs);
    auto tomorrow = rt::Date::fromTime(rt::Date::nowTime() + 86400000);
    EXPECT_EQ(SavedDatas2::load(u"pending"_qs, tomorrow.get()).toString(), u"now"_qs);
}

TEST_F(SavedDatas2Test, ThisRunsOlderWriteHidesTheFileEvenWhenTheFileIsNewer) {
    // The previous run saved at a later moment than this run does (a clock set back).
    rt::Clock::useVirtualTime(1720000000000.0);
    SavedDatas2::save(u"ticketDate"_qs, u"from the last run"_qs);
    restart();
    rt::Clock::useVirtualTime(1710000000000.0);
    SavedDatas2::save(u"ticketDate"_qs, u"from this run"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());

    // The file's copy is dated 1720000000000 and this run's 1710000000000, with the limit at
    // 1715000000000 between them. The file's copy alone would pass, but this run's value is the
    // one judged, and it is too old, so the answer is null and not the outdated text.
    auto between = rt::Date::fromTime(1715000000000.0);
    EXPECT_TRUE(SavedDatas2::load(u"ticketDate"_qs, between.get()).isNull());
    rt::Clock::useVirtualTime();
}

TEST_F(SavedDatas2Test, IdsAreDataNeverStatementText) {
    // Quotes, statement fragments, Persian text with a joiner and a plain number all have to work
    // as ids. The id of 2000 characters fits although the column is declared VARCHAR(1), because
    // SQLite does not enforce that length.
    const QStringList ids = {u"it's"_qs,
                             u"x' or '1'='1"_qs,
                             u"a\"b; drop table SAVED_DATA; --"_qs,
                             u"نامه‌های دریافتی"_qs,
                             QString(2000, QLatin1Char('k')),
                             u"42"_qs};
    for (int i = 0; i < ids.size(); ++i) SavedDatas2::save(ids[i], QStringLiteral("value %1").arg(i));
    // The second pass makes every id replace its own row. An id compared wrongly would leave an
    // old value, change another id's row or add a row, and the checks below would show it.
    for (int i = 0; i < ids.size(); ++i) SavedDatas2::save(ids[i], QStringLiteral("replaced %1").arg(i));
    restart();
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(SavedDatas2::load(ids[i]).toString(), QStringLiteral("replaced %1").arg(i)) << ids[i].left(40).toStdString();
    // The number 42 finds what was saved under the text "42", the sixth id, hence "replaced 5". A
    // null id answers null.
    EXPECT_EQ(SavedDatas2::loadIfNewer(rt::Value(42)).toString(), u"replaced 5"_qs);
    EXPECT_TRUE(SavedDatas2::loadIfNewer(rt::Value::null()).isNull());
    // Exactly one row per id also shows that the table was not dropped and that no id matched a
    // row of another.
    EXPECT_EQ(sqlRows(dbFile(u"saves2"_qs), u"select count(*) as n from SAVED_DATA"_qs)->at(0)[u"n"_qs].toNumber(),
              double(ids.size()));
}

TEST_F(SavedDatas2Test, QueuedSavesAreWrittenBeforeTheApplicationGoesToTheBackground) {
    SavedDatas2::setUp();
    // No finishWrites follows, so these saves may still be queued when the application is
    // deactivated.
    for (int i = 0; i < 20; ++i) SavedDatas2::save(QStringLiteral("reply%1").arg(i), QStringLiteral("content %1").arg(i));

    rt::NativeApplication::nativeApplication()->deactivate();
    // Nothing more runs here before the check: the deactivation itself waited for the writes.
    auto count = sqlRows(dbFile(u"updatedSaves"_qs), u"select count(*) as n from SAVED_DATA"_qs)->at(0)[u"n"_qs];
    rt::NativeApplication::nativeApplication()->activate();
    EXPECT_EQ(count.toNumber(), 20);

    // Going to the background must not end the writer: a save made after coming back still reaches
    // the file.
    SavedDatas2::save(u"afterwards"_qs, u"still written"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    EXPECT_EQ(writtenRows(u"afterwards"_qs).size(), 1);
}

TEST_F(SavedDatas2Test, SavesQueuedTogetherReachTheFileInOneTransaction) {
    // The warm-up creates the file and its table first, so that the transactions needed for that
    // are not counted below.
    SavedDatas2::save(u"warm-up"_qs, u"x"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    // SQLite counts the write transactions of a file in its header (bytes 24 to 27).
    auto transactions = [this] {
        QFile file(dbFile(u"updatedSaves"_qs));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(28);
        // SQLite stores the numbers of its header with the highest byte first, so the bytes 00 00
        // 00 07 read as 7 whatever the machine's own byte order is.
        return qFromBigEndian<quint32>(header.constData() + 24);
    };
    // The counter is compared before and after. With one transaction per save it would rise by
    // 100.
    const quint32 before = transactions();
    for (int i = 0; i < 100; ++i) SavedDatas2::save(QStringLiteral("reply%1").arg(i), QStringLiteral("content %1").arg(i));
    ASSERT_TRUE(SavedDatas2::finishWrites());
    // The first save finds the writer idle and goes alone; the other 99 wait and go together.
    EXPECT_LE(transactions() - before, 2u);
    EXPECT_EQ(sqlRows(dbFile(u"updatedSaves"_qs), u"select count(*) as n from SAVED_DATA where ID like 'reply%'"_qs)
                  ->at(0)[u"n"_qs].toNumber(),
              100);
    EXPECT_EQ(SavedDatas2::load(u"reply99"_qs).toString(), u"content 99"_qs);
}

// Makes SQLite itself refuse chosen values through a trigger, so the store meets real statement
// errors and its own retry path runs.
class FailingWrites : public SavedDatas2Test {
protected:
    void SetUp() override {
        SavedDatas2Test::SetUp();
        // One save written first: the write file is open before the test changes it.
        SavedDatas2::save(u"warm-up"_qs, u"x"_qs);
        ASSERT_TRUE(SavedDatas2::finishWrites());
    }
    /// The write file refuses inserts of this value while the table BLOCKED has a row.
    void refuse(const QString& value) {
        const QString file = dbFile(u"updatedSaves"_qs);
        // The trigger looks for a row in BLOCKED at each insert, so deleting that row lifts the
        // refusal while the trigger stays. The statements need UPDATE because sqlRows opens the
        // file for reading by default. Use this once per write file: a second create table would
        // fail.
        sqlRows(file, u"create table BLOCKED (x)"_qs, rt::SQLMode::UPDATE);
        sqlRows(file, u"insert into BLOCKED values (1)"_qs, rt::SQLMode::UPDATE);
        sqlRows(file,
                QStringLiteral("create trigger refuse before insert on SAVED_DATA when NEW.VALUE = '%1' "
                               "and exists (select 1 from BLOCKED) begin select raise(abort, 'refused'); end")
                    .arg(value),
                rt::SQLMode::UPDATE);
    }
    void unblock() { sqlRows(dbFile(u"updatedSaves"_qs), u"delete from BLOCKED"_qs, rt::SQLMode::UPDATE); }
};

TEST_F(FailingWrites, AWriteThatKeepsFailingIsGivenUpAndTheSavesBehindItAreWritten) {
    // The id gets a good value first, so the test can see whether a failed replacement damages it.
    SavedDatas2::save(u"letter"_qs, u"draft 1"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    refuse(u"poison"_qs);
    LogCapture log;

    SavedDatas2::save(u"letter"_qs, u"poison"_qs);
    SavedDatas2::save(u"other"_qs, u"fine"_qs);
    // "other" was saved after the refused value, so its row can show up only if the writer got
    // past the failure.
    ASSERT_TRUE(runWriterUntil([&] { return writtenRows(u"other"_qs).size() == 1; }));

    // Three errors and one message of giving up: the value is tried three times and then dropped,
    // not retried for ever.
    EXPECT_EQ(log.lines.filter(u"write error"_qs).size(), 3) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(log.lines.filter(u"gave up saving letter"_qs).size(), 1);
    // The failed save was one transaction: the id keeps its previous value, in the file and here.
    auto rows = writtenRows(u"letter"_qs);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first.toString(), u"draft 1"_qs);
    EXPECT_EQ(SavedDatas2::load(u"letter"_qs).toString(), u"draft 1"_qs);
}

TEST_F(FailingWrites, AWriteThatFailsOnceIsTriedAgainASecondLater) {
    refuse(u"late"_qs);
    LogCapture log;
    SavedDatas2::save(u"menu"_qs, u"late"_qs);
    // This wait does not move the clock, so the first attempt fails and its retry stays pending
    // while the refusal is lifted.
    ASSERT_TRUE(storagetest::waitUntil([&] { return !log.lines.filter(u"write error"_qs).isEmpty(); }));
    unblock();
    // Gives a retry that does not wait for the clock the time to show itself; the value would be
    // accepted by now.
    storagetest::settle(50);
    EXPECT_TRUE(writtenRows(u"menu"_qs).isEmpty()) << "the retry waits for the clock";
    ASSERT_TRUE(runWriterUntil([&] { return writtenRows(u"menu"_qs).size() == 1; }));
    EXPECT_EQ(log.lines.filter(u"gave up"_qs).size(), 0);
    EXPECT_EQ(writtenRows(u"menu"_qs)[0].first.toString(), u"late"_qs);
}

TEST_F(SavedDatas2Test, WrittenValuesStayInMemoryOnlyUpToTheLimit) {
    const qint64 savedLimit = SavedDatas2::heldBytesLimit;
    // The limit is a static shared by all tests, so the old value is put back at the end. 65536
    // bytes divided by 16384 bytes a value leaves room for four.
    SavedDatas2::heldBytesLimit = 64 * 1024;
    std::vector<rt::Ref<rt::ByteArray>> values;
    for (int i = 0; i < 40; ++i) {
        values.push_back(bytes(QByteArray(16 * 1024, char('a' + i % 26))));
        SavedDatas2::save(QStringLiteral("big%1").arg(i), rt::Value(values.back()));
    }
    ASSERT_TRUE(SavedDatas2::finishWrites());

    int held = 0;
    // The vector keeps one reference to each value, so a count above 1 means that the store still
    // holds it too.
    for (const auto& v : values) held += v->refCount() > 1 ? 1 : 0;
    EXPECT_EQ(held, 4) << "64 KB hold four values of 16 KB";
    EXPECT_EQ(values.back()->refCount(), 2) << "the newest are the ones held";

    // The four newest can be answered from memory and the other 36 have to be read from the file;
    // the caller must see no difference.
    for (int i = 0; i < 40; ++i) {
        auto back = SavedDatas2::load(QStringLiteral("big%1").arg(i)).ref<rt::ByteArray>();
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(back->data(), values[size_t(i)]->data()) << i;
    }
    SavedDatas2::heldBytesLimit = savedLimit;
}

TEST_F(SavedDatas2Test, ASaveThatIsSupersededBeforeItIsWrittenIsLetGo) {
    auto first = bytes("first");
    SavedDatas2::save(u"counter"_qs, rt::Value(first));  // the write file is still opening
    SavedDatas2::save(u"counter"_qs, rt::Value(bytes("second")));
    // The local variable is the last owner: the store dropped the first value as soon as the
    // second replaced it, without waiting for a write.
    EXPECT_EQ(first->refCount(), 1);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    EXPECT_EQ(SavedDatas2::load(u"counter"_qs).as<rt::ByteArray>()->data(), QByteArray("second"));
}

TEST_F(SavedDatas2Test, SavesMadeWhileTheStoreCannotOpenAreWrittenOnceItOpens) {
    // A file where the store's folder belongs: the store cannot be opened.
    const QString blocker = QDir(rt::File::applicationStorageDirectory()->nativePath()).filePath(u"DB"_qs);
    // Only the parent folder is made, so that the name DB is free for the blocking file.
    QDir().mkpath(QFileInfo(blocker).path());
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SavedDatas2::save(u"userName"_qs, u"maryam"_qs);
    SavedDatas2::save(u"reply"_qs, u"first"_qs);
    SavedDatas2::save(u"reply"_qs, u"second"_qs);
    EXPECT_EQ(SavedDatas2::load(u"userName"_qs).toString(), u"maryam"_qs) << "waiting in memory";
    // finishWrites answers false when the saves cannot be written; they are kept for a later
    // attempt and not lost.
    EXPECT_FALSE(SavedDatas2::finishWrites()) << "nothing can be written yet";

    ASSERT_TRUE(QFile::remove(blocker));
    // The three saves made while the store was blocked must reach the file along with this one,
    // and in their order, so that "second" wins over "first" for reply.
    SavedDatas2::save(u"later"_qs, u"after the store opened"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    restart();
    EXPECT_EQ(SavedDatas2::load(u"userName"_qs).toString(), u"maryam"_qs);
    EXPECT_EQ(SavedDatas2::load(u"reply"_qs).toString(), u"second"_qs);
    EXPECT_EQ(SavedDatas2::load(u"later"_qs).toString(), u"after the store opened"_qs);
}

TEST_F(SavedDatas2Test, AWriteFileThatIsNoDatabaseIsSetAsideAndWritingStartsAgain) {
    SavedDatas2::save(u"kept"_qs, u"from run 1"_qs);
    restart();
    // The second run does nothing but take over the first run's content into saves2. After that
    // "kept" no longer depends on the write file, which is damaged next.
    SavedDatas2::setUp();
    restart();
    {
        // Truncating and filling the file with one repeated byte removes the SQLite header, so it
        // cannot be opened as a database.
        QFile damaged(dbFile(u"updatedSaves"_qs));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, '\x5a'));
    }
    EXPECT_EQ(SavedDatas2::load(u"kept"_qs).toString(), u"from run 1"_qs);
    SavedDatas2::save(u"new"_qs, u"from run 3"_qs);
    restart();
    EXPECT_EQ(SavedDatas2::load(u"kept"_qs).toString(), u"from run 1"_qs);
    EXPECT_EQ(SavedDatas2::load(u"new"_qs).toString(), u"from run 3"_qs);
    // The damaged file is kept under another name, so its content is not destroyed when a new
    // write file is made.
    EXPECT_TRUE(QFile::exists(dbFile(u"updatedSaves.damaged"_qs)));
}

TEST_F(SavedDatas2Test, ATableNameSuffixIsUsedByEveryStatement) {
    // The suffix is set before the first save opens the store and is appended to the table's name:
    // SAVED_DATA becomes SAVED_DATA_test.
    SavedDatas2::setTableName(u"_test"_qs);
    SavedDatas2::save(u"k"_qs, u"v"_qs);
    ASSERT_TRUE(SavedDatas2::finishWrites());
    auto rows = sqlRows(dbFile(u"updatedSaves"_qs), u"select VALUE from SAVED_DATA_test"_qs);
    ASSERT_EQ(rows->length(), 1);
    EXPECT_EQ(rows->at(0)[u"VALUE"_qs].toString(), u"v"_qs);
}

}  // namespace
