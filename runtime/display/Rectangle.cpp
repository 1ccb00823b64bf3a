/*
 * Tests and combines rectangles by comparing their edges. Empty rectangles are handled before any
 * edge is compared when combining, and intersects() rests on intersection().
 */
#include "runtime/display/Rectangle.h"

#include <algorithm>

#include "runtime/core/Value.h"

namespace rt {

bool Rectangle::contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
}

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty rectangle is contained nowhere, even when its corner lies inside.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    if (isEmpty() || r.isEmpty()) return {};
    double l = std::max(x, r.x), t = std::max(y, r.y);
    double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    // Edges that merely meet end here: x 0 to 10 against x 10 to 15 gives l = rr = 10.
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    // An empty rectangle adds nothing; its position must not stretch the result.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x), t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

// Negative amounts shrink, and the size may pass zero: width 10 with dx -6 becomes -2, which
// isEmpty() counts as empty.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

bool Rectangle::equals(const Rectangle& r) const {
    return x == r.x && y == r.y && width == r.width && height == r.height;
}

QString Rectangle::toString() const {
    return QStringLiteral("(x=%1, y=%2, w=%3, h=%4)")
        .arg(Value::numberToString(x), Value::numberToString(y), Value::numberToString(width),
             Value::numberToString(height));
}

}  // namespace rt
