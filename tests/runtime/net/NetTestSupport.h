#pragma once
// Network tests run on the Qt event loop with real sockets on 127.0.0.1: completions are pumped
// with a bounded wait, and a scripted HTTP server answers each path the way a test needs, well
// or badly.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>

class QTcpServer;
class QTcpSocket;

// Lets test messages print Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace nettest {

inline std::string str(const QString& s) { return s.toStdString(); }

/// Runs the Qt event loop until `done` answers true or `timeoutMs` of real time pass; answers
/// whether it became true.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
/// Runs the Qt event loop for `ms` of real time.
void pumpFor(int ms);

struct FakeRequest {
    QByteArray method;
    QByteArray path;   // with its query
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct FakeReply {
    enum class Mode {
        Normal,     // status, headers with Content-Length, body
        NoLength,   // no Content-Length: the body ends when the connection closes
        Close,      // the connection is closed without a reply
        Hang,       // the request is never answered
    };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    Mode mode = Mode::Normal;
    /// The body is sent in this many pieces, `pieceDelayMs` apart.
    int pieces = 1;
    int pieceDelayMs = 0;
};

class FakeHttpServer {
public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;
    FakeHttpServer();
    ~FakeHttpServer();

    /// "http://127.0.0.1:PORT" + path
    QString url(const QString& path) const;
    /// Answers requests of `path` (without query).
    void on(const QByteArray& path, FakeReply reply);
    void on(const QByteArray& path, Handler handler);
    const QList<FakeRequest>& requests() const { return requests_; }
    int count(const QByteArray& path) const;
    /// Connections of clients still open.
    int openConnections() const { return open_; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const FakeReply& reply);

    QHash<QByteArray, Handler> routes_;
    QList<FakeRequest> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    int open_ = 0;
    // Last, so that it and its sockets go first: their signals reach the members above.
    std::unique_ptr<QTcpServer> server_;
};

}  // namespace nettest
