#pragma once
// A point in some coordinate space. A value: copying it is what the original's clone() did.
#include <QString>

namespace rt {

class Point {
public:
    constexpr Point() = default;
    constexpr Point(double x, double y) : x(x), y(y) {}

    double x = 0;
    double y = 0;

    double length() const;
    Point clone() const { return *this; }
    Point add(const Point& o) const { return {x + o.x, y + o.y}; }
    Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
    void offset(double dx, double dy) { x += dx; y += dy; }
    /// Scales the point along the line from the origin so that its length becomes `thickness`.
    void normalize(double thickness);
    bool equals(const Point& o) const { return x == o.x && y == o.y; }
    void setTo(double nx, double ny) { x = nx; y = ny; }

    static double distance(const Point& a, const Point& b);
    /// The point at `f` between the two: 1 gives `a`, 0 gives `b`, as the original does.
    static Point interpolate(const Point& a, const Point& b, double f);
    static Point polar(double length, double angle);

    /// "(x=1, y=2)"
    QString toString() const;

    friend bool operator==(const Point& a, const Point& b) { return a.equals(b); }
};

}  // namespace rt
