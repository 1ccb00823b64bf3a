#pragma once
// The status line of an HTTP reply, sent before its completion or its error.
#include <QList>
#include <QPair>

#include "runtime/events/Event.h"

namespace rt {

class HTTPStatusEvent : public Event {
    RT_OBJECT("rt.events::HTTPStatusEvent")
public:
    static inline const QString HTTP_STATUS = QStringLiteral("httpStatus");

    HTTPStatusEvent(QString type, bool bubbles = false, bool cancelable = false, int status = 0)
        : Event(std::move(type), bubbles, cancelable), status(status) {}

    int status;
    QString responseURL;
    QList<QPair<QString, QString>> responseHeaders;

    Ref<Event> clone() const override;
    QString toString() const override;
};

}  // namespace rt
