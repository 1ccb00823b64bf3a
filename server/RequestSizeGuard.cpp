#include "RequestSizeGuard.h"

#include <QTcpSocket>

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
            if (headers_.size() > kMaxHeaderBytes) refuse(431, "Request Header Fields Too Large");
            return;
        }
        at += end + 4 - before;
        const QByteArray complete = headers_.left(end);
        headers_.clear();
        if (!checkHeaders(complete)) return;
    }
}

bool RequestSizeGuard::checkHeaders(const QByteArray& headers) {
    qint64 length = 0;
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
        refuse(413, "Payload Too Large");
        return false;
    }
    bodyLeft_ = length;
    return true;
}

void RequestSizeGuard::refuse(int status, const char* reason) {
    refused_ = true;
    const QByteArray text = QByteArray::number(status) + ' ' + reason + '\n';
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                   "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + QByteArray::number(text.size()) +
                   "\r\n\r\n" + text);
    // Whatever else arrives is dropped: the connection ends once the answer is out.
    socket_->disconnectFromHost();
}

}  // namespace office
