#pragma once
// The link a stream plays over. The desktop plays local files and web addresses directly, so the
// only connection is to nothing: connect(null), which succeeds.
#include "runtime/events/EventDispatcher.h"

namespace rt {

class NetConnection : public EventDispatcher {
    RT_OBJECT("rt.net::NetConnection")
public:
    /// null connects for local and progressive streams and sends NET_STATUS
    /// "NetConnection.Connect.Success"; a server address fails with "NetConnection.Connect.Failed"
    /// (there is no streaming server on the desktop). Both arrive after this call returns.
    void connect(const Value& command);
    bool connected() const { return connected_; }
    /// Null after connect(null).
    Value uri() const { return connected_ ? Value(nullptr) : Value(); }
    void close();

private:
    void report(const QString& code, const QString& level);
    bool connected_ = false;
};

}  // namespace rt
