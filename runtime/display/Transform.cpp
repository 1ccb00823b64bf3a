/*
 * Passes reads and writes of an object's matrix and colour through to the object itself, which
 * keeps the values; a Transform stores only a reference to its owner.
 */
#include "runtime/display/Transform.h"

#include <cmath>

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

Transform::Transform(DisplayObject* owner) : owner_(owner) {}

Matrix Transform::matrix() const { return owner_->localMatrix(); }

void Transform::setMatrix(const Matrix& m) {
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    // A negative determinant means a mirrored matrix, and the flip is put on y: a = -1, d = 1
    // becomes scale (1, -1) turned by 180 degrees.
    if (m.a * m.d - m.b * m.c < 0) sy = -sy;
    double degrees = sx != 0 ? std::atan2(m.b, m.a) * 180 / M_PI : std::atan2(-m.c, m.d) * 180 / M_PI;
    owner_->setX(m.tx);
    owner_->setY(m.ty);
    owner_->setScaleX(sx);
    owner_->setScaleY(sy);
    owner_->setRotation(degrees);
}

ColorTransform Transform::colorTransform() const { return owner_->colorTransform(); }

void Transform::setColorTransform(const ColorTransform& ct) { owner_->setColorTransform(ct); }

Matrix Transform::concatenatedMatrix() const { return owner_->concatenatedMatrix(); }

ColorTransform Transform::concatenatedColorTransform() const { return owner_->concatenatedColorTransform(); }

Rectangle Transform::pixelBounds() const {
    const DisplayObject* top = owner_.get();
    while (top->parent()) top = top->parent();
    Rectangle r = owner_->getBounds(top);
    // Rounds outward: 10.4 to 20.2 becomes 10 to 21, a width of 11.
    double l = std::floor(r.x), t = std::floor(r.y);
    return {l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t};
}

}  // namespace rt
