/*
 * Holds one input mode for the whole program, gesture until changed, and answers the capability
 * questions from the device profile current at each call.
 */
#include "runtime/display/Multitouch.h"

#include "runtime/system/DeviceProfile.h"

namespace rt {

namespace {
QString& mode() {
    static QString m = MultitouchInputMode::GESTURE;
    return m;
}
}  // namespace

QString Multitouch::inputMode() { return mode(); }

// A string other than the three modes is ignored and the previous mode stays.
void Multitouch::setInputMode(const QString& m) {
    if (m == MultitouchInputMode::NONE || m == MultitouchInputMode::GESTURE || m == MultitouchInputMode::TOUCH_POINT)
        mode() = m;
}

bool Multitouch::supportsTouchEvents() { return DeviceProfile::current().touch; }

bool Multitouch::supportsGestureEvents() { return DeviceProfile::current().gestures; }

int Multitouch::maxTouchPoints() { return DeviceProfile::current().touch ? 5 : 0; }

}  // namespace rt
