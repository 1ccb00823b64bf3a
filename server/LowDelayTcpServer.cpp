/*
 * Wraps each accepted descriptor in a socket, turns on low delay and attaches the size guard
 * before queueing it as a pending connection.
 */
#include "LowDelayTcpServer.h"

#include <QTcpSocket>

#include "RequestSizeGuard.h"

namespace office {

void LowDelayTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    new RequestSizeGuard(socket);
    addPendingConnection(socket);
}

}  // namespace office
