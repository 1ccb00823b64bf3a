#pragma once
// A read, write or transfer that failed: a file that cannot be opened, no connection, a refused or
// timed-out request, or a reply whose status is not 2xx. `text` names the file or address and the
// cause.
#include "runtime/events/Event.h"

namespace rt {

class IOErrorEvent : public Event {
    RT_OBJECT("rt.events::IOErrorEvent")
public:
    static inline const QString IO_ERROR = QStringLiteral("ioError");
    /// The error number the original runtime gives every failed stream.
    static constexpr int STREAM_ERROR = 2032;

    IOErrorEvent(QString type, bool bubbles = false, bool cancelable = false, QString text = {}, int errorID = 0)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(errorID) {}

    QString text;
    int errorID;

    Ref<Event> clone() const override { return make<IOErrorEvent>(type(), bubbles(), cancelable(), text, errorID); }
    QString toString() const override;
};

}  // namespace rt
