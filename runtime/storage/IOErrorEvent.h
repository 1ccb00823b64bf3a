#pragma once
// A failed read or write of a file or a download: `text` says what went wrong.
#include "runtime/events/Event.h"

namespace rt {

class IOErrorEvent : public Event {
    RT_OBJECT("rt.events::IOErrorEvent")
public:
    static inline const QString IO_ERROR = QStringLiteral("ioError");

    IOErrorEvent(QString type, bool bubbles = false, bool cancelable = false, QString text = QString(), int errorID = 0)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(errorID) {}

    QString text;
    int errorID = 0;

    Ref<Event> clone() const override { return make<IOErrorEvent>(type(), bubbles(), cancelable(), text, errorID); }
    QString toString() const override {
        return formatToString(shortClassName(), {QStringLiteral("text=\"%1\"").arg(text), QStringLiteral("errorID=%1").arg(errorID)});
    }
};

}  // namespace rt
