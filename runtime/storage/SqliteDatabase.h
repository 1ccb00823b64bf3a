#pragma once
// One sqlite3 database handle and the statements run on it, in plain data: values in and rows
// out are SqlValues, so the same code serves the synchronous connection on the main thread and
// the asynchronous one on its worker thread. The handle is used by one thread at a time.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace rt {

/// NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
/// A bound parameter: its name as written in the statement ("@ID", ":ID") or a position ("0").
using SqlParameter = std::pair<QString, SqlValue>;

struct SqlOutcome {
    bool ok = true;
    QString error;      // what sqlite said
    int errorCode = 0;  // sqlite's extended result code
    QStringList columns;
    std::vector<std::vector<SqlValue>> rows;
    qint64 rowsAffected = 0;
    qint64 lastInsertRowID = 0;
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// `path` empty opens a private in-memory database. `mode` is "create", "update" or "read".
    /// Page size and automatic compaction apply to a database that has no tables yet.
    SqlOutcome open(const QString& path, const QString& mode, int pageSize, bool autoCompact);
    bool isOpen() const { return db_ != nullptr; }
    /// Runs one statement with its parameters; the rows it answers, or an error.
    SqlOutcome execute(const QString& text, const std::vector<SqlParameter>& parameters);
    bool inTransaction() const;
    void close();

private:
    SqlOutcome executeOnce(const QString& text, const std::vector<SqlParameter>& parameters);

    sqlite3* db_ = nullptr;
};

}  // namespace rt
