/*
 * Keeps the office's data in one SQLite database and answers queries about users, positions,
 * settings and sessions. open() must succeed before anything else is used: it refuses a file of
 * another store version, then creates the tables that are missing. Queries go through Statement,
 * which prepares, binds, steps and finalizes on destruction. A failing statement is logged and
 * then looks like one without rows, so callers see an empty result rather than an exception.
 * Sessions are rows too, and therefore outlast a restart of the server.
 */
#include "OfficeStore.h"

#include <QUuid>
#include <cstdio>
#include <sqlite3.h>

namespace office {

namespace {

// What a store holds and how: raised whenever tables or the demo organisation change. 2: letters
// numbered per secretariat and year, positions in their own departments, demo letters with
// several paragraphs and real attachments.
constexpr int kStoreVersion = 3;

// A ticket unused for a day, 86,400,000 ms, stops working.
constexpr qint64 kSessionIdleMs = 24LL * 60 * 60 * 1000;
// The recorded time of use may lag the real one by up to a minute, so a session can end that much
// short of the full day.
constexpr qint64 kSessionTouchMs = 60LL * 1000;

// Run at every open, so each table and index is created only if missing. An existing table is left
// as it is, which means that a column added here does not reach an older file; that is why the
// store version must go up. Foreign keys are a setting of the connection, not of the file, and
// must be switched on each time. User names are unique without regard to ASCII case.
const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password TEXT NOT NULL, full_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS positions (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), employee_id INTEGER NOT NULL,
  person_name TEXT NOT NULL, title TEXT NOT NULL, image_path TEXT NOT NULL DEFAULT '',
  is_default INTEGER NOT NULL DEFAULT 0, sort_order INTEGER NOT NULL DEFAULT 0,
  department TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS sessions (
  ticket TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), username TEXT NOT NULL,
  last_used_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS folders (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id),
  kind TEXT NOT NULL CHECK (kind IN ('Inbox','SentItem','Draft')), name TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS refer_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS letters (
  id INTEGER PRIMARY KEY, subject TEXT NOT NULL, number TEXT, letter_date_ms INTEGER NOT NULL,
  created_ms INTEGER NOT NULL, creator_position_id INTEGER NOT NULL REFERENCES positions(id),
  letter_type TEXT NOT NULL DEFAULT 'Internal', confidential_type_id INTEGER NOT NULL DEFAULT 1,
  is_draft INTEGER NOT NULL DEFAULT 0, deadline_ms INTEGER, body_text TEXT NOT NULL DEFAULT '',
  secretariat_format_id INTEGER, signature_id INTEGER, case_folder_id INTEGER, sender_position_id INTEGER,
  template_id INTEGER, is_urgent INTEGER NOT NULL DEFAULT 0, draft_type TEXT NOT NULL DEFAULT 'WebEditor', sent_ms INTEGER);
CREATE TABLE IF NOT EXISTS referrals (
  id INTEGER PRIMARY KEY, letter_id INTEGER NOT NULL REFERENCES letters(id), parent_id INTEGER,
  sender_position_id INTEGER NOT NULL REFERENCES positions(id),
  receiver_position_id INTEGER NOT NULL REFERENCES positions(id),
  refer_type_id INTEGER REFERENCES refer_types(id), receiver_folder_id INTEGER REFERENCES folders(id),
  sender_folder_id INTEGER REFERENCES folders(id), sent_ms INTEGER NOT NULL, first_view_ms INTEGER,
  is_flagged INTEGER NOT NULL DEFAULT 0, is_urgent INTEGER NOT NULL DEFAULT 0,
  refer_text TEXT NOT NULL DEFAULT '', copy_type TEXT NOT NULL DEFAULT 'Original',
  is_own INTEGER NOT NULL DEFAULT 0, receiver_deleted INTEGER NOT NULL DEFAULT 0,
  moved_out INTEGER NOT NULL DEFAULT 0, sender_deleted INTEGER NOT NULL DEFAULT 0,
  archive_id INTEGER, personal_archive_id INTEGER, archived_ms INTEGER,
  send_type_id INTEGER NOT NULL DEFAULT 0, pen_path TEXT NOT NULL DEFAULT '', signed_ms INTEGER,
  signed_signature_id INTEGER REFERENCES signatures(id), is_confidential INTEGER NOT NULL DEFAULT 0, answer_ms INTEGER);
CREATE INDEX IF NOT EXISTS referrals_receiver ON referrals (receiver_position_id, sent_ms);
CREATE INDEX IF NOT EXISTS referrals_sender ON referrals (sender_position_id, sent_ms);
CREATE INDEX IF NOT EXISTS referrals_letter ON referrals (letter_id);
CREATE TABLE IF NOT EXISTS archives (
  id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '', can_archive INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS personal_archives (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), parent_id INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL, description TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS notes (
  id INTEGER PRIMARY KEY, letter_id INTEGER NOT NULL REFERENCES letters(id),
  position_id INTEGER NOT NULL REFERENCES positions(id), created_ms INTEGER NOT NULL, text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attachments (
  id INTEGER PRIMARY KEY, letter_id INTEGER NOT NULL REFERENCES letters(id), name TEXT NOT NULL,
  extension TEXT NOT NULL, path TEXT NOT NULL, size INTEGER NOT NULL, creator_position_id INTEGER,
  created_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS letter_receivers (
  id INTEGER PRIMARY KEY, letter_id INTEGER NOT NULL REFERENCES letters(id),
  position_id INTEGER NOT NULL REFERENCES positions(id), copy_type TEXT NOT NULL DEFAULT 'Original');
CREATE TABLE IF NOT EXISTS letter_bodies (
  id INTEGER PRIMARY KEY, letter_id INTEGER NOT NULL REFERENCES letters(id), extension TEXT NOT NULL,
  content BLOB NOT NULL, file_name TEXT, created_ms INTEGER NOT NULL, row_guid TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS templates (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, case_folder_id INTEGER, picture_path TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS case_folders (
  id INTEGER PRIMARY KEY, parent_id INTEGER, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS secretariat_formats (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, folder_required INTEGER NOT NULL DEFAULT 0, number_code TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reserved_subjects (id INTEGER PRIMARY KEY, text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS body_jobs (
  id TEXT PRIMARY KEY, letter_id INTEGER NOT NULL, position_id INTEGER NOT NULL, polls INTEGER NOT NULL DEFAULT 0,
  path TEXT, error TEXT, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS reminders (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), letter_id INTEGER,
  text TEXT NOT NULL, fire_ms INTEGER NOT NULL, is_final INTEGER NOT NULL DEFAULT 0,
  creator_position_id INTEGER, refer_id INTEGER);
CREATE TABLE IF NOT EXISTS announcements (
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, text TEXT NOT NULL, image_path TEXT NOT NULL DEFAULT '',
  created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS faxes (
  id INTEGER PRIMARY KEY, referral_id INTEGER NOT NULL REFERENCES referrals(id), position_id INTEGER NOT NULL,
  numbers TEXT NOT NULL, with_attachments INTEGER NOT NULL, sent_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS signatures (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS fast_archives (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), title TEXT NOT NULL,
  kind INTEGER NOT NULL CHECK (kind IN (1, 2)), archive_id INTEGER NOT NULL, move_out INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS fast_signatures (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), title TEXT NOT NULL,
  signature_id INTEGER NOT NULL REFERENCES signatures(id));
CREATE TABLE IF NOT EXISTS fast_refers (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), title TEXT NOT NULL,
  receiver_position_id INTEGER NOT NULL REFERENCES positions(id), refer_type_id INTEGER, text TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS reserved_refer_texts (
  id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL REFERENCES positions(id), text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS day_tips (id INTEGER PRIMARY KEY, text TEXT NOT NULL);
)sql";

}  // namespace

// On failure stmt_ becomes null, and the other methods accept that: bind() does nothing, step()
// returns false and value() returns an empty variant.
OfficeStore::Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "officeserver: bad statement: %s\n", sqlite3_errmsg(db));
        stmt_ = nullptr;
    }
}

// Finalizing null is allowed, so a statement that failed to prepare needs no special case.
// Statements must be gone before the store closes, as SQLite will not close a connection that
// still has some.
OfficeStore::Statement::~Statement() { sqlite3_finalize(stmt_); }

// Chooses the SQLite type from the variant's type. Indexes start at 1, as in ?1, whereas value()
// counts columns from 0. Returns the statement so that calls can be chained.
OfficeStore::Statement& OfficeStore::Statement::bind(int index, const QVariant& v) {
    if (!stmt_) return *this;
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt_, index);
    } else if (v.typeId() == QMetaType::QString) {
        const QByteArray utf8 = v.toString().toUtf8();
        // The buffer is destroyed at the end of this branch, before step() runs, so SQLite is told
        // to make its own copy.
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(stmt_, index, v.toDouble());
    } else {
        // Every other type is stored as an integer, so true becomes 1.
        sqlite3_bind_int64(stmt_, index, v.toLongLong());
    }
    return *this;
}

// True means that a row is ready to read. False means finished or failed, so an INSERT that worked
// also returns false; only the log tells the two apart.
bool OfficeStore::Statement::step() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) std::fprintf(stderr, "officeserver: query failed: %s\n", sqlite3_errmsg(db_));
    return false;
}

// Follows the type stored in this row, which in SQLite may differ from the column's declared type.
// Text and blobs are copied, because SQLite's pointers last only until the next step or the end of
// the statement.
QVariant OfficeStore::Statement::value(int column) const {
    if (!stmt_) return {};
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)), sqlite3_column_bytes(stmt_, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }
}

// Closing a null handle does nothing, so a store that was never opened can be destroyed too.
OfficeStore::~OfficeStore() { sqlite3_close(db_); }

// Returns false with a message in error, which must not be null. After a failed open SQLite
// usually still hands back a connection; the message is read from it, and the destructor closes
// it.
bool OfficeStore::open(const QString& file, QString* error) {
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    // A store written by an earlier server holds other tables or other demo data; saying so
    // beats failing on every request.
    int version = 0, tables = 0;
    {
        // The inner block ends both statements before the schema runs. Each has stopped on its row
        // and is still reading, and the journal mode cannot be changed during a read.
        Statement v(db_, "PRAGMA user_version");
        if (v.step()) version = int(v.integer(0));
        Statement t(db_, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
        if (t.step()) tables = int(t.integer(0));
    }
    // A new file has no tables and version 0, so it passes. A file with tables passes only at
    // version 3: one at 2 is refused, as is another program's database at 0.
    if (tables > 0 && version != kStoreVersion) {
        *error = QStringLiteral("%1 was made by an earlier version of the server; move it away to start with a new store").arg(file);
        return false;
    }
    if (!exec(kSchema) || !exec(QStringLiteral("PRAGMA user_version = %1").arg(kStoreVersion).toLatin1().constData())) {
        *error = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// Runs a whole script of statements and stops at the first that fails; those before it keep their
// effect unless a transaction is open. It returns no rows, so queries use Statement instead.
bool OfficeStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "officeserver: %s\n", message ? message : "statement failed");
        // SQLite allocated the message, so it must be released with SQLite's own function; null is
        // accepted.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Belongs to the connection, not to a table: read it right after the INSERT it is meant for,
// because any later one, even that of a new session, replaces it.
qint64 OfficeStore::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

// COUNT gives one row even for an empty table, so step() is false only when the query fails, which
// then counts as no users.
bool OfficeStore::hasUsers() {
    Statement s = prepare("SELECT COUNT(*) FROM users");
    return s.step() && s.integer(0) > 0;
}

// Spaces around the name are dropped and the column ignores ASCII case, so " Admin " finds
// "admin". The name returned is spelled as stored.
std::optional<OfficeStore::User> OfficeStore::userByName(const QString& username) {
    Statement s = prepare("SELECT id, username, password, full_name FROM users WHERE username = ?1");
    s.bind(1, username.trimmed());
    if (!s.step()) return std::nullopt;
    // Fields are filled by position, so the SELECT list and the struct must keep the same order.
    return User{s.integer(0), s.text(1), s.text(2), s.text(3)};
}

// Gives the user's positions in display order, with the id settling ties so that the order stays
// the same between calls. Person and title are joined here, as in "Name-Title". An unknown user
// gives an empty list.
QList<OfficeStore::Position> OfficeStore::positions(qint64 userId) {
    Statement s = prepare(
        "SELECT id, employee_id, person_name || '-' || title, image_path, is_default FROM positions "
        "WHERE user_id = ?1 ORDER BY sort_order, id");
    s.bind(1, userId);
    QList<Position> out;
    while (s.step()) out.append({s.integer(0), s.integer(1), s.text(2), s.text(3), s.integer(4) != 0});
    return out;
}

// A missing key gives a null string, so callers need no separate test for existence.
QString OfficeStore::setting(const QString& key) {
    Statement s = prepare("SELECT value FROM settings WHERE key = ?1");
    s.bind(1, key);
    return s.step() ? s.text(0) : QString();
}

// The key is the primary key, so an existing value is replaced rather than stored twice.
void OfficeStore::setSetting(const QString& key, const QString& value) {
    Statement s = prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    s.bind(1, key).bind(2, value);
    s.step();
}

// The ticket is a random UUID of 36 lower-case characters. Earlier sessions of the same user are
// kept, so one user can be signed in on several devices.
QString OfficeStore::createSession(const User& user) {
    const QString ticket = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    Statement s = prepare("INSERT INTO sessions (ticket, user_id, username, last_used_ms) VALUES (?1, ?2, ?3, ?4)");
    s.bind(1, ticket).bind(2, user.id).bind(3, user.username).bind(4, QDateTime::currentMSecsSinceEpoch());
    s.step();
    return ticket;
}

// Finds a live session and records that it was used, which is what keeps it alive. Tickets are
// compared exactly, case included.
std::optional<OfficeStore::Session> OfficeStore::session(const QString& ticket) {
    if (ticket.isEmpty()) return std::nullopt;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Statement s = prepare("SELECT ticket, user_id, username FROM sessions WHERE ticket = ?1 AND last_used_ms >= ?2");
    // With now at 200,000,000 the limit is 113,600,000: a session last used at that very moment
    // still counts, one used a millisecond earlier does not.
    s.bind(1, ticket).bind(2, now - kSessionIdleMs);
    if (!s.step()) return std::nullopt;
    Session found{s.text(0), s.integer(1), s.text(2)};
    // The idle limit is a day: noting the use once a minute is enough, and spares every read
    // a write to disk.
    Statement touch = prepare("UPDATE sessions SET last_used_ms = ?2 WHERE ticket = ?1 AND last_used_ms < ?3");
    // Used 30 seconds ago, the row does not match and nothing is written; used 90 seconds ago, it
    // is set to now.
    touch.bind(1, ticket).bind(2, now).bind(3, now - kSessionTouchMs);
    touch.step();
    return found;
}

// SQLite leaves autocommit mode only inside a transaction, so this does nothing when none is open.
// It can therefore be called after any failure, where a plain ROLLBACK would itself fail.
void OfficeStore::abandonTransaction() {
    if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

// Removes this one session and leaves the user's others. An unknown ticket matches no row and is
// not an error.
void OfficeStore::endSession(const QString& ticket) {
    Statement s = prepare("DELETE FROM sessions WHERE ticket = ?1");
    s.bind(1, ticket);
    s.step();
}

}  // namespace office
