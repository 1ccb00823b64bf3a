#pragma once
// Progress of a read or a transfer: bytes so far and the announced total (0 when not known).
#include "runtime/events/Event.h"

namespace rt {

class ProgressEvent : public Event {
    RT_OBJECT("rt.events::ProgressEvent")
public:
    static inline const QString PROGRESS = QStringLiteral("progress");

    ProgressEvent(QString type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                  double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded;
    double bytesTotal;

    Ref<Event> clone() const override {
        return make<ProgressEvent>(type(), bubbles(), cancelable(), bytesLoaded, bytesTotal);
    }
    QString toString() const override;
};

}  // namespace rt
