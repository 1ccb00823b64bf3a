#pragma once
// An axis-aligned rectangle: top-left corner and size. A value, so every read hands out a copy.
#include <QString>

#include "runtime/display/Point.h"

namespace rt {

class Rectangle {
public:
    constexpr Rectangle() = default;
    constexpr Rectangle(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point size() const { return {width, height}; }

    Rectangle clone() const { return *this; }
    /// No area: a width or height of zero or less.
    bool isEmpty() const { return !(width > 0 && height > 0); }
    void setEmpty() { x = y = width = height = 0; }
    void setTo(double nx, double ny, double w, double h) { x = nx; y = ny; width = w; height = h; }

    /// Left and top edges inside, right and bottom edges outside.
    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    /// Rectangles that only touch along an edge do not intersect.
    bool intersects(const Rectangle& r) const;
    Rectangle intersection(const Rectangle& r) const;
    Rectangle unionWith(const Rectangle& r) const;

    void offset(double dx, double dy) { x += dx; y += dy; }
    void offsetPoint(const Point& p) { offset(p.x, p.y); }
    void inflate(double dx, double dy);
    bool equals(const Rectangle& r) const;

    /// "(x=0, y=0, w=100, h=50)"
    QString toString() const;

    friend bool operator==(const Rectangle& a, const Rectangle& b) { return a.equals(b); }
};

}  // namespace rt
