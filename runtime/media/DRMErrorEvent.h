#pragma once
// A protected stream that could not be played. The desktop plays no protected content and never
// sends it; the type exists so that code listening for it builds and runs unchanged.
#include "runtime/media/ErrorEvent.h"

namespace rt {

class DRMErrorEvent : public ErrorEvent {
    RT_OBJECT("rt.events::DRMErrorEvent")
public:
    static inline const QString DRM_ERROR = QStringLiteral("drmError");

    using ErrorEvent::ErrorEvent;

    Ref<Event> clone() const override { return make<DRMErrorEvent>(type(), bubbles(), cancelable(), text, errorID); }
};

}  // namespace rt
