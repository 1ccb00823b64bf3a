// Points, rectangles, matrices and colour transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Rectangle.h"

using rt::ColorTransform;
using rt::Matrix;
using rt::Point;
using rt::Rectangle;

namespace {
// Allows 1e-9 for rounding in inverses and rotations, and prints the whole point on failure.
void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9) << p.toString().toStdString();
    EXPECT_NEAR(p.y, y, 1e-9) << p.toString().toStdString();
}
}  // namespace

TEST(Geometry, AnInverseThenConcatCarriesOneTriangleOntoAnother) {
    // The fill of a distorted tile: source triangle S0..S2 of a w × h picture onto T0..T2.
    const double w = 40, h = 20;
    const Point s0(10, 5), s1(10, 15), s2(30, 5);
    const Point t0(100, 100), t1(90, 140), t2(170, 110);
    // Maps the picture's corners onto the source triangle: (0, 0) to s0, (w, 0) to s1 and (0, h)
    // to s2. For (40, 0) that is x = 10 and y = 10 / 40 × 40 + 5 = 15. The two zeros hold because
    // s1 is straight below s0 and s2 straight to its right.
    Matrix m(0, (s1.y - s0.y) / w, (s2.x - s0.x) / h, 0, s0.x, s0.y);
    const Matrix to((t1.x - t0.x) / w, (t1.y - t0.y) / w, (t2.x - t0.x) / h, (t2.y - t0.y) / h, t0.x, t0.y);
    // The inverse takes the source triangle back to the corners, and concat then applies the
    // second matrix, which sends those corners to the target. s1 goes to (40, 0) and on to (90,
    // 140). In the other order the corners would not line up.
    m.invert();
    m.concat(to);
    expectPoint(m.transformPoint(s0), t0.x, t0.y);
    expectPoint(m.transformPoint(s1), t1.x, t1.y);
    expectPoint(m.transformPoint(s2), t2.x, t2.y);
}

TEST(Geometry, MatrixOperationsApplyAfterWhatIsThere) {
    Matrix m;
    m.translate(10, 0);
    m.scale(2, 3);
    expectPoint(m.transformPoint(Point(1, 1)), 22, 3);  // moved, then scaled
    m.identity();
    m.rotate(M_PI / 2);  // clockwise on screen: x goes down
    expectPoint(m.transformPoint(Point(1, 0)), 0, 1);
    expectPoint(m.deltaTransformPoint(Point(0, 1)), -1, 0);

    // createBox replaces the quarter turn set above instead of adding to it. The point (1, 0) is
    // scaled to (2, 0), turned by half a circle to (-2, 0) and moved to (3, 6).
    m.createBox(2, 1, M_PI, 5, 6);
    expectPoint(m.transformPoint(Point(1, 0)), 3, 6);
    // The gradient spans -819.2 to 819.2, so a box of 1638.4 by 819.2 gives scales 1 and 0.5, and
    // the origin lands on the box's centre, (919.2, 459.6).
    m.createGradientBox(1638.4, 819.2, 0, 100, 50);
    expectPoint(m.transformPoint(Point(-819.2, 0)), 100, 50 + 409.6);  // the box's left edge
    EXPECT_EQ(Matrix(1, 0, 0, 1, 2, 3).toString(), QStringLiteral("(a=1, b=0, c=0, d=1, tx=2, ty=3)"));

    Matrix flat(2, 0, 4, 0, 7, 8);  // no inverse
    // a × d - b × c is 0, so inverting clears the four linear terms and negates the translation,
    // with no error and no infinite values.
    flat.invert();
    EXPECT_EQ(flat, Matrix(0, 0, 0, 0, -7, -8));
}

TEST(Geometry, RectanglesTouchingAlongAnEdgeDoNotIntersect) {
    const Rectangle a(0, 0, 10, 10);
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
    EXPECT_TRUE(a.intersects(Rectangle(9.5, 0, 5, 5)));
    EXPECT_TRUE(a.contains(0, 0));
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so
    // rectangles side by side never both claim a point.
    EXPECT_FALSE(a.contains(10, 5));
    EXPECT_EQ(a.intersection(Rectangle(5, 5, 10, 10)), Rectangle(5, 5, 5, 5));
    // Covers x from 0 to 21 and y from -5 to 10, the gap between the two included.
    EXPECT_EQ(a.unionWith(Rectangle(20, -5, 1, 1)), Rectangle(0, -5, 21, 15));
    EXPECT_TRUE(Rectangle(0, 0, 0, 10).isEmpty());
    Rectangle r = a;
    r.offset(2, 3);
    EXPECT_EQ(r.toString(), QStringLiteral("(x=2, y=3, w=10, h=10)"));
    EXPECT_EQ(a.right(), 10);
}

TEST(Geometry, Points) {
    EXPECT_DOUBLE_EQ(Point::distance(Point(0, 0), Point(3, 4)), 5);
    // The fraction weights the first point, so 1 returns it whole and 0.25 gives 10 × 0.25 + 0 ×
    // 0.75 = 2.5.
    expectPoint(Point::interpolate(Point(10, 10), Point(0, 0), 1), 10, 10);
    expectPoint(Point::interpolate(Point(10, 10), Point(0, 0), 0.25), 2.5, 2.5);
    expectPoint(Point(1, 2).add(Point(3, 4)).subtract(Point(1, 1)), 3, 5);
    Point p(3, 4);
    // Rescales to the given length and keeps the direction: the length is 5, so both coordinates
    // double.
    p.normalize(10);
    expectPoint(p, 6, 8);
}

TEST(Geometry, ColourTransformsTintMultiplyAndCombine) {
    ColorTransform tint(1, 1, 1, 0.5);
    tint.setColor(0x8A8A8A);
    // setColor leaves the alpha multiplier alone. 255 × 0.5 is 127.5, and the expected 0x7F is
    // 127, so the fraction is dropped.
    EXPECT_EQ(tint.apply(0xFF123456), 0x7F8A8A8Au);  // colour replaced, alpha still halved
    EXPECT_EQ(tint.color(), 0x8A8A8Au);

    ColorTransform brighter(1, 1, 1, 1, 100, 0, 0, 0);
    EXPECT_EQ(brighter.apply(0xFFC80000), 0xFFFF0000u);  // clamped at 255

    // concat: the second applies first.
    ColorTransform halve(0.5, 0.5, 0.5, 1), add(1, 1, 1, 1, 100, 100, 100, 0);
    ColorTransform c = halve;
    c.concat(add);
    EXPECT_EQ(c.red(100), 100);  // (100 + 100) × 0.5
    EXPECT_EQ(halve.appliedAfter(add).red(100), 100);
    // The argument applies first here as well: 100 × 0.5 + 100 = 150, against 100 in the reverse
    // order above.
    EXPECT_EQ(add.appliedAfter(halve).red(100), 150);
}
