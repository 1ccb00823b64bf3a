/*
 * Keeps a connected flag and announces each change of it by a status event. The flag changes at
 * once while the event waits for the event loop, so a caller can read connected right after
 * connect and still add its listener then.
 */
#include "runtime/media/NetConnection.h"

#include <QCoreApplication>
#include <QTimer>

#include "runtime/media/NetStatusEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

void NetConnection::connect(const Value& command) {
    if (command.isNull() || command.isUndefined()) {
        connected_ = true;
        report(QStringLiteral("NetConnection.Connect.Success"), QStringLiteral("status"));
        return;
    }
    trace(QStringLiteral("no streaming server can be reached from this device:"), command);
    connected_ = false;
    report(QStringLiteral("NetConnection.Connect.Failed"), QStringLiteral("error"));
}

void NetConnection::close() {
    // A connection that is not open closes silently, so a second close sends no second event.
    if (!connected_) return;
    connected_ = false;
    report(QStringLiteral("NetConnection.Connect.Closed"), QStringLiteral("status"));
}

void NetConnection::report(const QString& code, const QString& level) {
    // The weak reference keeps a waiting report from prolonging the connection's life; if it is
    // gone by then, nothing is sent.
    QTimer::singleShot(0, QCoreApplication::instance(), [weak = WeakRef<NetConnection>(this), code, level] {
        if (Ref<NetConnection> c = weak.lock()) c->dispatchEvent(NetStatusEvent::of(code, level));
    });
}

RT_REGISTER_CLASS(NetConnection, "rt.net::NetConnection", "rt.events::EventDispatcher")

}  // namespace rt
