// Vector drawing as it comes out on the stage: fills, strokes, caps, bitmap fills and their
// placement through a matrix.
#include "DisplayTestSupport.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayConstants.h"

using namespace displaytest;
using rt::make;
using rt::Matrix;
using rt::Point;
using rt::Ref;

namespace {

// Draws through one Shape's Graphics on a 200 by 150 stage, renders the stage and compares chosen
// pixels with the colours expected there. The shape joins the stage in SetUp, so a test issues
// drawing commands and then calls renderImage, or asks hitTest directly. Nothing is drawn at the
// start, and undrawn stage reads as opaque white. For bitmap fills, pattern supplies a picture
// whose neighbouring pixels differ, and mapQuad places it through a grid of triangles, so a wrong
// matrix, a shifted pixel or a seam shows up in the comparison.
struct Drawing : DisplayTest {
    Ref<rt::Stage> stage = makeStage(200, 150);
    Ref<rt::Shape> shape = make<rt::Shape>();
    rt::Graphics& g = *shape->graphics();
    void SetUp() override {
        DisplayTest::SetUp();
        stage->addChild(shape.get());
    }
};

// A picture of distinct pixels: red rises to the right, green downwards, blue is a checker.
Ref<rt::BitmapData> pattern(int w, int h) {
    auto bd = make<rt::BitmapData>(w, h, false, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bd->setPixel(x, y, uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | ((x + y) % 2 ? 0xFF : 0));
    return bd;
}

// Fills the quadrilateral p0..p3 (the picture's top-left, top-right, bottom-right and
// bottom-left corners) with the picture, as a grid of cells of two triangles each, every
// triangle with the affine fill that carries its source triangle onto its target.
void mapQuad(rt::Graphics& g, rt::BitmapData& bd, Point p0, Point p1, Point p2, Point p3, int div) {
    const double w = bd.width(), h = bd.height();
    // Here i is the row counted from the top and j the column counted from the left, so x depends
    // on j and y on i.
    auto source = [&](int i, int j) { return Point(w / div * j, h / div * i); };
    // Interpolates twice: t walks down the left edge p0 to p3 and the right edge p1 to p2, then s
    // walks across between those two points. Neighbouring cells compute their shared corners from
    // the same i and j, so their edges meet.
    auto target = [&](int i, int j) {
        const double t = double(i) / div, s = double(j) / div;
        const Point a(p0.x + t * (p3.x - p0.x), p0.y + t * (p3.y - p0.y));
        const Point b(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
        return Point(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y));
    };
    // The first corner must be the right angle of the source triangle, the second its neighbour in
    // the same column and the third its neighbour in the same row. The matrix below relies on
    // this, because it leaves out s1.x - s0.x and s2.y - s0.y as zero.
    auto triangle = [&](Point s0, Point s1, Point s2, Point t0, Point t1, Point t2) {
        // Carries (w, 0) to s1 and (0, h) to s2, with s0 as origin. For the first cell of a 100 by
        // 50 picture at div 5, s1 is (0, 10) and s2 is (20, 0), which gives the coefficients 0.1
        // and 0.4. Neither may be zero, or the matrix could not be inverted.
        Matrix from(0, (s1.y - s0.y) / w, (s2.x - s0.x) / h, 0, s0.x, s0.y);
        const Matrix to((t1.x - t0.x) / w, (t1.y - t0.y) / w, (t2.x - t0.x) / h, (t2.y - t0.y) / h, t0.x, t0.y);
        from.invert();
        // The order matters: the inverse takes a picture point back to the common (w, h) frame,
        // and the second matrix takes it from there to the target. When source and target
        // triangles agree, the product is the identity.
        from.concat(to);
        g.beginBitmapFill(&bd, from, false, false);
        g.moveTo(t0.x, t0.y);
        g.lineTo(t1.x, t1.y);
        g.lineTo(t2.x, t2.y);
        g.lineTo(t0.x, t0.y);
        g.endFill();
    };
    for (int i = 0; i < div; ++i)
        for (int j = 0; j < div; ++j) {
            triangle(source(i, j), source(i + 1, j), source(i, j + 1), target(i, j), target(i + 1, j), target(i, j + 1));
            // The other half of the cell starts from the opposite corner, so its spans are
            // negative, and it shares the diagonal with the first half.
            triangle(source(i + 1, j + 1), source(i, j + 1), source(i + 1, j), target(i + 1, j + 1), target(i, j + 1),
                     target(i + 1, j));
        }
}

}  // namespace

TEST_F(Drawing, DrawingsAccumulateUntilCleared) {
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 20, 20);
    g.endFill();
    // A second fill joins the first one instead of replacing it, so both colours must be found in
    // one rendering.
    g.beginFill(0x0000FF);
    g.drawCircle(60, 10, 10);
    g.endFill();
    QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 10, 10, 0xFFFF0000);
    EXPECT_PIXEL(image, 60, 10, 0xFF0000FF);

    g.clear();
    image = stage->renderImage();
    EXPECT_PIXEL(image, 10, 10, 0xFFFFFFFF);
    EXPECT_PIXEL(image, 60, 10, 0xFFFFFFFF);
}

TEST_F(Drawing, FillsFollowTheEvenOddRuleAndShowWhileStillOpen) {
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, 100, 100);
    // (50, 50) lies inside both rectangles, an even count, and stays unfilled; (10, 10) lies
    // inside one.
    g.drawRect(25, 25, 50, 50);  // a hole
    g.moveTo(120, 0);
    g.lineTo(180, 0);
    g.lineTo(150, 50);  // closes itself; no endFill yet
    // At y = 10 the open triangle spans x 126 to 174, which holds only if the missing third side
    // is supplied.
    const QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 10, 10, 0xFF00FF00);
    EXPECT_PIXEL(image, 50, 50, 0xFFFFFFFF);
    EXPECT_PIXEL(image, 150, 10, 0xFF00FF00);
}

TEST_F(Drawing, StrokesOfAFillAreDrawnOverIt) {
    // The stroke is centred on the path, so on the left edge at x = 20 it covers 15 to 25, half of
    // it inside the fill.
    g.lineStyle(10, 0x000000);
    g.beginFill(0xFF0000);
    g.drawRect(20, 20, 60, 60);
    g.endFill();
    const QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 22, 50, 0xFF000000);  // inside the fill, under the stroke
    EXPECT_PIXEL(image, 50, 50, 0xFFFF0000);
}

TEST_F(Drawing, ZeroLengthSegmentsShowTheirCaps) {
    struct Case {
        QString caps;
        uint32_t centre;
    };
    for (const Case& c : {Case{rt::CapsStyle::ROUND, 0xFF000000u}, Case{rt::CapsStyle::SQUARE, 0xFF000000u},
                          Case{rt::CapsStyle::NONE, 0xFFFFFFFFu}}) {
        // Without clearing, the dot of an earlier case would still cover the centre when the case
        // without caps is checked.
        g.clear();
        g.lineStyle(8, 0x000000, 1, false, rt::LineScaleMode::NORMAL, c.caps, rt::JointStyle::ROUND);
        g.moveTo(50, 50);
        g.lineTo(50, 50);
        const QImage image = stage->renderImage();
        EXPECT_PIXEL(image, 50, 50, c.centre) << c.caps.toStdString();
        // (50, 50) is the corner where pixels 49 and 50 meet, so a cap centred on it has to cover
        // both.
        EXPECT_PIXEL(image, 49, 49, c.centre) << c.caps.toStdString();
    }
    // Round caps make a dot, square caps a square.
    g.clear();
    g.lineStyle(8, 0x000000, 1, false, rt::LineScaleMode::NORMAL, rt::CapsStyle::ROUND);
    g.moveTo(50, 50);
    g.lineTo(50, 50);
    // The centre of pixel 46 is 3.5 away from the point in both directions, about 4.95 along the
    // diagonal. That is outside a disc of radius 4 but inside a square reaching 4 to each side.
    EXPECT_PIXEL(stage->renderImage(), 46, 46, 0xFFFFFFFF);
}

TEST_F(Drawing, AnUnknownLineScaleModeScalesLikeNormal) {
    shape->setScaleX(3);
    shape->setScaleY(3);
    g.lineStyle(4, 0x000000, 1, false, u"stretch"_qs, rt::CapsStyle::NONE);
    g.moveTo(0, 20);
    // On the stage the line runs at y = 60, and a width of 4 scaled by 3 covers 54 to 66. A stroke
    // left at 4 pixels would miss row 65.
    g.lineTo(60, 20);
    const QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 30, 60, 0xFF000000);
    EXPECT_PIXEL(image, 30, 65, 0xFF000000);  // 12 pixels wide on the stage
    EXPECT_PIXEL(image, 30, 67, 0xFFFFFFFF);
}

TEST_F(Drawing, ABitmapMappedOntoItsOwnRectangleComesOutUnchanged) {
    auto picture = pattern(100, 50);
    mapQuad(g, *picture, Point(0, 0), Point(100, 0), Point(100, 50), Point(0, 50), 5);
    const QImage image = stage->renderImage();
    int wrong = 0;
    // Exact equality over the whole rectangle also covers the inner edges of the 5 by 5 grid,
    // where a blended seam between triangles would count as wrong.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (pixel(image, x, y) != picture->getPixel32(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_PIXEL(image, 100, 25, 0xFFFFFFFF);  // nothing outside the rectangle
}

TEST_F(Drawing, TheCornerOrderAloneMirrorsTheMappedBitmap) {
    auto picture = pattern(100, 50);
    // The picture's left corners are given the right-hand target points, so stage column x shows
    // picture column 99 - x.
    mapQuad(g, *picture, Point(100, 0), Point(0, 0), Point(0, 50), Point(100, 50), 1);
    const QImage image = stage->renderImage();
    int wrong = 0;
    // The two outermost pixels on each side are left out, and one level of difference per
    // comparison is allowed through near.
    for (int y = 2; y < 48; ++y)
        for (int x = 2; x < 98; ++x)
            if (!near(pixel(image, x, y), picture->getPixel32(99 - x, y), 1)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(Drawing, BitmapFillsRepeatOnlyWhenAskedTo) {
    auto picture = make<rt::BitmapData>(10, 10, false, 0xFF0000FF);
    g.beginBitmapFill(picture.get(), Matrix(1, 0, 0, 1, 5, 5), false);
    g.drawRect(0, 0, 40, 40);
    g.endFill();
    // The picture starts at 105, so stage x = 130 is 25 pixels into the fill and falls in the
    // third tile.
    g.beginBitmapFill(picture.get(), Matrix(1, 0, 0, 1, 105, 5), true);
    g.drawRect(100, 0, 40, 40);
    g.endFill();
    const QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 10, 10, 0xFF0000FF);
    EXPECT_PIXEL(image, 30, 30, 0xFFFFFFFF);   // beyond the picture: nothing
    EXPECT_PIXEL(image, 130, 30, 0xFF0000FF);  // tiled
}

TEST_F(Drawing, BitmapStrokesShowThePictureAnchoredAtTheOrigin) {
    auto back = pattern(200, 150);
    g.lineStyle(20, 0);
    // Follows lineStyle, which sets the thickness of 20; this call supplies the picture. With no
    // matrix given, picture pixel (x, y) belongs at stage pixel (x, y), wherever the line begins.
    g.lineBitmapStyle(back.get(), std::nullopt, false, false);
    g.moveTo(20, 75);
    g.lineTo(180, 75);
    const QImage image = stage->renderImage();
    for (int x : {30, 100, 170}) EXPECT_PIXEL(image, x, 75, back->getPixel32(x, 75));
    EXPECT_PIXEL(image, 100, 100, 0xFFFFFFFF);
}

TEST_F(Drawing, StrokesAndFillsOfAnyAlphaTakeHitsOverTheirShape) {
    g.lineStyle(6, 0, 0);
    g.moveTo(0, 100);
    g.lineTo(100, 100);
    g.lineStyle();
    g.beginFill(0, 0);
    g.drawCircle(150, 50, 20);
    // The invisible line of width 6 covers y 97 to 103, so 102 hits and 105 misses.
    EXPECT_TRUE(g.hitTest(50, 102));
    EXPECT_FALSE(g.hitTest(50, 105));
    EXPECT_TRUE(g.hitTest(150, 50));
    // This point is inside the circle's bounding box, which starts at (130, 30), but about 25.5
    // from the centre, beyond the radius of 20. Testing the box alone would report a hit.
    EXPECT_FALSE(g.hitTest(132, 32));
}

TEST_F(Drawing, TilesWhoseSizeIsNotAWholeNumberOfPixelsMeetWithoutGaps) {
    // Tiles cut from a picture 10.6 pixels apart hold 10 whole pixels each; mapped at their
    // nominal size they reach 0.6 of a pixel past their bitmaps.
    auto left = make<rt::BitmapData>(10, 10, false, 0xFF0000FF);
    auto right = make<rt::BitmapData>(10, 10, false, 0xFF00FF00);
    const double scale = 5;
    g.beginBitmapFill(left.get(), Matrix(scale, 0, 0, scale, 0, 0), false);
    g.drawRect(0, 0, 10.6 * scale, 10.6 * scale);
    // Begins the next fill without ending the left one. The left bitmap covers 0 to 50, its
    // rectangle runs to 53, and the right tile begins there.
    g.beginBitmapFill(right.get(), Matrix(scale, 0, 0, scale, 10.6 * scale, 0), false);
    g.drawRect(10.6 * scale, 0, 10.6 * scale, 10.6 * scale);
    g.endFill();
    const QImage image = stage->renderImage();
    // Columns 48 to 55 take in both the end of the left bitmap at 50 and the join at 53.
    for (int x = 48; x < 56; ++x) EXPECT_NE(pixel(image, x, 20), 0xFFFFFFFFu) << "gap at x " << x;
    EXPECT_PIXEL(image, 52, 20, 0xFF0000FF);  // the left tile's edge, stretched
    // Past the bitmap both to the right and downwards, so the corner pixel has to stretch in two
    // directions.
    EXPECT_PIXEL(image, 52, 52, 0xFF0000FF);
}
