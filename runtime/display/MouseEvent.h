#pragma once
// Pointer events of the display list. The stage sends them to the object under the pointer,
// from where they pass through capture and bubble along the display parents. Code may also make
// and dispatch them itself, without coordinates (the coordinates are then NaN).
#include <cmath>

#include "runtime/events/Event.h"

namespace rt {

class InteractiveObject;

class MouseEvent : public Event {
    RT_OBJECT("rt.events::MouseEvent")
public:
    static inline const QString CLICK = QStringLiteral("click");
    static inline const QString DOUBLE_CLICK = QStringLiteral("doubleClick");
    static inline const QString MOUSE_DOWN = QStringLiteral("mouseDown");
    static inline const QString MOUSE_MOVE = QStringLiteral("mouseMove");
    static inline const QString MOUSE_OUT = QStringLiteral("mouseOut");
    static inline const QString MOUSE_OVER = QStringLiteral("mouseOver");
    static inline const QString MOUSE_UP = QStringLiteral("mouseUp");
    static inline const QString MOUSE_WHEEL = QStringLiteral("mouseWheel");
    static inline const QString ROLL_OUT = QStringLiteral("rollOut");
    static inline const QString ROLL_OVER = QStringLiteral("rollOver");
    static inline const QString RELEASE_OUTSIDE = QStringLiteral("releaseOutside");

    explicit MouseEvent(QString type, bool bubbles = true, bool cancelable = false, double localX = NAN,
                        double localY = NAN, InteractiveObject* relatedObject = nullptr, bool ctrlKey = false,
                        bool altKey = false, bool shiftKey = false, bool buttonDown = false, int delta = 0);

    /// The pointer in the target's own coordinates.
    double localX;
    double localY;
    /// The pointer in stage coordinates.
    double stageX = NAN;
    double stageY = NAN;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool buttonDown;
    /// Wheel steps: positive away from the user; 0 is possible.
    int delta;

    /// For over and out events: the object the pointer came from or went to.
    InteractiveObject* relatedObject() const;
    void setRelatedObject(InteractiveObject* o);

    /// Asks for a redraw right after this event; the stage draws every changed frame anyway.
    void updateAfterEvent() {}

    Ref<Event> clone() const override;
    QString toString() const override;

private:
    WeakRef<Object> related_;
};

}  // namespace rt
