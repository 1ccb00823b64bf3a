#pragma once
// Stands for one request that was sent: its result or fault event carries the same token, which
// is how callers tell their replies apart. Like any plain object it takes properties of the
// caller's own.
#include "runtime/net/soap/AbstractMessage.h"

namespace rt {

class AsyncToken : public Object {
    RT_OBJECT("rt.rpc::AsyncToken")
public:
    explicit AsyncToken(Ref<AbstractMessage> message = {});
    bool isDynamic() const override { return true; }

    const Ref<AbstractMessage>& message() const { return message_; }
    /// The decoded result once it arrived; undefined before and after a fault.
    Value result;

private:
    Ref<AbstractMessage> message_;
};

}  // namespace rt
