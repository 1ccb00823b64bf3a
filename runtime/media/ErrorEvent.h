#pragma once
// Something went wrong that has no better event of its own: a web page that cannot be shown, a
// camera that cannot be opened, a picture that cannot be saved. `text` says what and why.
#include "runtime/events/Event.h"

namespace rt {

class ErrorEvent : public Event {
    RT_OBJECT("rt.events::ErrorEvent")
public:
    static inline const QString ERROR = QStringLiteral("error");

    ErrorEvent(QString type, bool bubbles = false, bool cancelable = false, QString text = {}, int errorID = 0)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(errorID) {}

    QString text;
    int errorID;

    Ref<Event> clone() const override { return make<ErrorEvent>(type(), bubbles(), cancelable(), text, errorID); }
    QString toString() const override {
        return formatToString(QStringLiteral("ErrorEvent"),
                              {QStringLiteral("text=\"%1\"").arg(text), QStringLiteral("errorID=%1").arg(errorID)});
    }
};

}  // namespace rt
