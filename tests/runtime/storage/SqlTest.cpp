/*
 * Checks the SQL classes in three ways: synchronous statements, asynchronous work reported by
 * events, and SqliteDatabase used directly from competing threads. In synchronous mode execute()
 * returns with the result ready or throws. After openAsync() the calls only queue work, and its
 * outcome arrives later as events, which Seen collects in one list so that their order can be
 * compared. Such tests wait for the closing event and then read the file through rowsOf(), a
 * separate connection, to see what was really stored.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

#include "runtime/core/Array.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SQLConnection.h"
#include "runtime/storage/SQLErrorEvent.h"
#include "runtime/storage/SQLEvent.h"
#include "runtime/storage/SQLResult.h"
#include "runtime/storage/SQLStatement.h"
#include "runtime/storage/SqliteDatabase.h"
#include "support/StorageTestSupport.h"
#include "support/TestEnv.h"

using rt::SQLConnection;
using rt::SQLEvent;
using rt::SQLErrorEvent;
using rt::SQLStatement;
using storagetest::waitUntil;

namespace {

// The odd spacing is harmless to SQLite, and an error must return this text unchanged. SQLite
// doesn't enforce the length in VARCHAR(1), so long IDs fit, and a BLOB column keeps text as text.
const QString kCreate = u"create table SAVED_DATA (ID VARCHAR(1) , VALUE BLOB , DATE INT) "_qs;
const QString kIndex = u"create index if not EXISTS SAVED_DATA_indexes on SAVED_DATA (ID);"_qs;

struct SqlTest : ::testing::Test {
    QTemporaryDir dir{testenv::storageRoot() + QStringLiteral("/sqltest-XXXXXX")};
    // Only names a place in the test folder. Whether the file is created depends on the mode it is
    // opened with.
    rt::Ref<rt::File> file(const QString& name) const { return rt::make<rt::File>(dir.path() + QLatin1Char('/') + name); }

    // The connection need not be open yet: the asynchronous tests prepare and execute statements
    // while it is still opening.
    rt::Ref<SQLStatement> statement(const rt::Ref<SQLConnection>& c, const QString& text) {
        auto s = rt::make<SQLStatement>();
        s->setSqlConnection(c);
        s->setText(text);
        return s;
    }

    // Reads a table through a fresh synchronous connection, as any other reader of the file would.
    rt::Ref<rt::Array> rowsOf(const QString& name, const QString& select) {
        auto c = rt::make<SQLConnection>();
        // With READ a missing file is an error, so a mistyped name can't pass as an empty new
        // database.
        c->open(file(name), rt::SQLMode::READ);
        auto s = statement(c, select);
        s->execute();
        // The rows are held by their own reference, so they remain usable after the connection
        // closes.
        rt::Ref<rt::Array> rows = s->getResult()->data;
        c->close();
        // A select that finds nothing has null as its data. An empty array lets callers ask for
        // the length in either case.
        return rows ? rows : rt::make<rt::Array>();
    }
};

// Records what a dispatcher reports, and whether it arrived on the main thread.
struct Seen {
    QStringList events;
    QStringList errors;
    bool offMainThread = false;
    // The listeners keep a pointer to this object, so it must live as long as the dispatcher can
    // send events. The label tells several sources apart in one list, as in "writer:result".
    void on(rt::EventDispatcher& d, const QString& label, const QStringList& types) {
        for (const QString& type : types)
            d.addEventListener(type, [this, label](rt::Event& e) {
                // Once set, the flag stays set, so one event on a wrong thread is enough to fail
                // the final check.
                if (QThread::currentThread() != qApp->thread()) offMainThread = true;
                events << label + QLatin1Char(':') + e.type();
                if (auto* err = dynamic_cast<rt::SQLErrorEvent*>(&e)) errors << err->error().message();
            });
    }
};

}  // namespace

TEST_F(SqlTest, SynchronousStoreStatements) {
    auto c = rt::make<SQLConnection>();
    c->open(file(u"saves2"_qs), rt::SQLMode::CREATE, false, 1024);
    EXPECT_TRUE(c->connected());
    EXPECT_TRUE(QFile::exists(file(u"saves2"_qs)->nativePath()));

    // One statement reused with new text each time, as the key-value store does.
    auto query = statement(c, kCreate);
    query->execute();
    // Caught by hand because both the message and the details are checked, the details being the
    // text of the failed statement.
    try {
        query->execute();
        ADD_FAILURE() << "a second create must fail";
    } catch (const rt::SQLError& e) {
        EXPECT_TRUE(e.message().contains(u"already exists"_qs)) << e.message().toStdString();
        EXPECT_EQ(e.details(), kCreate);
    }
    // The statement has just failed and is used again, so an error must not leave it blocked.
    query->setText(kIndex);
    query->execute();

    // Quotes and SQL inside a value must stay plain data when bound. The row is found again by
    // this exact ID later, and the table is still there.
    const QString quoted = u"it's \"quoted\"'); drop table SAVED_DATA; --"_qs;
    query->setText(u"insert into SAVED_DATA  values( @ID , @VALUE , 1710000000123 )"_qs);
    query->parameters()->set(u"@ID"_qs, quoted);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: two bytes and "reply" make 7.
    query->parameters()->set(u"@VALUE"_qs, rt::ByteArray::fromBytes(QByteArray("\x00\x01reply", 7)));
    query->execute();
    EXPECT_EQ(query->getResult()->rowsAffected, 1);
    query->parameters()->set(u"@ID"_qs, u"user_webManager"_qs);
    query->parameters()->set(u"@VALUE"_qs, u"کاربر"_qs);
    query->execute();

    // Removes @VALUE, which the next text doesn't contain.
    query->clearParameters();
    query->setText(u"select VALUE , DATE from SAVED_DATA where ID == @ID"_qs);
    query->parameters()->set(u"@ID"_qs, quoted);
    query->execute();
    rt::Ref<rt::SQLResult> result = query->getResult();
    ASSERT_TRUE(result && result->data);
    ASSERT_EQ(result->data->length(), 1);
    rt::Value row = result->data->at(0);
    EXPECT_EQ(row.object()->keys(), QStringList({"VALUE", "DATE"}));
    // The type follows the stored value, not the column: this row gives bytes, and the text row
    // read below gives a string from the same column.
    ASSERT_TRUE(row[u"VALUE"_qs].as<rt::ByteArray>());
    EXPECT_EQ(row[u"VALUE"_qs].as<rt::ByteArray>()->data(), QByteArray("\x00\x01reply", 7));
    // The number is too large for 32 bits, so this fails if the column is read as a plain int.
    EXPECT_EQ(row[u"DATE"_qs].toNumber(), 1710000000123.0);

    query->parameters()->set(u"@ID"_qs, u"user_webManager"_qs);
    query->execute();
    EXPECT_EQ(query->getResult()->data->at(0)[u"VALUE"_qs].toString(), u"کاربر");
    query->parameters()->set(u"@ID"_qs, u"nobody"_qs);
    query->execute();
    ASSERT_TRUE(query->getResult());
    // The result object is there but its data is null. After a failed statement there is no result
    // at all, as the loop below checks.
    EXPECT_FALSE(query->getResult()->data) << "no rows reads as null";

    c->rollback();  // no transaction open: harmless
    c->begin();
    query->clearParameters();
    query->setText(u"delete from SAVED_DATA"_qs);
    query->execute();
    c->rollback();
    query->setText(u"select count(*) as n from SAVED_DATA"_qs);
    query->execute();
    // The two rows are the quoted ID and user_webManager, both inserted before the transaction
    // began.
    EXPECT_EQ(query->getResult()->data->at(0)[u"n"_qs].toNumber(), 2) << "the delete was rolled back";

    query->setText(u"PRAGMA page_size"_qs);
    query->execute();
    EXPECT_EQ(query->getResult()->data->at(0)[u"page_size"_qs].toNumber(), 1024);

    // Statement errors that must never reach the database as text.
    struct Case {
        const char* text;
        const char* parameter;
    };
    // The cases are an unknown table, two statements in one text, a parameter whose name doesn't
    // match so that @ID stays unbound, and a text of blanks only.
    for (const Case& bad : {Case{"select * from MISSING", nullptr}, Case{"select 1; select 2", nullptr},
                            Case{"select VALUE from SAVED_DATA where ID == @ID", "@OTHER"}, Case{"  ", nullptr}}) {
        SCOPED_TRACE(bad.text);
        query->clearParameters();
        if (bad.parameter) query->parameters()->set(QString::fromUtf8(bad.parameter), 1);
        query->setText(QString::fromUtf8(bad.text));
        EXPECT_THROW(query->execute(), rt::SQLError);
        // The query above succeeded, so this also shows that a failure drops the earlier result
        // instead of leaving it to be read by mistake.
        EXPECT_FALSE(query->getResult());
    }
    c->close();
    EXPECT_FALSE(c->connected());
    EXPECT_THROW(query->execute(), rt::Error);
}

TEST_F(SqlTest, OpeningFailures) {
    auto c = rt::make<SQLConnection>();
    // One connection is used for the whole series, so each failed open must leave it closed and
    // ready for another try.
    EXPECT_THROW(c->open(file(u"missing"_qs), rt::SQLMode::READ), rt::SQLError);
    EXPECT_THROW(c->open(file(u"missing"_qs), rt::SQLMode::UPDATE), rt::SQLError);
    // Neither READ nor UPDATE may create the file. Creating is left to CREATE and to the default
    // mode.
    EXPECT_FALSE(QFile::exists(file(u"missing"_qs)->nativePath()));
    // The database file could be created, but not its missing folder.
    EXPECT_THROW(c->open(file(u"no-folder/db"_qs)), rt::SQLError);
    QFile notADatabase(file(u"text"_qs)->nativePath());
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    // SQLite checks the header only when it first reads the file, so open() has to read something
    // to notice that this is no database.
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();
    EXPECT_THROW(c->open(file(u"text"_qs)), rt::SQLError);
    EXPECT_THROW(c->open(file(u"secret"_qs), rt::SQLMode::CREATE, false, 1024, rt::ByteArray::fromBytes("key")), rt::SQLError);
    EXPECT_FALSE(QFile::exists(file(u"secret"_qs)->nativePath())) << "never a clear-text stand-in";
    EXPECT_FALSE(c->connected());
    c->open();  // in memory
    EXPECT_THROW(c->open(), rt::Error) << "already open";
    // Harmless here too, with no transaction begun.
    c->rollback();
}

TEST_F(SqlTest, ValuesComeBackAsBound) {
    auto c = rt::make<SQLConnection>();
    c->open();
    // The column has no declared type, so SQLite converts nothing on the way in and the checks see
    // what the binding itself did.
    statement(c, u"create table T (V)"_qs)->execute();
    auto plain = rt::make<rt::Object>();
    plain->set(u"k"_qs, u"v"_qs);
    // The check gets the value as read back, which may differ from the input: true returns as 1,
    // undefined as null, and a date as its milliseconds.
    struct Case {
        const char* name;
        rt::Value in;
        std::function<void(const rt::Value&)> check;
    };
    const Case cases[] = {
        {"text", u"a'b\"c"_qs, [](const rt::Value& v) { EXPECT_EQ(v.toString(), u"a'b\"c"); }},
        {"Persian text", u"نامه"_qs, [](const rt::Value& v) { EXPECT_EQ(v.toString(), u"نامه"); }},
        {"empty text", u""_qs, [](const rt::Value& v) { EXPECT_TRUE(v.isString()); }},
        {"time in ms", 1710000000123.0, [](const rt::Value& v) { EXPECT_EQ(v.toNumber(), 1710000000123.0); }},
        {"fraction", 2.5, [](const rt::Value& v) { EXPECT_EQ(v.toNumber(), 2.5); }},
        {"Boolean", true, [](const rt::Value& v) { EXPECT_EQ(v.toNumber(), 1); }},
        {"null", rt::Value(nullptr), [](const rt::Value& v) { EXPECT_TRUE(v.isNull()); }},
        {"undefined", rt::Value(), [](const rt::Value& v) { EXPECT_TRUE(v.isNull()); }},
        {"bytes", rt::ByteArray::fromBytes(QByteArray("\0\xff", 2)),
         [](const rt::Value& v) { EXPECT_EQ(v.as<rt::ByteArray>()->data(), QByteArray("\0\xff", 2)); }},
        {"empty bytes", rt::make<rt::ByteArray>(), [](const rt::Value& v) { ASSERT_TRUE(v.as<rt::ByteArray>()); }},
        {"date", storagetest::makeDate(86400000), [](const rt::Value& v) { EXPECT_EQ(v.toNumber(), 86400000); }},
        {"plain object", plain, [](const rt::Value& v) {
             ASSERT_TRUE(v.as<rt::ByteArray>());
             // A plain object is stored as bytes in serialized form, and the reader has to call
             // readObject() to get it back.
             EXPECT_EQ(v.as<rt::ByteArray>()->readObject()[u"k"_qs].toString(), u"v");
         }},
    };
    auto insert = statement(c, u"insert into T values (:V)"_qs);
    // An unnamed parameter is addressed by its position, counted from zero and written as text,
    // hence the key "0" below.
    auto select = statement(c, u"select V from T where rowid = ?"_qs);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        insert->parameters()->set(u":V"_qs, k.in);
        insert->execute();
        // Ties the select to the row just inserted, so cases can't read each other's values
        // although they share one table.
        select->parameters()->set(u"0"_qs, insert->getResult()->lastInsertRowID);
        select->execute();
        k.check(select->getResult()->data->at(0)[u"V"_qs]);
    }
}

TEST_F(SqlTest, AsyncWorkRunsInOrderWithEventsOnTheMainThread) {
    // The write file starts as a copy of a database that has the table.
    {
        auto c = rt::make<SQLConnection>();
        c->open(file(u"updatedSaves"_qs));
        statement(c, kCreate)->execute();
        c->close();
    }
    auto c = rt::make<SQLConnection>();
    Seen seen;
    // Attached before openAsync(), so that no early event can be missed.
    seen.on(*c, u"connection"_qs, {SQLEvent::OPEN, SQLEvent::CLOSE, SQLErrorEvent::ERROR});
    c->openAsync(file(u"updatedSaves"_qs), rt::SQLMode::CREATE, false, 1024);
    // The connection counts as connected only once the opening has finished, not when it is asked
    // for.
    EXPECT_FALSE(c->connected());

    // The writer of the store: delete the id's rows, then insert, one statement at a time, the
    // next step started from the previous step's RESULT; saves made before OPEN wait for it.
    auto writer = statement(c, QString());
    // "a" comes twice to show replacement, and "it's" carries a quote that would break SQL text
    // put together by hand.
    QStringList queue = {u"a"_qs, u"b"_qs, u"a"_qs, u"it's"_qs};
    int written = 0;
    bool deleting = true;
    // Holds references to the local variables here, so they have to outlive the last RESULT. Four
    // ids with a delete and an insert each make eight runs, and then the check on written ends the
    // chain.
    std::function<void()> step = [&] {
        if (written == queue.size()) return;
        // The delete takes only @ID, so the @VALUE of the insert before it must go.
        writer->clearParameters();
        writer->parameters()->set(u"@ID"_qs, queue[written]);
        if (deleting) {
            writer->setText(u"delete from SAVED_DATA where ID == @ID"_qs);
        } else {
            // The DATE column records the order of the saves, 1000 to 1003, which the final select
            // sorts by.
            writer->setText(u"insert into SAVED_DATA  values( @ID , @VALUE , %1 )"_qs.arg(1000 + written));
            writer->parameters()->set(u"@VALUE"_qs, QStringLiteral("value %1").arg(written));
        }
        writer->execute();
        // execute() has only queued the work. The outcome can't be known before RESULT arrives.
        EXPECT_TRUE(writer->executing());
    };
    writer->addEventListener(SQLEvent::RESULT, [&](rt::Event&) {
        // The statement is already free when its RESULT is sent, which is what allows step() to
        // execute it again from inside the listener.
        EXPECT_FALSE(writer->executing());
        // A save counts only after its insert. The RESULT of a delete just switches to the second
        // half.
        if (!deleting) ++written;
        deleting = !deleting;
        step();
    });
    seen.on(*writer, u"writer"_qs, {SQLEvent::RESULT, SQLErrorEvent::ERROR});
    step();  // before OPEN
    // Nothing is reported from within the calls themselves, even though the first statement is
    // already waiting.
    EXPECT_TRUE(seen.events.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return written == queue.size(); }));
    EXPECT_EQ(seen.events.first(), u"connection:open");
    EXPECT_EQ(seen.events.count(u"writer:result"_qs), 8);
    EXPECT_FALSE(seen.offMainThread);

    c->close();
    // Once CLOSE has arrived the file is complete and released, so it can be read through another
    // connection.
    ASSERT_TRUE(waitUntil([&] { return seen.events.last() == u"connection:close"; }));
    rt::Ref<rt::Array> rows = rowsOf(u"updatedSaves"_qs, u"select ID, VALUE from SAVED_DATA order by DATE"_qs);
    // The row of 1000 was deleted by the third save, which leaves b at 1001, a at 1002 with "value
    // 2", and it's at 1003.
    ASSERT_EQ(rows->length(), 3) << "the second save of \"a\" replaced the first";
    EXPECT_EQ(rows->at(0)[u"ID"_qs].toString(), u"b");
    EXPECT_EQ(rows->at(1)[u"VALUE"_qs].toString(), u"value 2");
    EXPECT_EQ(rows->at(2)[u"ID"_qs].toString(), u"it's");
    EXPECT_TRUE(seen.errors.isEmpty()) << seen.errors.join('\n').toStdString();
}

TEST_F(SqlTest, AsyncErrorsAndCloseFinishingQueuedWork) {
    auto c = rt::make<SQLConnection>();
    Seen seen;
    seen.on(*c, u"connection"_qs, {SQLEvent::OPEN, SQLEvent::CLOSE, SQLEvent::ROLLBACK, SQLErrorEvent::ERROR});
    c->openAsync(file(u"queue.db"_qs));
    statement(c, u"create table T (N INT)"_qs)->execute();  // dropped right away: still runs

    // A failing statement reports ERROR on itself and stays usable.
    auto bad = statement(c, u"insert into MISSING values (1)"_qs);
    seen.on(*bad, u"bad"_qs, {SQLEvent::RESULT, SQLErrorEvent::ERROR});
    // This failure goes to the statement only. The list expected below has no error from the
    // connection, and the inserts queued after it still run.
    bad->execute();
    // Nobody listens to this one's failure: it is dropped.
    statement(c, u"this is not sql"_qs)->execute();

    std::vector<rt::Ref<SQLStatement>> inserts;
    int results = 0;
    for (int i = 0; i < 50; ++i) {
        auto s = statement(c, u"insert into T values (@N)"_qs);
        s->parameters()->set(u"@N"_qs, i);
        // Counts by reference into a local variable, so the test must wait for CLOSE before it
        // ends.
        s->addEventListener(SQLEvent::RESULT, [&](rt::Event&) { ++results; });
        s->execute();
        inserts.push_back(s);
    }
    // No transaction is open, so the inserts queued before it stay. The event is sent all the
    // same.
    c->rollback();
    c->close();  // after everything asked for before it
    // Thrown at once and not sent as an event, although the closing itself is still waiting behind
    // the inserts.
    EXPECT_THROW(statement(c, u"select 1"_qs)->execute(), rt::Error) << "closing: nothing more is taken";
    // The check for an empty list comes first, since last() needs at least one entry.
    ASSERT_TRUE(waitUntil([&] { return !seen.events.isEmpty() && seen.events.last() == u"connection:close"; }));
    EXPECT_EQ(results, 50);
    // The order is that of the requests. The inserts don't appear because Seen isn't attached to
    // them.
    EXPECT_EQ(seen.events, QStringList({"connection:open", "bad:error", "connection:rollback", "connection:close"}));
    // Only the watched statement is counted, not the dropped one.
    ASSERT_EQ(seen.errors.size(), 1);
    EXPECT_TRUE(seen.errors[0].contains(u"MISSING"_qs));
    EXPECT_EQ(rowsOf(u"queue.db"_qs, u"select N from T"_qs)->length(), 50);
    EXPECT_FALSE(bad->executing());

    // A connection that cannot open reports ERROR, and work queued behind it fails too.
    auto broken = rt::make<SQLConnection>();
    Seen brokenSeen;
    brokenSeen.on(*broken, u"connection"_qs, {SQLEvent::OPEN, SQLErrorEvent::ERROR});
    broken->openAsync(file(u"missing/folder/db"_qs), rt::SQLMode::CREATE);
    auto orphan = statement(broken, u"select 1"_qs);
    brokenSeen.on(*orphan, u"statement"_qs, {SQLEvent::RESULT, SQLErrorEvent::ERROR});
    orphan->execute();
    // Two events are expected, one from the connection and one from the statement. The statement
    // must not be left waiting for an opening that will never succeed.
    ASSERT_TRUE(waitUntil([&] { return brokenSeen.events.size() == 2; }));
    EXPECT_EQ(brokenSeen.events, QStringList({"connection:error", "statement:error"}));
    EXPECT_FALSE(broken->connected());
    broken->rollback();  // what the store does on the error: harmless
}

// Read-only connections opened while another connection writes and rolls back again and again:
// one can meet the journal at the moment the writer lets the file go, and must not take it for a
// journal left by a crash.
TEST_F(SqlTest, ReadersBesideABusyWriterAlwaysRead) {
    const QString path = file(u"shared"_qs)->nativePath();
    {
        // The block closes this database before the threads start, so it takes no part in the
        // contest for the file.
        rt::SqliteDatabase setUp;
        ASSERT_TRUE(setUp.open(path, u"create"_qs, 1024, false).ok);
        ASSERT_TRUE(setUp.execute(u"create table T (x)"_qs, {}).ok);
        ASSERT_TRUE(setUp.execute(u"insert into T values (1)"_qs, {}).ok);
    }
    std::atomic<bool> stop = false;
    std::atomic<int> transactions = 0;
    std::thread writer([&] {
        rt::SqliteDatabase db;
        // If the writer can't open the file it counts no transactions, and the check on their
        // number then fails the test.
        if (!db.open(path, u"update"_qs, 1024, false).ok) return;
        for (int i = 0; !stop; ++i) {
            db.execute(u"BEGIN"_qs, {});
            // Takes out the oldest row before one is added, so the table stays at a single row
            // however long the loop runs.
            db.execute(u"delete from T where rowid = (select min(rowid) from T)"_qs, {});
            db.execute(u"insert into T values (randomblob(300))"_qs, {});
            // One round in four commits and the other three roll back: i = 0 commits, 1 to 3 roll
            // back, 4 commits again. A round counts only if this last statement succeeds.
            if (db.execute(i % 4 == 0 ? u"COMMIT"_qs : u"ROLLBACK"_qs, {}).ok) ++transactions;
        }
    });
    // The readers share one list, which isn't made for several threads at once.
    std::mutex failuresLock;
    QStringList failures;
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            QElapsedTimer running;
            running.start();
            while (running.elapsed() < 1500) {
                // A new connection each time, as a part of the program that looks at the file once.
                rt::SqliteDatabase reader;
                rt::SqlOutcome read = reader.open(path, u"read"_qs, 1024, false);
                // The query runs only if the opening worked, and its outcome takes the same
                // variable, so the report below covers a failure of either step.
                if (read.ok) read = reader.execute(u"select count(*) from T"_qs, {});
                // Leaves the loop body, which destroys the connection, so the next round opens the
                // file anew.
                if (read.ok) continue;
                std::lock_guard<std::mutex> hold(failuresLock);
                failures << QStringLiteral("%1 (%2)").arg(read.error).arg(read.errorCode);
                // A reader stops at its first failure, so the list gets at most one entry from
                // each of the three.
                return;
            }
        });
    // The readers finish first and the writer is stopped after them, so it stays busy for as long
    // as they read. All threads must be joined before the variables they refer to go out of scope.
    for (std::thread& reader : readers) reader.join();
    stop = true;
    writer.join();
    // Shows that the readers really had a writer beside them. Without it, the test could pass with
    // nothing going on.
    EXPECT_GT(transactions.load(), 10);
    // Needs no lock, because the threads have ended.
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
