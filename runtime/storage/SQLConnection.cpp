/*
 * Runs a SQLite database either on the calling thread or through a worker queue, and the presence
 * of worker_ decides which. Asynchronous calls give enqueue() two functions: one does the database
 * work on the worker, the other comes back to the main thread to update the state where needed and
 * dispatch the event. state_ governs whether new work is accepted, and asynchronous calls pass
 * through Opening and Closing on the way. Both open calls go through prepareOpen() first, so a
 * connection must be Closed before it is opened again.
 */
#include "runtime/storage/SQLConnection.h"

#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SQLErrorEvent.h"
#include "runtime/storage/SQLEvent.h"
#include "runtime/storage/WorkQueue.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

RT_REGISTER_CLASS(SQLConnection, "rt.data.SQLConnection", "rt.events.EventDispatcher")

namespace {
Error illegal(const QString& message) { return Error(message, QStringLiteral("IllegalOperationError"), 3101); }
}  // namespace

SQLConnection::SQLConnection() = default;

SQLConnection::~SQLConnection() {
    // Nothing is in flight (work holds the connection alive); stopping the worker is immediate.
    worker_.reset();
}

void SQLConnection::prepareOpen(const Ref<ByteArray>& encryptionKey, bool autoCompact, int pageSize) {
    // Closing is refused too: after an asynchronous close(), a new open has to wait for the CLOSE
    // event.
    if (state_ != State::Closed) throw illegal(QStringLiteral("Error #3101: the connection is already open"));
    if (encryptionKey)
        throw SQLError(QStringLiteral("open"), QStringLiteral("encrypted databases are not supported"), QString(), 0);
    pageSize_ = pageSize;
    autoCompact_ = autoCompact;
}

void SQLConnection::open(const Ref<File>& reference, const QString& openMode, bool autoCompact, int pageSize,
                         const Ref<ByteArray>& encryptionKey) {
    prepareOpen(encryptionKey, autoCompact, pageSize);
    // isAsync() looks at worker_ alone, so a queue left by an earlier openAsync() must go, or
    // later calls would be queued instead of run at once.
    worker_.reset();
    auto db = std::make_shared<SqliteDatabase>();
    QString path = reference ? reference->nativePath() : QString();
    SqlOutcome out = db->open(path, openMode, pageSize, autoCompact);
    if (!out.ok) throw SQLError(QStringLiteral("open"), out.error, path, out.errorCode);
    // A failed open has thrown by now, leaving db_ and state_ as they were.
    db_ = std::move(db);
    state_ = State::Open;
}

void SQLConnection::openAsync(const Ref<File>& reference, const QString& openMode, bool autoCompact, int pageSize,
                              const Ref<ByteArray>& encryptionKey) {
    prepareOpen(encryptionKey, autoCompact, pageSize);
    if (!worker_) worker_ = std::make_unique<WorkQueue>(QStringLiteral("sql"));
    db_ = std::make_shared<SqliteDatabase>();
    // Opening already makes acceptsWork() true, so statements and transaction steps can queue
    // behind the open. db_ has to be set before enqueue(), which copies it for the worker.
    state_ = State::Opening;
    QString path = reference ? reference->nativePath() : QString();
    enqueue([path, openMode, pageSize, autoCompact](SqliteDatabase& db) { return db.open(path, openMode, pageSize, autoCompact); },
            [this, path](const SqlOutcome& out) {
                // A close asked for meanwhile stays in charge of the state; the open still
                // happened (and work queued behind it ran), so it is still reported.
                if (out.ok) {
                    if (state_ == State::Opening) state_ = State::Open;
                    dispatchEvent(make<SQLEvent>(SQLEvent::OPEN));
                } else {
                    if (state_ == State::Opening) state_ = State::Closed;
                    Log::write(QStringLiteral("SQLConnection: cannot open %1: %2").arg(path, out.error));
                    dispatchEvent(make<SQLErrorEvent>(SQLErrorEvent::ERROR, SQLError(QStringLiteral("open"), out.error, path, out.errorCode)));
                }
            });
}

void SQLConnection::close() {
    if (state_ == State::Closed || state_ == State::Closing) return;
    if (!isAsync()) {
        db_->close();
        state_ = State::Closed;
        return;
    }
    state_ = State::Closing;
    enqueue([](SqliteDatabase& db) {
                db.close();
                return SqlOutcome{};
            },
            [this](const SqlOutcome&) {
                // The state changes before the event goes out, so a CLOSE listener can open the
                // connection again from its handler; prepareOpen() would still refuse it while
                // Closing.
                state_ = State::Closed;
                dispatchEvent(make<SQLEvent>(SQLEvent::CLOSE));
            });
}

void SQLConnection::runTransactionStep(const QString& sql, const QString& eventType, const QString& operation) {
    bool isRollback = eventType == SQLEvent::ROLLBACK;
    if (!acceptsWork()) {
        if (isRollback) return;
        throw illegal(QStringLiteral("Error #3105: Operation is only allowed if a connection is open."));
    }
    if (!isAsync()) {
        if (isRollback && !db_->inTransaction()) return;
        SqlOutcome out = db_->execute(sql, {});
        if (!out.ok) throw SQLError(operation, out.error, sql, out.errorCode);
        return;
    }
    enqueue([sql, isRollback](SqliteDatabase& db) {
                // Asked on the worker, after the work queued earlier has run, because a BEGIN
                // still waiting would not show on the main thread. A skipped rollback returns the
                // default outcome, which counts as success, so ROLLBACK is still dispatched.
                if (isRollback && !db.inTransaction()) return SqlOutcome{};
                return db.execute(sql, {});
            },
            [this, eventType, operation, sql](const SqlOutcome& out) {
                if (out.ok) dispatchEvent(make<SQLEvent>(eventType));
                else dispatchEvent(make<SQLErrorEvent>(SQLErrorEvent::ERROR, SQLError(operation, out.error, sql, out.errorCode)));
            });
}

void SQLConnection::begin() { runTransactionStep(QStringLiteral("BEGIN"), SQLEvent::BEGIN, QStringLiteral("begin")); }
void SQLConnection::commit() { runTransactionStep(QStringLiteral("COMMIT"), SQLEvent::COMMIT, QStringLiteral("commit")); }
void SQLConnection::rollback() { runTransactionStep(QStringLiteral("ROLLBACK"), SQLEvent::ROLLBACK, QStringLiteral("rollback")); }

void SQLConnection::enqueue(Work work, Done done) {
    if (pending_++ == 0) selfHold_ = Ref<SQLConnection>(this);
    std::shared_ptr<SqliteDatabase> db = db_;
    worker_->post([this, db, work = std::move(work), done = std::move(done)]() mutable {
        SqlOutcome out = work(*db);
        WorkQueue::toMainThread([this, out = std::move(out), done = std::move(done)] {
            // With two jobs in flight, the first completion takes pending_ from 2 to 1 and makes a
            // temporary reference; the second reaches 0 and moves selfHold_ into keep. Either way
            // the reference outlasts done(), whose listeners may drop the last outside one. If
            // done() enqueues more work at 0, selfHold_ is set anew.
            Ref<SQLConnection> keep = --pending_ == 0 ? std::move(selfHold_) : Ref<SQLConnection>(this);
            done(out);
        });
    });
}

}  // namespace rt
