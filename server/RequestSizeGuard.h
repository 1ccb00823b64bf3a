#pragma once
// Watches the requests arriving on one connection and refuses, from its headers alone, a
// request whose body is larger than any operation needs: it answers HTTP 413 with a short reason,
// so a huge body never reaches memory or the parser. A body of unknown length (chunked) is
// refused with 411, and headers that never end with 431.
//
// A client sends its whole body before it reads the answer, so a refused connection is not
// closed at once: that would reset it under a client still sending, which then never sees why.
// What the client goes on sending of the refused request is read and dropped, never held, until
// the length it announced is in, it stops sending for a while, or a time limit passes; then the
// connection closes. The HTTP server never sees a refused request.
//
// It sees every byte once, on the connection's readyRead, before the HTTP server reads it:
// connect it before handing the socket on.
#include <QByteArray>
#include <QObject>

class QTcpSocket;
class QTimer;

namespace office {

class RequestSizeGuard : public QObject {
public:
    /// The largest attachment a client may send, and the largest request body: the attachment
    /// in base64 (4 bytes for every 3) with room for the envelope around it.
    static constexpr qint64 kMaxAttachmentBytes = 10LL * 1024 * 1024;
    static constexpr qint64 kMaxBodyBytes = kMaxAttachmentBytes / 3 * 4 + 2LL * 1024 * 1024;
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;
    /// After a refusal the connection closes once the client has sent nothing for this long,
    /// and at the latest this long after the refusal, whatever is still to come.
    static constexpr int kQuietMs = 5000;
    static constexpr int kLingerMs = 60000;

    explicit RequestSizeGuard(QTcpSocket* socket);

private:
    void onReadyRead();
    /// Reads the request line and headers just completed; false when the request is refused.
    bool checkHeaders(const QByteArray& headers);
    /// Answers with the status and stops the HTTP server from reading the connection.
    void refuse(int status, const char* reason);
    /// Starts dropping what comes of the refused request: `announcedLeft` bytes of its body are
    /// still to come (-1 when the length is unknown).
    void startDraining(qint64 announcedLeft);
    void drain();
    void finish();

    QTcpSocket* socket_;
    QByteArray headers_;       // of the request being read, until they are complete
    qint64 bodyLeft_ = 0;      // bytes of the current body still to come
    qint64 announced_ = -1;    // the Content-Length of the request whose headers were read last
    bool refused_ = false;
    qint64 drainLeft_ = -1;    // after a refusal: body bytes still announced, -1 when unknown
    QTimer* quiet_ = nullptr;
};

}  // namespace office
