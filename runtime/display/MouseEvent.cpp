/*
 * Builds, copies and prints pointer events. The constructor passes the type and flow flags to
 * Event and keeps the rest itself, except the stage coordinates, which stay NaN until set on the
 * finished event.
 */
#include "runtime/display/MouseEvent.h"

#include "runtime/display/InteractiveObject.h"

namespace rt {

MouseEvent::MouseEvent(QString type, bool bubbles, bool cancelable, double localX, double localY,
                       InteractiveObject* relatedObject, bool ctrlKey, bool altKey, bool shiftKey, bool buttonDown,
                       int delta)
    : Event(std::move(type), bubbles, cancelable), localX(localX), localY(localY), ctrlKey(ctrlKey),
      altKey(altKey), shiftKey(shiftKey), buttonDown(buttonDown), delta(delta) {
    setRelatedObject(relatedObject);
}

InteractiveObject* MouseEvent::relatedObject() const {
    // The reference is stored as a plain Object, because the header only forward declares
    // InteractiveObject; the cast restores the type and gives null for null.
    return dynamic_cast<InteractiveObject*>(related_.unsafeGet());
}

void MouseEvent::setRelatedObject(InteractiveObject* o) { related_.reset(o); }

Ref<Event> MouseEvent::clone() const {
    auto e = make<MouseEvent>(type(), bubbles(), cancelable(), localX, localY, relatedObject(), ctrlKey, altKey,
                              shiftKey, buttonDown, delta);
    // The constructor takes no stage coordinates, so they are copied separately; without this the
    // clone would carry NaN.
    e->stageX = stageX;
    e->stageY = stageY;
    return e;
}

QString MouseEvent::toString() const {
    return formatToString(QStringLiteral("MouseEvent"),
                          {QStringLiteral("localX=%1").arg(localX), QStringLiteral("localY=%1").arg(localY),
                           QStringLiteral("stageX=%1").arg(stageX), QStringLiteral("stageY=%1").arg(stageY),
                           QStringLiteral("delta=%1").arg(delta)});
}

}  // namespace rt
