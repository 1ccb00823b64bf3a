#pragma once
// A listening socket whose connections send small writes at once. A reply goes out as headers
// and then a body; held back until the client acknowledges the headers, the body would wait out
// the client's delayed acknowledgement on every request of a kept-alive connection. Every
// connection is watched by a RequestSizeGuard, so oversized bodies are refused unread.
#include <QTcpServer>

namespace office {

class LowDelayTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};

}  // namespace office
