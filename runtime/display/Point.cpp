/*
 * Computes the lengths, distances and blends of points, and their text form.
 */
#include "runtime/display/Point.h"

#include <cmath>

#include "runtime/core/Value.h"

namespace rt {

double Point::length() const { return std::hypot(x, y); }

void Point::normalize(double thickness) {
    double len = length();
    // The origin has no direction, so it stays where it is instead of dividing by zero. Otherwise
    // (3, 4) with thickness 10 becomes (6, 8).
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

double Point::distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point Point::interpolate(const Point& a, const Point& b, double f) {
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

Point Point::polar(double length, double angle) { return {length * std::cos(angle), length * std::sin(angle)}; }

QString Point::toString() const {
    return QStringLiteral("(x=%1, y=%2)").arg(Value::numberToString(x), Value::numberToString(y));
}

}  // namespace rt
