#pragma once
// The web view is about to go, or went, to another address. LOCATION_CHANGING comes before a
// page's own link is followed and may be cancelled with preventDefault(); LOCATION_CHANGE comes
// once the view shows the new address.
#include "runtime/events/Event.h"

namespace rt {

class LocationChangeEvent : public Event {
    RT_OBJECT("rt.events::LocationChangeEvent")
public:
    static inline const QString LOCATION_CHANGE = QStringLiteral("locationChange");
    static inline const QString LOCATION_CHANGING = QStringLiteral("locationChanging");

    LocationChangeEvent(QString type, bool bubbles = false, bool cancelable = false, QString location = {})
        : Event(std::move(type), bubbles, cancelable), location(std::move(location)) {}

    QString location;

    Ref<Event> clone() const override { return make<LocationChangeEvent>(type(), bubbles(), cancelable(), location); }
};

}  // namespace rt
