/*
 * Turns a password into a salted key that is slow to compute, and later checks a typed password
 * against it. A new record goes out as one line of text through encoded, and comes back through
 * decode before matches is asked.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace office {

namespace {
constexpr int kIterations = 60000;
// Not stored in the record: with another length here, matches would refuse older keys by their
// size.
constexpr int kKeyLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyLength);
}
}  // namespace

PasswordHash PasswordHash::create(const QString& password) {
    PasswordHash h;
    h.salt.resize(16);
    // Four 32-bit words fill the 16 bytes exactly, so the two numbers must change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(h.salt.data()), 4);
    h.iterations = kIterations;
    h.key = derive(password, h.salt, h.iterations);
    return h;
}

bool PasswordHash::matches(const QString& password) const {
    // This is where text that decode did not recognise ends: its empty record matches no password.
    if (salt.isEmpty() || iterations <= 0 || key.isEmpty()) return false;
    const QByteArray other = derive(password, salt, iterations);
    if (other.size() != key.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(key[i] ^ other[i]);
    return diff == 0;
}

QString PasswordHash::encoded() const {
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

PasswordHash PasswordHash::decode(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('$'));
    PasswordHash h;
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return h;
    h.iterations = parts[1].toInt();
    h.salt = QByteArray::fromBase64(parts[2].toLatin1());
    h.key = QByteArray::fromBase64(parts[3].toLatin1());
    return h;
}

}  // namespace office
