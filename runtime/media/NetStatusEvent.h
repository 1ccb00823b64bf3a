#pragma once
// A connection or stream reports a change: `info` is an object with `code` (for example
// "NetStream.Play.Start") and `level` ("status" or "error").
#include "runtime/events/Event.h"

namespace rt {

class NetStatusEvent : public Event {
    RT_OBJECT("rt.events::NetStatusEvent")
public:
    static inline const QString NET_STATUS = QStringLiteral("netStatus");

    NetStatusEvent(QString type, bool bubbles = false, bool cancelable = false, Ref<Object> info = {})
        : Event(std::move(type), bubbles, cancelable), info(std::move(info)) {}

    Ref<Object> info;

    /// The info's code, "" when there is none.
    QString code() const;
    QString level() const;

    /// A new event of `code` and `level`, with the info object the original builds.
    static Ref<NetStatusEvent> of(const QString& code, const QString& level = QStringLiteral("status"));

    Ref<Event> clone() const override { return make<NetStatusEvent>(type(), bubbles(), cancelable(), info); }
    QString toString() const override;
};

}  // namespace rt
