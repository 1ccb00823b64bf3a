#pragma once
// Focus moving into or out of an object (here: the native editor gaining and losing the keyboard).
#include "runtime/events/Event.h"

namespace rt {

class FocusEvent : public Event {
    RT_OBJECT("rt.events::FocusEvent")
public:
    static inline const QString FOCUS_IN = QStringLiteral("focusIn");
    static inline const QString FOCUS_OUT = QStringLiteral("focusOut");

    explicit FocusEvent(QString type, bool bubbles = true, bool cancelable = false, Object* relatedObject = nullptr,
                        bool shiftKey = false, unsigned keyCode = 0)
        : Event(std::move(type), bubbles, cancelable), relatedObject(relatedObject), shiftKey(shiftKey),
          keyCode(keyCode) {}

    /// The object the focus came from or went to, when known.
    Ref<Object> relatedObject;
    bool shiftKey;
    unsigned keyCode;

    Ref<Event> clone() const override {
        return make<FocusEvent>(type(), bubbles(), cancelable(), relatedObject.get(), shiftKey, keyCode);
    }
    QString toString() const override { return formatToString(QStringLiteral("FocusEvent")); }
};

}  // namespace rt
