#pragma once
// The server's SQLite file: the organisation (users, positions, folders, letters, referrals,
// notes, attachments, reminders, announcements, day tips), its configuration and the sign-in
// sessions. Every query binds its values; nothing a client sends becomes SQL text.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace office {

class OfficeStore {
public:
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& bind(int index, const QVariant& value);  // 1-based
        /// Runs to the next row; false when there is none (or on an error, which is logged).
        bool step();
        QVariant value(int column) const;
        QString text(int column) const { return value(column).toString(); }
        qint64 integer(int column) const { return value(column).toLongLong(); }

    private:
        sqlite3* db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    struct User {
        qint64 id = 0;
        QString username;
        QString passwordHash;
        QString fullName;
    };
    struct Position {
        qint64 id = 0;
        qint64 employeeId = 0;
        QString fullName;  // "name-title"
        QString imagePath;
        bool isDefault = false;
    };
    struct Session {
        QString ticket;
        qint64 userId = 0;
        QString username;
    };

    OfficeStore() = default;
    ~OfficeStore();
    OfficeStore(const OfficeStore&) = delete;
    OfficeStore& operator=(const OfficeStore&) = delete;

    bool open(const QString& file, QString* error);
    /// Runs statements without values (schema, transactions).
    bool exec(const char* sql);
    Statement prepare(const char* sql) { return Statement(db_, sql); }
    qint64 lastInsertId() const;
    /// Rolls back a transaction a failed request left open, so its half-done writes neither
    /// stay nor get committed with the next request's.
    void abandonTransaction();

    bool hasUsers();
    std::optional<User> userByName(const QString& username);
    QList<Position> positions(qint64 userId);
    QString setting(const QString& key);
    void setSetting(const QString& key, const QString& value);

    /// A new session for the user; its ticket is a random lower-case GUID.
    QString createSession(const User& user);
    /// The live session of a ticket (used within the last 24 hours), touching it.
    std::optional<Session> session(const QString& ticket);
    void endSession(const QString& ticket);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace office
