/*
 * Does the affine arithmetic on six doubles, treating points as row vectors, so concat multiplies
 * by the other matrix on the right. scale and rotate build a matrix and go through concat, while
 * translate adds to the offset directly, with the same result. createBox and createGradientBox
 * discard the previous values.
 */
#include "runtime/display/Matrix.h"

#include <QTransform>
#include <cmath>

#include "runtime/core/Value.h"

namespace rt {

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
}

void Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return;
    }
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    // The new offset is the old one sent through the inverted linear part and negated. With a = d
    // = 2 and tx = 10, na is 0.5 and ntx is -5: x = 3 goes to 16, and back to 8 - 5 = 3.
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::concat(const Matrix& m) {
    // All six arguments are computed before setTo writes any field, so m may be this same matrix.
    setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
          tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
}

void Matrix::scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }

void Matrix::rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double ntx, double nty) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, ntx, nty);
}

void Matrix::createGradientBox(double width, double height, double rotation, double ntx, double nty) {
    // The offset is the centre of the box. With width 200, ntx 10 and no rotation, the centre is
    // 110 and ±819.2 scales to ±100, giving 10 to 210.
    createBox(width / 1638.4, height / 1638.4, rotation, ntx + width / 2, nty + height / 2);
}

Point Matrix::transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Point Matrix::deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

bool Matrix::isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

bool Matrix::equals(const Matrix& m) const {
    return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
}

QString Matrix::toString() const {
    auto n = [](double v) { return Value::numberToString(v); };
    return QStringLiteral("(a=%1, b=%2, c=%3, d=%4, tx=%5, ty=%6)").arg(n(a), n(b), n(c), n(d), n(tx), n(ty));
}

QTransform Matrix::toQTransform() const { return QTransform(a, b, c, d, tx, ty); }

Matrix Matrix::fromQTransform(const QTransform& t) { return Matrix(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()); }

}  // namespace rt
