#pragma once
// A small HTTP server on 127.0.0.1 for the download tests: it serves the files of a folder under
// "/files/", the way the office server hands out pictures and attachments, sends each body in a
// few pieces so that progress shows, and can be taken off the network or made to fail requests.
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QTcpServer;
class QTcpSocket;

class FileServer {
public:
    FileServer();
    ~FileServer();

    /// "http://127.0.0.1:PORT" + path.
    QString url(const QString& path) const;
    /// Puts a file under "/files/" + relative.
    void put(const QString& relative, const QByteArray& content);
    /// Stops accepting connections: requests fail at once, as without a network.
    void goOffline();
    /// Listens again on the same port.
    void goOnline();
    /// The next `count` requests of the path are answered with a server error.
    void failNext(const QString& path, int count);
    /// Bodies go out in this many pieces, this far apart.
    int pieces = 4;
    int pieceDelayMs = 5;
    /// Whether replies say how long their body is.
    bool announceLength = true;
    /// Requests seen per path.
    int count(const QString& path) const { return counts_.value(path); }
    QString folder() const { return dir_.path(); }

private:
    void accept();
    void readFrom(QTcpSocket* socket);

    QTemporaryDir dir_;
    quint16 port_ = 0;
    QHash<QString, int> counts_;
    QHash<QString, int> failures_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    std::unique_ptr<QTcpServer> server_;
};
