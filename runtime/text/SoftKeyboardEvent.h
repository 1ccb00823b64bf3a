#pragma once
// The on-screen keyboard opening or closing for a native editor. On the desktop it opens when an
// editor takes the focus and closes when the editor loses it or Escape (the device's back key)
// dismisses it.
#include "runtime/events/Event.h"

namespace rt {

struct SoftKeyboardTrigger {
    static inline const QString USER_TRIGGERED = QStringLiteral("userTriggered");
    static inline const QString CONTENT_TRIGGERED = QStringLiteral("contentTriggered");
};

class SoftKeyboardEvent : public Event {
    RT_OBJECT("rt.events::SoftKeyboardEvent")
public:
    static inline const QString SOFT_KEYBOARD_ACTIVATE = QStringLiteral("softKeyboardActivate");
    static inline const QString SOFT_KEYBOARD_ACTIVATING = QStringLiteral("softKeyboardActivating");
    static inline const QString SOFT_KEYBOARD_DEACTIVATE = QStringLiteral("softKeyboardDeactivate");

    SoftKeyboardEvent(QString type, bool bubbles, bool cancelable, Object* relatedObject, QString triggerType)
        : Event(std::move(type), bubbles, cancelable), relatedObject(relatedObject),
          triggerType(std::move(triggerType)) {}

    Ref<Object> relatedObject;
    QString triggerType;

    Ref<Event> clone() const override {
        return make<SoftKeyboardEvent>(type(), bubbles(), cancelable(), relatedObject.get(), triggerType);
    }
    QString toString() const override {
        return formatToString(QStringLiteral("SoftKeyboardEvent"), {QStringLiteral("triggerType=") + triggerType});
    }
};

}  // namespace rt
