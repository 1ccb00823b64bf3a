#pragma once
// A failed load or read: `text` says what went wrong, in the original's words where it has them
// ("Error #2035: URL Not Found. URL: ...").
#include "runtime/events/Event.h"

namespace rt {

class IOErrorEvent : public Event {
    RT_OBJECT("flash.events::IOErrorEvent")
public:
    static inline const QString IO_ERROR = QStringLiteral("ioError");

    explicit IOErrorEvent(QString type, bool bubbles = false, bool cancelable = false, QString text = QString(),
                          int errorID = 0)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(errorID) {}

    QString text;
    int errorID;

    Ref<Event> clone() const override { return make<IOErrorEvent>(type(), bubbles(), cancelable(), text, errorID); }
    QString toString() const override {
        return formatToString(QStringLiteral("IOErrorEvent"), {QStringLiteral("text=\"%1\"").arg(text)});
    }
};

}  // namespace rt
