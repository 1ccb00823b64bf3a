#pragma once
// What the device offers for touch input, from the device profile, and how the stage reports
// it: with inputMode TOUCH_POINT the stage sends touch events for every finger (the primary one
// also produces mouse events); otherwise only mouse events, for the primary finger.
#include <QString>

namespace rt {

struct MultitouchInputMode {
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString GESTURE = QStringLiteral("gesture");
    static inline const QString TOUCH_POINT = QStringLiteral("touchPoint");
};

class Multitouch {
public:
    static QString inputMode();
    static void setInputMode(const QString& mode);
    static bool supportsTouchEvents();
    static bool supportsGestureEvents();
    static int maxTouchPoints();
};

}  // namespace rt
