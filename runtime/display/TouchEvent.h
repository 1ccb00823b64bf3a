#pragma once
// Touch point events: one per finger, told apart by touchPointID. They go to the object under the
// finger and bubble like mouse events. The stage sends them only while Multitouch.inputMode is
// TOUCH_POINT; the primary touch point also produces the mouse events.
#include <cmath>

#include "runtime/events/Event.h"

namespace rt {

class TouchEvent : public Event {
    RT_OBJECT("rt.events::TouchEvent")
public:
    static inline const QString TOUCH_BEGIN = QStringLiteral("touchBegin");
    static inline const QString TOUCH_MOVE = QStringLiteral("touchMove");
    static inline const QString TOUCH_END = QStringLiteral("touchEnd");
    static inline const QString TOUCH_TAP = QStringLiteral("touchTap");
    static inline const QString TOUCH_OVER = QStringLiteral("touchOver");
    static inline const QString TOUCH_OUT = QStringLiteral("touchOut");

    explicit TouchEvent(QString type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = NAN, double localY = NAN)
        : Event(std::move(type), bubbles, cancelable), touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint), localX(localX), localY(localY) {}

    int touchPointID;
    bool isPrimaryTouchPoint;
    double localX;
    double localY;
    double stageX = NAN;
    double stageY = NAN;
    double sizeX = 1;
    double sizeY = 1;
    double pressure = 1;

    Ref<Event> clone() const override {
        auto e = make<TouchEvent>(type(), bubbles(), cancelable(), touchPointID, isPrimaryTouchPoint, localX, localY);
        e->stageX = stageX;
        e->stageY = stageY;
        e->sizeX = sizeX;
        e->sizeY = sizeY;
        e->pressure = pressure;
        return e;
    }
    QString toString() const override {
        return formatToString(QStringLiteral("TouchEvent"),
                              {QStringLiteral("touchPointID=%1").arg(touchPointID),
                               QStringLiteral("stageX=%1").arg(stageX), QStringLiteral("stageY=%1").arg(stageY)});
    }
};

}  // namespace rt
