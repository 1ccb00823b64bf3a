/*
 * Records a finger's position on every move, while the optional marker follows only when the
 * current frame still permits it.
 */
#include "Tolvar/myMultiTouch/TouchData.h"

#include "runtime/display/MovieClip.h"

TouchData::TouchData(int ID, double x, double y, rt::MovieClip* debugTarget)
    : ID(ID), x(x), y(y), debugTarget(debugTarget) {
    if (debugTarget) {
        debugTarget->setX(x);
        debugTarget->setY(y);
    }
}

void TouchData::moveTo(double nx, double ny) {
    x = nx;
    y = ny;
    if (debugTarget && updatePermition) {
        debugTarget->setX(x);
        debugTarget->setY(y);
    }
    updatePermition = false;
}

void TouchData::release() {
    // A marker without a parent is already off the display.
    if (debugTarget && debugTarget->parent()) debugTarget->parent()->removeChild(debugTarget.get());
}
