#include "runtime/storage/SqliteDatabase.h"

#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace rt {

namespace {

SqlOutcome failure(QString message, int code) {
    SqlOutcome o;
    o.ok = false;
    o.error = std::move(message);
    o.errorCode = code;
    return o;
}

// How long a statement waits for another connection to let go of the file.
constexpr int kBusyWaitMs = 5000;

bool onlySpaceOrSemicolons(const char* tail) {
    for (; tail && *tail; ++tail)
        if (!(*tail == ';' || *tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r')) return false;
    return true;
}

int bindOne(sqlite3_stmt* stmt, int index, const SqlValue& v) {
    return std::visit(
        [&](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return sqlite3_bind_null(stmt, index);
            else if constexpr (std::is_same_v<T, qint64>) return sqlite3_bind_int64(stmt, index, x);
            else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt, index, x);
            else if constexpr (std::is_same_v<T, QString>) {
                QByteArray utf8 = x.toUtf8();
                return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else {
                // An empty BLOB stays a BLOB, not NULL.
                return x.isEmpty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                                   : sqlite3_bind_blob(stmt, index, x.constData(), int(x.size()), SQLITE_TRANSIENT);
            }
        },
        v);
}

SqlValue column(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
    }
    case SQLITE_BLOB: {
        const char* blob = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QByteArray(blob, sqlite3_column_bytes(stmt, i));
    }
    default: return std::monostate{};
    }
}

// A read-only connection that looks while another connection ends a transaction can find the
// journal just before it is deleted, after the writer's lock is gone, and take it for a journal
// left by a crash that it has no right to roll back. The next look a moment later finds no
// journal; a journal a crash really left is still there after the busy wait and fails the
// statement.
bool waitOutAFinishingWriter(QElapsedTimer& waited) {
    if (!waited.isValid()) waited.start();
    if (waited.elapsed() > kBusyWaitMs) return false;
    QThread::msleep(1);
    return true;
}

}  // namespace

SqliteDatabase::~SqliteDatabase() { close(); }

SqlOutcome SqliteDatabase::open(const QString& path, const QString& mode, int pageSize, bool autoCompact) {
    close();
    int flags = SQLITE_OPEN_FULLMUTEX;
    if (mode == QLatin1String("read")) flags |= SQLITE_OPEN_READONLY;
    else if (mode == QLatin1String("update")) flags |= SQLITE_OPEN_READWRITE;
    else if (mode == QLatin1String("create")) flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    else return failure(QStringLiteral("unknown open mode \"%1\"").arg(mode), SQLITE_MISUSE);
    QByteArray name = path.isEmpty() ? QByteArray(":memory:") : path.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        SqlOutcome o = failure(QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + QStringLiteral(": ") + path, rc);
        close();
        return o;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another connection may hold the file for a moment (the reply cache reads and writes on two);
    // wait for it rather than failing at once.
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // Settings that only a database without tables takes; harmless on an existing one.
    if (flags & SQLITE_OPEN_READWRITE) {
        if (pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0)
            execute(QStringLiteral("PRAGMA page_size = %1").arg(pageSize), {});
        execute(autoCompact ? QStringLiteral("PRAGMA auto_vacuum = FULL") : QStringLiteral("PRAGMA auto_vacuum = NONE"), {});
    }
    // Reading the schema now turns a file that is not a database into an open error.
    SqlOutcome check = execute(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
    if (!check.ok) {
        close();
        return failure(check.error + QStringLiteral(": ") + path, check.errorCode);
    }
    return {};
}

SqlOutcome SqliteDatabase::execute(const QString& text, const std::vector<SqlParameter>& parameters) {
    // A failed statement on a read-only connection changed nothing, so it can simply run again.
    QElapsedTimer rollbackWait;
    for (;;) {
        SqlOutcome out = executeOnce(text, parameters);
        if (out.ok || out.errorCode != SQLITE_READONLY_ROLLBACK || !waitOutAFinishingWriter(rollbackWait)) return out;
    }
}

SqlOutcome SqliteDatabase::executeOnce(const QString& text, const std::vector<SqlParameter>& parameters) {
    if (!db_) return failure(QStringLiteral("the connection is not open"), SQLITE_MISUSE);
    QByteArray sql = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) return failure(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_extended_errcode(db_));
    if (!stmt) return failure(QStringLiteral("the statement text is empty"), SQLITE_MISUSE);
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    if (!onlySpaceOrSemicolons(tail)) return failure(QStringLiteral("one statement at a time: \"%1\" follows").arg(QString::fromUtf8(tail).trimmed()), SQLITE_MISUSE);

    for (const auto& [name, value] : parameters) {
        bool positional = false;
        int index = name.toInt(&positional);
        if (positional) index += 1;
        else index = sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
        if (index <= 0 || index > sqlite3_bind_parameter_count(stmt))
            return failure(QStringLiteral("the statement has no parameter %1").arg(name), SQLITE_RANGE);
        if (bindOne(stmt, index, value) != SQLITE_OK) return failure(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_extended_errcode(db_));
    }

    SqlOutcome out;
    int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) out.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<SqlValue> row;
        row.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i) row.push_back(column(stmt, i));
        out.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return failure(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_extended_errcode(db_));
    if (!sqlite3_stmt_readonly(stmt)) out.rowsAffected = sqlite3_changes64(db_);
    out.lastInsertRowID = sqlite3_last_insert_rowid(db_);
    return out;
}

bool SqliteDatabase::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

void SqliteDatabase::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace rt
