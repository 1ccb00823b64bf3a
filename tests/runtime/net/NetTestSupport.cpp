/*
 * Runs a small HTTP server on the local machine that gives tests scripted replies, and pumps the
 * event loop for them. Bytes from each socket gather in a buffer of its own until a whole request
 * is there; the request is then noted, matched to a route and answered. All of this is driven by
 * socket signals, so a test must pump the loop to get a reply.
 */
#include "NetTestSupport.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace nettest {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) { return testenv::pumpUntil(done, timeoutMs); }

void pumpFor(int ms) { testenv::pumpFor(ms); }

FakeHttpServer::FakeHttpServer() : server_(std::make_unique<QTcpServer>()) {
    // Port 0 lets the system pick a free port, which url() reads back.
    server_->listen(QHostAddress::LocalHost, 0);
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { accept(); });
}

FakeHttpServer::~FakeHttpServer() = default;

QString FakeHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path);
}

void FakeHttpServer::on(const QByteArray& path, FakeReply reply) {
    routes_.insert(path, [reply](const FakeRequest&) { return reply; });
}

void FakeHttpServer::on(const QByteArray& path, Handler handler) { routes_.insert(path, std::move(handler)); }

int FakeHttpServer::count(const QByteArray& path) const {
    int n = 0;
    for (const FakeRequest& r : requests_)
        if (r.path.split('?').first() == path) ++n;
    return n;
}

void FakeHttpServer::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        ++open_;
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { readFrom(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            --open_;
            buffers_.remove(s);
            // Deleted later because the socket is still sending this very signal.
            s->deleteLater();
        });
    }
}

void FakeHttpServer::readFrom(QTcpSocket* socket) {
    QByteArray& buf = buffers_[socket];
    buf += socket->readAll();
    for (;;) {
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        FakeRequest req;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = req.headers.value("content-length").toLongLong();
        // The body is not all here yet; the buffer is kept and parsed afresh on the next read.
        // With the blank line at 50 and a length of 10, 64 bytes are needed.
        if (buf.size() < end + 4 + length) return;
        req.body = buf.mid(end + 4, length);
        buf.remove(0, end + 4 + length);
        // Noted before the route lookup, so requests that get a 404 are counted too.
        requests_.append(req);
        auto route = routes_.constFind(req.path.split('?').first());
        FakeReply reply;
        if (route == routes_.cend()) {
            reply.status = 404;
            reply.body = "no such path";
        } else {
            reply = (*route)(req);
        }
        answer(socket, reply);
        // Closing may already have removed the buffer that buf refers to, so it must not be
        // touched again.
        if (reply.mode != FakeReply::Mode::Normal) return;
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const FakeReply& reply) {
    if (reply.mode == FakeReply::Mode::Hang) return;
    if (reply.mode == FakeReply::Mode::Close) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\nContent-Type: " + reply.contentType + "\r\n";
    // Without a length, the client knows the body has ended when the connection closes.
    if (reply.mode == FakeReply::Mode::Normal) head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    else head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    const int pieces = std::max(1, reply.pieces);
    // Rounded up so that no bytes are left over: 10 bytes in 3 pieces go as 4, 4 and 2.
    const qsizetype size = (reply.body.size() + pieces - 1) / pieces;
    const bool closeAtEnd = reply.mode == FakeReply::Mode::NoLength;
    // Turns null if the socket is deleted before a delayed piece is due.
    QPointer<QTcpSocket> guard(socket);
    for (int i = 0; i < pieces; ++i) {
        const QByteArray piece = reply.body.mid(i * size, size);
        const bool last = i == pieces - 1;
        auto send = [guard, piece, last, closeAtEnd] {
            if (!guard) return;
            guard->write(piece);
            guard->flush();
            if (last && closeAtEnd) guard->disconnectFromHost();
        };
        if (reply.pieceDelayMs == 0) send();
        else QTimer::singleShot(i * reply.pieceDelayMs, socket, send);
    }
}

}  // namespace nettest
