#pragma once
// A connection to one SQLite database file.
//
// open() works synchronously on the main thread: statements run at once and failures throw a
// SQLError. openAsync() gives the connection its own worker thread: open, statements,
// transactions and close run there one at a time in the order they were asked for, and each
// reports back with an event on the main thread (OPEN, RESULT, BEGIN, COMMIT, ROLLBACK, CLOSE,
// or a SQLErrorEvent). Statements may be executed before OPEN has arrived; they run after the
// open. close() lets the work already asked for finish first. A connection or statement with
// work in flight stays alive until that work has reported.
//
// The files are ordinary SQLite databases (rollback journal, no write-ahead log), so copying a
// closed database file copies all of it.
#include <functional>
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/storage/SQLMode.h"
#include "runtime/storage/SqliteDatabase.h"

namespace rt {

class ByteArray;
class File;
class SQLError;
class WorkQueue;

class SQLConnection : public EventDispatcher {
    RT_OBJECT("rt.data::SQLConnection")
public:
    SQLConnection();
    ~SQLConnection() override;

    /// A null file opens a private in-memory database. An encryption key is refused: this
    /// runtime keeps no encrypted databases, and silently storing in the clear would be worse.
    void open(const Ref<File>& reference = {}, const QString& openMode = SQLMode::CREATE, bool autoCompact = false,
              int pageSize = 1024, const Ref<ByteArray>& encryptionKey = {});
    void openAsync(const Ref<File>& reference = {}, const QString& openMode = SQLMode::CREATE, bool autoCompact = false,
                   int pageSize = 1024, const Ref<ByteArray>& encryptionKey = {});
    void close();
    void begin();
    void commit();
    /// Undoes an open transaction; with none open (or no connection) it does nothing harmful.
    void rollback();

    bool connected() const { return state_ == State::Open; }
    int pageSize() const { return pageSize_; }
    bool autoCompact() const { return autoCompact_; }

private:
    friend class SQLStatement;
    enum class State { Closed, Opening, Open, Closing };
    using Work = std::function<SqlOutcome(SqliteDatabase&)>;
    using Done = std::function<void(const SqlOutcome&)>;

    /// Whether statements may be executed now (or queued, while an asynchronous open runs).
    bool acceptsWork() const { return state_ == State::Open || state_ == State::Opening; }
    bool isAsync() const { return worker_ != nullptr; }
    SqliteDatabase& database() { return *db_; }
    /// Runs `work` on the worker and `done` on the main thread afterwards; the connection stays
    /// alive in between.
    void enqueue(Work work, Done done);
    void runTransactionStep(const QString& sql, const QString& eventType, const QString& operation);
    void prepareOpen(const Ref<ByteArray>& encryptionKey, bool autoCompact, int pageSize);

    std::shared_ptr<SqliteDatabase> db_;
    std::unique_ptr<WorkQueue> worker_;
    State state_ = State::Closed;
    int pageSize_ = 1024;
    bool autoCompact_ = false;
    int pending_ = 0;
    Ref<SQLConnection> selfHold_;
};

}  // namespace rt
