#pragma once
// Passwords are kept as PBKDF2-HMAC-SHA256 of the password with a random 16-byte salt; only the
// salt, the iteration count and the derived key are stored.
#include <QByteArray>
#include <QString>

namespace office {

struct PasswordHash {
    QByteArray salt;
    int iterations = 0;
    QByteArray key;

    static PasswordHash create(const QString& password);
    /// Compares in constant time.
    bool matches(const QString& password) const;
    /// "pbkdf2-sha256$iterations$salt$key" with base64 salt and key.
    QString encoded() const;
    static PasswordHash decode(const QString& text);
};

}  // namespace office
