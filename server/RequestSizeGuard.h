#pragma once
// Watches the requests arriving on one connection and refuses, from its headers alone, a
// request whose body is larger than any operation needs: it answers HTTP 413 and closes the
// connection before the body is read, so a huge body never reaches memory or the parser. A body
// of unknown length (chunked) is refused with 411, and headers that never end with 431.
//
// It sees every byte once, on the connection's readyRead, before the HTTP server reads it:
// connect it before handing the socket on.
#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace office {

class RequestSizeGuard : public QObject {
public:
    /// The largest attachment a client may send, and the largest request body: the attachment
    /// in base64 (4 bytes for every 3) with room for the envelope around it.
    static constexpr qint64 kMaxAttachmentBytes = 10LL * 1024 * 1024;
    static constexpr qint64 kMaxBodyBytes = kMaxAttachmentBytes / 3 * 4 + 2LL * 1024 * 1024;
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;

    explicit RequestSizeGuard(QTcpSocket* socket);

private:
    void onReadyRead();
    /// Reads the request line and headers just completed; false when the request is refused.
    bool checkHeaders(const QByteArray& headers);
    void refuse(int status, const char* reason);

    QTcpSocket* socket_;
    QByteArray headers_;       // of the request being read, until they are complete
    qint64 bodyLeft_ = 0;      // bytes of the current body still to come
    bool refused_ = false;
};

}  // namespace office
