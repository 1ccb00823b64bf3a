/*
 * Answers HTTP requests on plain sockets inside the test's own event loop, so nothing is served
 * while a test blocks without running that loop. Each connection collects bytes in buffers_ until
 * the blank line that ends the header; then the path in the request line decides between a planned
 * 503, a 404 and a file from dir_. The body leaves in timed pieces, after which the server closes
 * the connection.
 */
#include "FileServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

FileServer::FileServer() : server_(std::make_unique<QTcpServer>()) {
    QObject::connect(server_.get(), &QTcpServer::newConnection, [this] { accept(); });
    // Port 0 lets the system choose a free port; port_ keeps it because goOnline() must listen on
    // the same one for earlier URLs to work.
    server_->listen(QHostAddress::LocalHost, 0);
    port_ = server_->serverPort();
}

FileServer::~FileServer() {
    server_->close();
    // abort() can emit disconnected at once, and that handler removes the socket from buffers_, so
    // the loop runs over the separate list that keys() returns.
    for (QTcpSocket* s : buffers_.keys()) s->abort();
}

QString FileServer::url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }

void FileServer::put(const QString& relative, const QByteArray& content) {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

void FileServer::goOffline() { server_->close(); }
void FileServer::goOnline() { server_->listen(QHostAddress::LocalHost, port_); }
// The count replaces whatever was left from before, so 0 ends the failures.
void FileServer::failNext(const QString& path, int count) { failures_[path] = count; }

void FileServer::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        buffers_.insert(socket, {});
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void FileServer::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    // The query is dropped and escapes are decoded: "/files/a%20b.png?id=7" is counted and looked
    // up as "/files/a b.png".
    const QString path = QUrl(QString::fromUtf8(requestLine.value(1))).path();
    counts_[path] += 1;

    auto reply = [socket, delay = pieceDelayMs, withLength = announceLength](int status, const char* reason,
                                                                            const QByteArray& body, int pieces) {
        // Without a length the body ends when the connection closes.
        const QByteArray length = withLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n" : QByteArray();
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason +
                      "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n" + length + "\r\n");
        // Rounded up so that no more than `pieces` parts result: 10 bytes in 4 pieces give a step
        // of 3, sent as 3, 3, 3 and 1.
        const qsizetype step = std::max<qsizetype>(1, (body.size() + pieces - 1) / pieces);
        QPointer<QTcpSocket> guard(socket);
        for (int i = 0; i * step < body.size(); ++i) {
            const QByteArray piece = body.mid(i * step, step);
            QTimer::singleShot(i * delay, socket, [guard, piece] {
                if (guard) guard->write(piece);
            });
        }
        // Later than the last part: 4 pieces 5 ms apart leave at 0, 5, 10 and 15 ms, and the close
        // follows at 25 ms.
        QTimer::singleShot(pieces * delay + delay, socket, [guard] {
            if (guard) guard->disconnectFromHost();
        });
    };
    if (failures_.value(path) > 0) {
        failures_[path] -= 1;
        reply(503, "Service Unavailable", "busy", 1);
        return;
    }
    const QString relative = path.startsWith(u"/files/") ? path.mid(7) : QString();
    QFile f(dir_.filePath(relative));
    if (relative.isEmpty() || relative.contains(u"..") || !f.open(QIODevice::ReadOnly)) {
        reply(404, "Not Found", "no such file", 1);
        return;
    }
    reply(200, "OK", f.readAll(), pieces);
}
