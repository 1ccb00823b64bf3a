#pragma once
// A 2-D affine transform (a, b, c, d, tx, ty): a point (x, y) goes to
// (a·x + c·y + tx, b·x + d·y + ty). Methods that combine transforms apply this one first and the
// other one after it, as the original's concat, rotate, scale and translate do.
#include <QString>

#include "runtime/display/Point.h"

class QTransform;

namespace rt {

class Matrix {
public:
    constexpr Matrix() = default;
    constexpr Matrix(double a, double b, double c, double d, double tx, double ty)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix clone() const { return *this; }
    void identity() { *this = Matrix(); }
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty);
    void copyFrom(const Matrix& m) { *this = m; }
    /// The inverse; a matrix that has none becomes all zeros with the translation negated.
    void invert();
    /// This transform followed by `m`.
    void concat(const Matrix& m);
    void scale(double sx, double sy);
    /// Rotation by `angle` radians, clockwise on screen.
    void rotate(double angle);
    void translate(double dx, double dy);
    /// Scale, then rotation, then translation.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    /// The box that gradient fills are drawn in: the gradient's unit square (−819.2 .. 819.2)
    /// mapped onto (tx, ty, width, height), rotated about its centre.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

    Point transformPoint(const Point& p) const;
    /// The point through a, b, c, d only (no translation).
    Point deltaTransformPoint(const Point& p) const;
    bool isIdentity() const;
    bool equals(const Matrix& m) const;

    /// "(a=1, b=0, c=0, d=1, tx=0, ty=0)"
    QString toString() const;

    QTransform toQTransform() const;
    static Matrix fromQTransform(const QTransform& t);

    friend bool operator==(const Matrix& x, const Matrix& y) { return x.equals(y); }
};

}  // namespace rt
