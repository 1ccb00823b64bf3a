#include "dataManager/SavedDatas2.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cmath>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <list>
#include <map>
#include <vector>
#include <unistd.h>

#include "dataManager/SavedDataQueeItem.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SQLConnection.h"
#include "runtime/storage/SQLErrorEvent.h"
#include "runtime/storage/SQLEvent.h"
#include "runtime/storage/SQLMode.h"
#include "runtime/storage/SQLStatement.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

qint64 SavedDatas2::heldBytesLimit = 8 * 1024 * 1024;

namespace {

// sqlite's own codes for a file that is not a database or is damaged.
constexpr int kNotADatabase = 26;
constexpr int kCorrupt = 11;
// A write is tried this often before it is given up, a second apart.
constexpr int kAttempts = 3;
constexpr double kRetryDelayMs = 1000;
// How long a connection waits for the other connection's lock on the same file.
const QString kBusyTimeout = QStringLiteral("PRAGMA busy_timeout = 5000");

// A batch of saves is written in one transaction: begin, one delete of the batch's ids, one
// insert of its rows, commit.
enum class Step { Idle, Beginning, Deleting, Inserting, Committing };

// At most this many saves, and about this many bytes, go in one batch.
constexpr size_t kBatchItems = 256;
constexpr qint64 kBatchBytes = 4 * 1024 * 1024;

// A save waiting in the queue. A save of an id that is saved again before it is written is
// superseded: its value is let go, and the writer skips it.
struct Queued {
    SavedDataQueeItem item;
    bool superseded = false;
};

// The newest save of an id written during this run.
struct Written {
    double date = 0;
    rt::Value data;  // undefined once dropped from memory
    qint64 bytes = 0;
    bool held = false;
    std::list<QString>::iterator heldAt;
};

// The per-id tables are ordered maps: they grow a node at a time, where a hash table would now
// and then rehash every id at once inside a save.
struct State {
    rt::Ref<rt::SQLConnection> sql;
    rt::Ref<rt::SQLConnection> asyncSql;
    rt::Ref<rt::SQLStatement> query;
    rt::Ref<rt::SQLStatement> asyncQuery;
    // Reads values of this run that are no longer held in memory back from the write file.
    rt::Ref<rt::SQLConnection> reader;
    rt::Ref<rt::SQLStatement> readerQuery;
    rt::Ref<rt::File> updatedFile;

    bool asyncSQLisOpened = false;
    bool openFailed = false;
    std::deque<Queued> asyncQue;
    quint64 frontSeq = 0;                     // the number of the save at the head of asyncQue
    std::map<QString, quint64> newestPending;  // id -> number of its newest save in asyncQue
    std::map<QString, Written> asyncSaved;
    std::list<QString> heldOrder;  // ids whose written value is in memory, oldest first
    qint64 heldBytes = 0;

    QString tableName = SavedDatas2::tableBaseName;
    Step step = Step::Idle;
    size_t batchSize = 0;             // saves at the head of asyncQue that the transaction covers
    std::vector<const Queued*> rows;  // the ones of them it writes
    bool headAlone = false;           // after a failure the head is written by itself
    bool flushing = false;
    int headAttempts = 0;
    unsigned retryId = 0;

    const Queued* pending(const QString& id) const {
        auto it = newestPending.find(id);
        return it == newestPending.end() ? nullptr : &asyncQue[size_t(it->second - frontSeq)];
    }
};

State& state() {
    // Never destroyed: the write connection's worker may still report while the program ends.
    static State* s = new State;
    return *s;
}

qint64 sizeOf(const rt::Value& v) {
    if (auto* bytes = v.as<rt::ByteArray>()) return bytes->length();
    if (v.isString()) return v.toString().size() * 2;
    return 64;
}

rt::Error posixError(const QString& what, const QString& path) {
    return rt::IOError(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(errno))));
}

void syncPath(const QString& path, bool directory) {
    int fd = ::open(path.toLocal8Bit().constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) throw posixError(QStringLiteral("cannot open"), path);
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0 && !directory) throw posixError(QStringLiteral("cannot sync"), path);
}

void removeIfExists(const QString& path) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path.toStdString()), ec);
}

void runPragma(rt::SQLConnection* connection) {
    auto s = rt::make<rt::SQLStatement>();
    s->setSqlConnection(rt::Ref<rt::SQLConnection>(connection));
    s->setText(kBusyTimeout);
    s->execute();
}

// Copies the database `from` is open on into `target` through SQLite, so the copy is one
// consistent state of it whatever another connection is doing. The copy is written aside, synced
// and renamed over the target: the target is at every moment either its old self or the copy.
void copyDatabase(rt::SQLConnection* from, const rt::File& target) {
    const QString path = target.nativePath();
    const QString staged = path + QStringLiteral(".handover");
    removeIfExists(staged);
    removeIfExists(staged + QStringLiteral("-journal"));
    auto vacuum = rt::make<rt::SQLStatement>();
    vacuum->setSqlConnection(rt::Ref<rt::SQLConnection>(from));
    vacuum->setText(QStringLiteral("VACUUM INTO @target"));
    vacuum->parameters()->set(QStringLiteral("@target"), staged);
    vacuum->execute();
    syncPath(staged, false);
    // A journal left beside the target by a crash belongs to its old content; played back onto
    // the copy it would damage it.
    removeIfExists(path + QStringLiteral("-journal"));
    std::error_code ec;
    std::filesystem::rename(staged.toStdString(), path.toStdString(), ec);
    if (ec) {
        removeIfExists(staged);
        throw rt::IOError(QStringLiteral("cannot rename %1 over %2: %3").arg(staged, path, QString::fromStdString(ec.message())));
    }
    syncPath(target.parent()->nativePath(), true);
}

// The last run's write file becomes the read file.
void handOver(const rt::Ref<rt::File>& updatedFile, const rt::Ref<rt::File>& sqlFile) {
    auto source = rt::make<rt::SQLConnection>();
    try {
        // Opened for writing so that SQLite can roll back what a crash left half written.
        source->open(updatedFile, rt::SQLMode::UPDATE);
    } catch (const rt::SQLError& e) {
        if (e.detailID() != kNotADatabase && e.detailID() != kCorrupt) throw;
        // Nothing can be written to it either: set it aside, and the write file starts again as
        // a copy of the read file.
        rt::trace(QStringLiteral("SavedData2 SetUp error : ") + e.toString() + QStringLiteral(" (set aside)"));
        std::error_code ec;
        std::filesystem::rename(updatedFile->nativePath().toStdString(),
                                (updatedFile->nativePath() + QStringLiteral(".damaged")).toStdString(), ec);
        return;
    }
    try {
        runPragma(source.get());
        copyDatabase(source.get(), *sqlFile);
    } catch (...) {
        source->close();
        throw;
    }
    source->close();
}

void runSetUpStatement(rt::SQLStatement* query, const QString& text, const char* done, const char* failed) {
    try {
        query->clearParameters();
        query->setText(text);
        query->execute();
        rt::trace(QString::fromLatin1(done));
    } catch (const rt::Error&) {
        rt::trace(QString::fromLatin1(failed));
    }
}

void closeAtQuit() {
    static bool connected = false;
    if (connected || !QCoreApplication::instance()) return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { SavedDatas2::close(); });
}

// Lets the main thread's queued events run (the write connection reports through them) until
// `done` holds or the deadline passes.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!done()) QThread::usleep(100);
    }
    return true;
}

}  // namespace

QString SavedDatas2::tableName() { return state().tableName; }

void SavedDatas2::setUp(bool createTables) {
    State& s = state();
    const bool first = !s.sql;
    rt::Ref<rt::File> sqlFile;
    if (first) {
        createTables = true;
        auto folder = rt::File::applicationStorageDirectory()->resolvePath(dbFolder);
        if (!folder->exists()) folder->createDirectory();
        sqlFile = folder->resolvePath(dbName);
        auto updatedFile = folder->resolvePath(dbUpdatedName);
        if (updatedFile->exists()) {
            try {
                handOver(updatedFile, sqlFile);
            } catch (const rt::Error& e) {
                rt::trace(QStringLiteral("SavedData2 SetUp error : ") + e.toString());
            }
        }
        auto sql = rt::make<rt::SQLConnection>();
        sql->open(sqlFile, rt::SQLMode::CREATE, false, 1024);
        // Saves made while the store could not be opened have waited in memory (load found them
        // there); the fresh state takes them over, so the writer writes them once the file opens.
        State fresh;
        fresh.tableName = s.tableName;
        fresh.asyncQue = std::move(s.asyncQue);
        fresh.frontSeq = s.frontSeq;
        fresh.newestPending = std::move(s.newestPending);
        s = std::move(fresh);
        s.sql = sql;
        s.updatedFile = updatedFile;
        s.query = rt::make<rt::SQLStatement>();
        s.query->setSqlConnection(sql);

        s.asyncSql = rt::make<rt::SQLConnection>();
        s.asyncSql->addEventListener(rt::SQLEvent::OPEN, [](rt::Event& e) {
            if (e.target() == state().asyncSql.get()) asincSQLisReady();
        });
        s.asyncSql->addEventListener(rt::SQLErrorEvent::ERROR, [](rt::Event& e) {
            if (e.target() == state().asyncSql.get()) rollBaskAsyncSQL(e);
        });
        s.asyncSql->addEventListener(rt::SQLEvent::BEGIN, [](rt::Event& e) {
            if (e.target() == state().asyncSql.get() && state().step == Step::Beginning) continueSaving();
        });
        s.asyncSql->addEventListener(rt::SQLEvent::COMMIT, [](rt::Event& e) {
            if (e.target() == state().asyncSql.get()) savingCompleted();
        });
        // Going to the background may be the last moment the process runs.
        s.asyncSql->addEventListener(rt::Event::DEACTIVATE, [](rt::Event&) { finishWrites(); });

        s.asyncQuery = rt::make<rt::SQLStatement>();
        s.asyncQuery->setSqlConnection(s.asyncSql);
        s.asyncQuery->addEventListener(rt::SQLEvent::RESULT, [](rt::Event& e) {
            if (e.target() != state().asyncQuery.get()) return;
            if (state().step == Step::Deleting) insertRows();
            else if (state().step == Step::Inserting) insertDone();
        });
        s.asyncQuery->addEventListener(rt::SQLErrorEvent::ERROR, [](rt::Event& e) {
            if (e.target() != state().asyncQuery.get()) return;
            writeFailed(static_cast<rt::SQLErrorEvent&>(e).error().toString());
        });
        closeAtQuit();
    }
    if (createTables) {
        const QString& t = s.tableName;
        runSetUpStatement(s.query.get(),
                          QStringLiteral("create table ") + t + QStringLiteral(" (") + field_id +
                              QStringLiteral(" VARCHAR(1) , ") + field_value + QStringLiteral(" BLOB , ") + field_date +
                              QStringLiteral(" INT) "),
                          "table is creats", "table was created");
        runSetUpStatement(s.query.get(),
                          QStringLiteral("create index if not EXISTS ") + t + QStringLiteral("_indexes on ") + t +
                              QStringLiteral(" (") + field_id + QStringLiteral(");"),
                          "index is creates", "Create index problem");
    }
    if (first) {
        rt::trace(QStringLiteral("sqlFile : ") + sqlFile->nativePath());
        rt::trace(QStringLiteral("updatedFile : ") + s.updatedFile->nativePath());
        if (!s.updatedFile->exists()) {
            try {
                copyDatabase(s.sql.get(), *s.updatedFile);
            } catch (const rt::Error& e) {
                rt::trace(QStringLiteral("SavedData2 SetUp error : ") + e.toString());
            }
        }
        s.asyncSql->openAsync(s.updatedFile, rt::SQLMode::CREATE, false, 1024);
        runPragma(s.asyncSql.get());
    }
}

void SavedDatas2::setTableName(const QString& suffix) {
    state().tableName = tableBaseName + suffix;
    rt::trace(QStringLiteral("new table name is : ") + state().tableName);
    setUp(false);
}

void SavedDatas2::save(const QString& id, const rt::Value& value) {
    State& s = state();
    try {
        setUp(false);
    } catch (const rt::Error& e) {
        // The value still waits in memory; the next use tries to open the store again.
        rt::trace(QStringLiteral("SavedData2 cannot open the store : ") + e.toString());
    }
    rt::trace(QStringLiteral("Save !!"));
    const quint64 seq = s.frontSeq + s.asyncQue.size();
    auto [newest, first] = s.newestPending.try_emplace(id, seq);
    if (!first) {
        // Only the newest save of an id would survive in the file, so an older one that is not
        // being written yet need not wait in memory.
        const size_t older = size_t(newest->second - s.frontSeq);
        if (older >= s.batchSize) {
            s.asyncQue[older].superseded = true;
            s.asyncQue[older].item.data = rt::Value();
        }
        newest->second = seq;
    }
    s.asyncQue.push_back({SavedDataQueeItem(id, value, std::floor(rt::Date::nowTime()))});
    if (s.step == Step::Idle && s.asyncSQLisOpened) saveTheQuee();
    else rt::trace(QStringLiteral("**Async db is bussy right now ..."));
}

rt::Value SavedDatas2::loadIfNewer(const rt::Value& id, const rt::Date* date) {
    return load(id.toStringOrNull(), date);
}

rt::Value SavedDatas2::load(const QString& id, const rt::Date* date) {
    State& s = state();
    rt::trace(QStringLiteral("get ") + id);
    try {
        setUp(false);
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("SavedData2 cannot open the store : ") + e.toString());
    }
    if (const Queued* queued = s.pending(id)) {
        rt::trace(QStringLiteral("founded ") + id);
        return queued->item.data;
    }
    auto written = s.asyncSaved.find(id);
    if (written != s.asyncSaved.end()) {
        // The write file holds nothing newer than this run's own write.
        if (date && !(date->time() < written->second.date)) return rt::Value::null();
        rt::trace(QStringLiteral("founded ") + id);
        return written->second.held ? written->second.data : readBack(id);
    }
    if (!s.sql) return rt::Value::null();

    QString dateCondition;
    if (date) {
        rt::trace(QStringLiteral("requested date : ") + rt::Value::numberToString(date->time()));
        dateCondition = QStringLiteral(" and ") + field_date + QStringLiteral(" >= ") + rt::Value::numberToString(date->time());
    }
    try {
        s.query->clearParameters();
        s.query->setText(QStringLiteral("select ") + field_value + QStringLiteral(" from ") + s.tableName +
                         QStringLiteral(" where ") + field_id + QStringLiteral(" == @") + field_id + dateCondition);
        s.query->parameters()->set(QStringLiteral("@") + field_id, id);
        s.query->execute();
        auto result = s.query->getResult();
        if (!result || !result->data || result->data->length() == 0) return rt::Value::null();
        rt::trace(QStringLiteral("founded on db ") + id);
        return result->data->at(0)[field_value];
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("DB error : ") + e.toString());
        return rt::Value::null();
    }
}

rt::Value SavedDatas2::readBack(const QString& id) {
    State& s = state();
    try {
        if (!s.reader) {
            auto reader = rt::make<rt::SQLConnection>();
            reader->open(s.updatedFile, rt::SQLMode::READ);
            runPragma(reader.get());
            s.reader = reader;
            s.readerQuery = rt::make<rt::SQLStatement>();
            s.readerQuery->setSqlConnection(reader);
        }
        s.readerQuery->clearParameters();
        s.readerQuery->setText(QStringLiteral("select ") + field_value + QStringLiteral(" from ") + s.tableName +
                               QStringLiteral(" where ") + field_id + QStringLiteral(" == @") + field_id);
        s.readerQuery->parameters()->set(QStringLiteral("@") + field_id, id);
        s.readerQuery->execute();
        auto result = s.readerQuery->getResult();
        if (!result || !result->data || result->data->length() == 0) return rt::Value::null();
        return result->data->at(0)[field_value];
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("DB error : ") + e.toString());
        return rt::Value::null();
    }
}

void SavedDatas2::asincSQLisReady() {
    rt::trace(QStringLiteral("****SQL is open****"));
    state().asyncSQLisOpened = true;
    saveTheQuee();
}

void SavedDatas2::rollBaskAsyncSQL(rt::Event& e) {
    State& s = state();
    const rt::SQLError& error = static_cast<rt::SQLErrorEvent&>(e).error();
    if (error.operation() == QLatin1String("open")) {
        // Saves keep waiting in memory for the rest of the run; load still finds them.
        rt::trace(QStringLiteral("SavedData2 cannot open the write file : ") + error.toString());
        s.openFailed = true;
        return;
    }
    // A failed rollback leaves nothing to undo; a failed begin or commit fails the save.
    if (error.operation() != QLatin1String("rollback") && s.step != Step::Idle) writeFailed(error.toString());
}

void SavedDatas2::saveTheQuee() {
    State& s = state();
    if (s.step != Step::Idle || !s.asyncSQLisOpened || s.asyncQue.empty()) return;
    rt::clearTimeout(s.retryId);
    s.retryId = 0;
    // What is queued now goes in one transaction, so each value is in the file whole or not at
    // all, and the file is synced once for all of them.
    const size_t limit = s.headAlone ? 1 : kBatchItems;
    qint64 bytes = 0;
    s.batchSize = 0;
    s.rows.clear();
    while (s.batchSize < s.asyncQue.size() && s.rows.size() < limit && bytes < kBatchBytes) {
        const Queued& queued = s.asyncQue[s.batchSize++];
        if (queued.superseded) continue;
        s.rows.push_back(&queued);
        bytes += sizeOf(queued.item.data);
    }
    if (s.rows.empty()) {
        // Only superseded saves: nothing to write for them.
        s.step = Step::Committing;
        savingCompleted();
        return;
    }
    s.step = Step::Beginning;
    try {
        s.asyncSql->begin();
    } catch (const rt::Error& e) {
        writeFailed(e.toString());
    }
}

void SavedDatas2::continueSaving() {
    State& s = state();
    // Every earlier row of the batch's ids goes first: the table holds one row per id.
    QStringList names;
    s.step = Step::Deleting;
    try {
        s.asyncQuery->clearParameters();
        for (size_t i = 0; i < s.rows.size(); ++i) {
            const QString name = QStringLiteral("@%1%2").arg(field_id).arg(i);
            names << name;
            s.asyncQuery->parameters()->set(name, s.rows[i]->item.id);
        }
        s.asyncQuery->setText(QStringLiteral("delete from ") + s.tableName + QStringLiteral(" where ") + field_id +
                              QStringLiteral(" in (") + names.join(QStringLiteral(" , ")) + QStringLiteral(")"));
        s.asyncQuery->execute();
    } catch (const rt::Error& e) {
        writeFailed(e.toString());
    }
}

void SavedDatas2::insertRows() {
    State& s = state();
    rt::trace(QStringLiteral("************Query executed"));
    QStringList values;
    s.step = Step::Inserting;
    try {
        s.asyncQuery->clearParameters();
        const rt::Ref<rt::Object> parameters = s.asyncQuery->parameters();
        for (size_t i = 0; i < s.rows.size(); ++i) {
            const SavedDataQueeItem& item = s.rows[i]->item;
            const QString n = QString::number(i);
            values << QStringLiteral("( @%1%4 , @%2%4 , @%3%4 )").arg(field_id, field_value, field_date, n);
            parameters->set(QLatin1Char('@') + field_id + n, item.id);
            parameters->set(QLatin1Char('@') + field_value + n, item.data);
            parameters->set(QLatin1Char('@') + field_date + n, item.date);
        }
        s.asyncQuery->setText(QStringLiteral("insert into ") + s.tableName + QStringLiteral("  values") + values.join(QStringLiteral(" , ")));
        s.asyncQuery->execute();
    } catch (const rt::Error& e) {
        writeFailed(e.toString());
    }
}

void SavedDatas2::insertDone() {
    State& s = state();
    s.step = Step::Committing;
    try {
        s.asyncSql->commit();
    } catch (const rt::Error& e) {
        writeFailed(e.toString());
    }
}

void SavedDatas2::savingCompleted() {
    State& s = state();
    if (s.step != Step::Committing) return;
    s.step = Step::Idle;
    s.headAttempts = 0;
    s.headAlone = false;
    // The statement would otherwise hold the last values written until the next save.
    s.asyncQuery->clearParameters();
    s.rows.clear();
    for (; s.batchSize > 0; --s.batchSize) {
        Queued queued = std::move(s.asyncQue.front());
        s.asyncQue.pop_front();
        const quint64 seq = s.frontSeq++;
        if (queued.superseded) continue;
        SavedDataQueeItem& item = queued.item;
        auto newest = s.newestPending.find(item.id);
        if (newest != s.newestPending.end() && newest->second == seq) s.newestPending.erase(newest);
        holdInMemory(item);
    }
    saveTheQuee();
}

void SavedDatas2::holdInMemory(SavedDataQueeItem& item) {
    State& s = state();
    Written& w = s.asyncSaved[item.id];
    if (w.held) {
        s.heldBytes -= w.bytes;
        s.heldOrder.erase(w.heldAt);
    }
    w.date = item.date;
    w.data = std::move(item.data);
    w.bytes = sizeOf(w.data);
    w.held = true;
    w.heldAt = s.heldOrder.insert(s.heldOrder.end(), item.id);
    s.heldBytes += w.bytes;
    while (s.heldBytes > heldBytesLimit && !s.heldOrder.empty()) {
        Written& old = s.asyncSaved[s.heldOrder.front()];
        old.data = rt::Value();
        old.held = false;
        s.heldBytes -= old.bytes;
        s.heldOrder.pop_front();
    }
}

void SavedDatas2::writeFailed(const QString& why) {
    State& s = state();
    rt::Log::write(QStringLiteral("SavedData2 write error : ") + why);
    try {
        s.asyncSql->rollback();
    } catch (const rt::Error&) {
        // Nothing was begun on a connection that is not open.
    }
    s.step = Step::Idle;
    s.rows.clear();
    const size_t failedBatch = s.batchSize;
    s.batchSize = 0;
    if (s.asyncQue.empty()) return;
    if (++s.headAttempts >= kAttempts && failedBatch == 1) {
        // Given up so that the saves behind it are written; the file keeps the id's previous
        // value, as the transaction was rolled back.
        const QString id = s.asyncQue.front().item.id;
        rt::Log::write(QStringLiteral("SavedData2 gave up saving ") + id);
        auto newest = s.newestPending.find(id);
        if (newest != s.newestPending.end() && newest->second == s.frontSeq) s.newestPending.erase(newest);
        s.asyncQue.pop_front();
        ++s.frontSeq;
        s.headAttempts = 0;
        s.headAlone = false;
        saveTheQuee();
        return;
    }
    // One value that cannot be written must not hold the others back: the head goes alone until
    // it is written or given up.
    s.headAlone = true;
    // While finishing writes the caller tries again at once.
    if (!s.flushing) s.retryId = rt::setTimeout([] { saveTheQuee(); }, kRetryDelayMs);
}

bool SavedDatas2::finishWrites(int timeoutMs) {
    State& s = state();
    if (!s.sql || s.flushing) return s.asyncQue.empty();
    if (s.asyncQue.empty()) return true;
    if (s.openFailed) {
        rt::Log::write(QStringLiteral("SavedData2 cannot finish %1 saves: the write file is not open").arg(s.asyncQue.size()));
        return false;
    }
    s.flushing = true;
    bool done = pumpUntil(
        [&s] {
            if (s.step == Step::Idle) saveTheQuee();
            return s.asyncQue.empty() || s.openFailed;
        },
        timeoutMs);
    s.flushing = false;
    if (!done || !s.asyncQue.empty()) {
        rt::Log::write(QStringLiteral("SavedData2 could not finish %1 saves").arg(s.asyncQue.size()));
        if (s.step == Step::Idle && s.retryId == 0) saveTheQuee();
        return false;
    }
    return true;
}

void SavedDatas2::close() {
    State& s = state();
    if (!s.sql) return;
    finishWrites();
    rt::clearTimeout(s.retryId);
    auto asyncSql = s.asyncSql;
    bool closed = s.openFailed;
    if (!closed) {
        auto handle = asyncSql->addEventListener(rt::SQLEvent::CLOSE, [&closed](rt::Event&) { closed = true; });
        asyncSql->close();
        pumpUntil([&closed] { return closed; }, 5000);
        asyncSql->removeEventListener(rt::SQLEvent::CLOSE, handle);
    }
    if (s.reader) s.reader->close();
    s.sql->close();
    s = State();
}
