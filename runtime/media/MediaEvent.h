#pragma once
// A medium became available: picked from the photo library (SELECT) or taken by the camera
// (COMPLETE). `data` hands it over.
#include "runtime/events/Event.h"
#include "runtime/media/MediaPromise.h"

namespace rt {

class MediaEvent : public Event {
    RT_OBJECT("rt.events::MediaEvent")
public:
    static inline const QString COMPLETE = QStringLiteral("complete");
    static inline const QString SELECT = QStringLiteral("select");

    MediaEvent(QString type, bool bubbles = false, bool cancelable = false, Ref<MediaPromise> data = {})
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    Ref<MediaPromise> data;

    Ref<Event> clone() const override { return make<MediaEvent>(type(), bubbles(), cancelable(), data); }
};

}  // namespace rt
