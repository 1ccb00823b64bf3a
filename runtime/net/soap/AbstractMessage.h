#pragma once
// The message of one request: its unique id, by which a call is cancelled, and its body.
#include "runtime/core/Value.h"

namespace rt {

class AbstractMessage : public Object {
    RT_OBJECT("rt.messaging.messages::AbstractMessage")
public:
    AbstractMessage();
    /// A new upper-case UUID for every message.
    QString messageId;
    /// The request envelope as sent.
    QString body;
};

}  // namespace rt
