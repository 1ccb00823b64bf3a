#pragma once
// Whether the screen can show video on a plane of its own under the stage. The stage tells every
// listener once, soon after it registers.
#include "runtime/events/Event.h"

namespace rt {

struct StageVideoAvailability {
    static inline const QString AVAILABLE = QStringLiteral("available");
    static inline const QString UNAVAILABLE = QStringLiteral("unavailable");
};

class StageVideoAvailabilityEvent : public Event {
    RT_OBJECT("rt.events::StageVideoAvailabilityEvent")
public:
    static inline const QString STAGE_VIDEO_AVAILABILITY = QStringLiteral("stageVideoAvailability");

    StageVideoAvailabilityEvent(QString type, bool bubbles = false, bool cancelable = false,
                                QString availability = StageVideoAvailability::UNAVAILABLE)
        : Event(std::move(type), bubbles, cancelable), availability(std::move(availability)) {}

    QString availability;

    Ref<Event> clone() const override {
        return make<StageVideoAvailabilityEvent>(type(), bubbles(), cancelable(), availability);
    }
};

}  // namespace rt
