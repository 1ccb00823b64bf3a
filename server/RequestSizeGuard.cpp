#include "RequestSizeGuard.h"

#include <QTcpSocket>
#include <QTimer>

namespace office {

RequestSizeGuard::RequestSizeGuard(QTcpSocket* socket) : QObject(socket), socket_(socket) {
    connect(socket, &QTcpSocket::readyRead, this, &RequestSizeGuard::onReadyRead);
}

void RequestSizeGuard::onReadyRead() {
    if (refused_) return;
    // The HTTP server reads everything on each readyRead, after this: what is available now is
    // what arrived since the last time.
    const QByteArray fresh = socket_->peek(socket_->bytesAvailable());
    qsizetype at = 0;
    while (at < fresh.size()) {
        if (bodyLeft_ > 0) {
            const qint64 n = std::min<qint64>(bodyLeft_, fresh.size() - at);
            bodyLeft_ -= n;
            at += n;
            continue;
        }
        // In the headers: they end at the first empty line.
        const qsizetype before = headers_.size();
        headers_.append(fresh.constData() + at, fresh.size() - at);
        const qsizetype end = headers_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (headers_.size() > kMaxHeaderBytes) {
                refuse(431, "Request Header Fields Too Large");
                startDraining(-1);
            }
            return;
        }
        at += end + 4 - before;
        const QByteArray complete = headers_.left(end);
        headers_.clear();
        if (!checkHeaders(complete)) {
            // What came of the body with the headers is dropped with them.
            startDraining(announced_ < 0 ? -1 : std::max<qint64>(0, announced_ - (fresh.size() - at)));
            return;
        }
    }
}

bool RequestSizeGuard::checkHeaders(const QByteArray& headers) {
    qint64 length = 0;
    announced_ = -1;
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding" && value.toLower() != "identity") {
            refuse(411, "Length Required");
            return false;
        }
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                refuse(400, "Bad Request");
                return false;
            }
        }
    }
    if (length > kMaxBodyBytes) {
        announced_ = length;
        refuse(413, "Payload Too Large");
        return false;
    }
    bodyLeft_ = length;
    return true;
}

void RequestSizeGuard::refuse(int status, const char* reason) {
    refused_ = true;
    // The refused request is the guard's alone: the HTTP server reads nothing more of this
    // connection (the bytes of this readyRead included, which it has not read yet).
    disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    const QByteArray text = QByteArray::number(status) + ' ' + reason + '\n';
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                   "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + QByteArray::number(text.size()) +
                   "\r\n\r\n" + text);
}

void RequestSizeGuard::startDraining(qint64 announcedLeft) {
    socket_->skip(socket_->bytesAvailable());
    drainLeft_ = announcedLeft;
    if (drainLeft_ == 0) return finish();
    connect(socket_, &QTcpSocket::readyRead, this, &RequestSizeGuard::drain);
    quiet_ = new QTimer(this);
    quiet_->setSingleShot(true);
    quiet_->setInterval(kQuietMs);
    connect(quiet_, &QTimer::timeout, this, &RequestSizeGuard::finish);
    quiet_->start();
    QTimer::singleShot(kLingerMs, this, &RequestSizeGuard::finish);
}

void RequestSizeGuard::drain() {
    const qint64 dropped = socket_->skip(socket_->bytesAvailable());
    if (drainLeft_ > 0) drainLeft_ = std::max<qint64>(0, drainLeft_ - dropped);
    if (drainLeft_ == 0) return finish();
    quiet_->start();
}

void RequestSizeGuard::finish() {
    if (quiet_) quiet_->stop();
    disconnect(socket_, &QTcpSocket::readyRead, this, &RequestSizeGuard::drain);
    // The answer went out first; the connection ends once it is written.
    socket_->disconnectFromHost();
}

}  // namespace office
