#pragma once
// A one-route HTTP server on 127.0.0.1 standing in for the application store's lookup service:
// every request gets the same status and body, and the request lines are kept for the test.
#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class StoreServer {
public:
    StoreServer() : server_(std::make_unique<QTcpServer>()) {
        server_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server_.get(), &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    /// "http://127.0.0.1:PORT"
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort()); }
    void answer(int status, const QByteArray& body) {
        status_ = status;
        body_ = body;
    }
    /// The request lines seen so far ("GET /lookup?bundleId=... HTTP/1.1").
    QStringList requests;

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        requests << QString::fromUtf8(buffer.left(buffer.indexOf("\r\n")));
        buffer.clear();
        socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    int status_ = 200;
    QByteArray body_;
};
