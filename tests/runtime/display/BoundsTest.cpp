// Coordinate conversions, bounds in any space, sizes that scale, and the transform members.
#include <cmath>

#include "DisplayTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"

using namespace displaytest;
using rt::make;
using rt::Point;
using rt::Rectangle;
using rt::Ref;

namespace {

// The stage is a member initialiser, so it exists before SetUp runs, and each test gets its own
// because the framework builds a new fixture object per test. Screen and design size are both 400
// by 300, which keeps stage coordinates equal to the positions passed to sendMouseMove.
struct Bounds : DisplayTest {
    Ref<rt::Stage> stage = makeStage(400, 300);
};

// Compares within 1e-9 because rotated bounds go through sines and cosines and rarely come out
// exact. Each failure prints the label and the whole rectangle, so one wrong edge can be read in
// context.
void expectRect(const Rectangle& r, double x, double y, double w, double h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-9) << what << " " << r.toString().toStdString();
    EXPECT_NEAR(r.y, y, 1e-9) << what << " " << r.toString().toStdString();
    EXPECT_NEAR(r.width, w, 1e-9) << what << " " << r.toString().toStdString();
    EXPECT_NEAR(r.height, h, 1e-9) << what << " " << r.toString().toStdString();
}

}  // namespace

// The drawing starts at a negative offset, so bounds have to begin at the content and not at the
// object's origin. In stage space the position is added: -20 + 100 = 80 and -10 + 50 = 40. Passing
// null gives the same answer as passing the object itself.
TEST_F(Bounds, ContentAboveAndLeftOfTheOriginCounts) {
    auto s = make<rt::Sprite>();
    s->graphics()->beginFill(0);
    s->graphics()->drawRect(-20, -10, 40, 20);
    s->setX(100);
    s->setY(50);
    stage->addChild(s.get());
    expectRect(s->getBounds(s.get()), -20, -10, 40, 20, "own space");
    expectRect(s->getBounds(stage.get()), 80, 40, 40, 20, "stage space");
    expectRect(s->getBounds(nullptr), -20, -10, 40, 20, "no space given");
}

TEST_F(Bounds, BoundsPassThroughEveryAncestorsTransform) {
    auto parent = make<rt::Sprite>();
    parent->setX(10);
    parent->setScaleX(2);
    auto child = box(5, 5, 10, 10);
    parent->addChild(child.get());
    stage->addChild(parent.get());
    auto other = make<rt::Sprite>();
    other->setX(100);
    other->setY(100);
    other->setScaleY(0.5);
    stage->addChild(other.get());

    expectRect(child->getBounds(parent.get()), 5, 5, 10, 10, "parent space");
    expectRect(child->getBounds(stage.get()), 20, 5, 20, 10, "stage space");
    // Goes up to the stage and down again through the inverse of the sibling's transform. The
    // stage box is x 20 to 40 and y 5 to 15; subtracting 100 gives x -80 to -60, and (y - 100) /
    // 0.5 gives -190 to -170, hence 20 by 20.
    expectRect(child->getBounds(other.get()), -80, -190, 20, 20, "a sibling's space");
    EXPECT_DOUBLE_EQ(child->width(), 10);  // in the parent's space
    EXPECT_DOUBLE_EQ(parent->width(), 20);  // the child's 10, doubled
}

// A quarter turn sends (x, y) to (-y, x), so the 100 by 50 box covers x from -50 to 0 and y from 0
// to 100. Width and height are those of the turned box, not of the content before rotation.
TEST_F(Bounds, RotatedContentTakesItsAxisAlignedBox) {
    auto s = box(0, 0, 100, 50);
    s->setRotation(90);
    expectRect(s->getBounds(stage.get()), -50, 0, 50, 100, "rotated 90");
    EXPECT_NEAR(s->width(), 50, 1e-9);
    EXPECT_NEAR(s->height(), 100, 1e-9);
    s->setRotation(45);
    // At 45 degrees both sides add to the width: 100 × cos 45° + 50 × sin 45° = 150 / √2, about
    // 106.07.
    EXPECT_NEAR(s->width(), 150 / std::sqrt(2.0), 1e-9);
}

TEST_F(Bounds, StrokesWidenBoundsButNotRect) {
    auto s = make<rt::Shape>();
    s->graphics()->lineStyle(4, 0);
    s->graphics()->moveTo(0, 0);
    s->graphics()->lineTo(100, 0);
    expectRect(s->getBounds(s.get()), -2, -2, 104, 4, "bounds");
    expectRect(s->getRect(s.get()), 0, 0, 100, 0, "rect");
}

TEST_F(Bounds, InvisibleChildrenStillCountAndEmptyObjectsSitAtTheirOrigin) {
    auto parent = box(0, 0, 10, 10);
    auto hidden = box(50, 0, 10, 10);
    hidden->setVisible(false);
    parent->addChild(hidden.get());
    // The parent's own box ends at 10 and the hidden child's at 50 + 10, so the union is 60 wide.
    // Skipping invisible children would give 10.
    EXPECT_DOUBLE_EQ(parent->width(), 60);

    auto empty = make<rt::Sprite>();
    empty->setX(30);
    empty->setY(40);
    parent->addChild(empty.get());
    // With nothing drawn there is no extent to transform, yet the rectangle still carries the
    // object's position in the parent's space.
    expectRect(empty->getBounds(parent.get()), 30, 40, 0, 0, "empty");
    EXPECT_DOUBLE_EQ(empty->width(), 0);
}

TEST_F(Bounds, WidthAndHeightSettersScaleToTheWantedSize) {
    auto picture = make<rt::Bitmap>(make<rt::BitmapData>(200, 100).get());
    // The setters store a scale, not a size: 50 / 200 = 0.25 across and 50 / 100 = 0.5 down, each
    // axis on its own.
    picture->setWidth(50);
    picture->setHeight(50);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 0.25);
    EXPECT_DOUBLE_EQ(picture->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(picture->width(), 50);

    // From a scale of zero the size is still reachable.
    picture->setScaleX(0);
    // The current width is 0 here, so a ratio of new to current width would divide by zero. The
    // scale has to come from the unscaled width: 100 / 200 = 0.5.
    picture->setWidth(100);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 0.5);

    auto empty = make<rt::Sprite>();
    // An object without content has no width to divide by, so the request leaves the scale at 1.
    empty->setWidth(100);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST_F(Bounds, LocalAndGlobalPointsRoundTripThroughScaledParents) {
    auto parent = make<rt::Sprite>();
    parent->setX(100);
    parent->setScaleX(2);
    parent->setScaleY(2);
    auto child = make<rt::Sprite>();
    child->setX(10);
    child->setY(10);
    parent->addChild(child.get());
    stage->addChild(parent.get());

    // The innermost transform applies first: (0, 0) becomes (10, 10) in the parent, then 10 × 2 +
    // 100 = 120 and 10 × 2 = 20 on the stage.
    const Point g = child->localToGlobal(Point(0, 0));
    EXPECT_DOUBLE_EQ(g.x, 120);
    EXPECT_DOUBLE_EQ(g.y, 20);
    const Point back = child->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
    // Half a delta on the stage is a quarter of it in a parent scaled by 2.
    const double delta = 120;
    // Taking the difference of two converted points cancels the parent's position and leaves its
    // scale: (200 - 100) / 2 = 50 and (260 - 100) / 2 = 80, which are 30 apart.
    const Point a = parent->globalToLocal(Point(200, 0)), b = parent->globalToLocal(Point(200 + delta * 0.5, 0));
    EXPECT_DOUBLE_EQ(b.x - a.x, delta / 4);
}

TEST_F(Bounds, PropertiesKeepTheValuesGiven) {
    auto s = make<rt::Sprite>();
    s->setX(37.5);
    s->setY(131.25);
    s->setAlpha(0.35);
    // Exact comparison on purpose: rounding a position or an alpha to a coarser step on storage
    // would fail here.
    EXPECT_EQ(s->x(), 37.5);
    EXPECT_EQ(s->y(), 131.25);
    EXPECT_EQ(s->alpha(), 0.35);
    // A fade of 20 steps of 0.05 ends exactly at 1.
    s->setAlpha(0);
    int frames = 0;
    // The loop counts the steps until alpha is no longer below 1. If rounding left the sum short
    // after 20 additions, a 21st step would be needed and the count would show it.
    while (s->alpha() < 1) {
        s->setAlpha(s->alpha() + 0.05);
        ++frames;
    }
    EXPECT_EQ(frames, 20);

    // Angles read back above -180 and up to 180 inclusive, by whole turns: 270 - 360 = -90 and 725
    // - 720 = 5. Both -180 and 180 read as 180.
    for (auto [given, kept] : {std::pair{270.0, -90.0}, {-270.0, 90.0}, {180.0, 180.0}, {-180.0, 180.0}, {725.0, 5.0}}) {
        s->setRotation(given);
        EXPECT_DOUBLE_EQ(s->rotation(), kept) << given;
    }
}

TEST_F(Bounds, TransformMatrixRoundTripsPositionScaleRotationAndMirroring) {
    auto s = make<rt::Sprite>();
    // The cases are a horizontal mirror, a quarter turn with scales 2 and 3, and an uneven scale.
    // One sprite takes all three in turn, so a value left over from the previous matrix would show
    // up. Mapped points are compared instead of the matrix fields.
    for (const rt::Matrix& m : {rt::Matrix(-1, 0, 0, 1, 10, 0), rt::Matrix(0, 2, -3, 0, 5, 6), rt::Matrix(0.5, 0, 0, 0.25, 1, 2)}) {
        s->transform().setMatrix(m);
        const rt::Matrix got = s->transform().matrix();
        for (auto [x, y] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {3.0, -2.0}}) {
            const Point want = m.transformPoint(Point(x, y)), have = got.transformPoint(Point(x, y));
            EXPECT_NEAR(have.x, want.x, 1e-9) << m.toString().toStdString();
            EXPECT_NEAR(have.y, want.y, 1e-9) << m.toString().toStdString();
        }
    }
}

TEST_F(Bounds, ColourTransformsAndAlphaCombineDownTheTree) {
    auto parent = make<rt::Sprite>();
    auto child = make<rt::Sprite>();
    parent->addChild(child.get());
    parent->setAlpha(0.5);
    child->setAlpha(0.5);
    EXPECT_DOUBLE_EQ(child->concatenatedColorTransform().alphaMultiplier, 0.25);

    // A tint set through the transform keeps the alpha the colour transform carries.
    rt::ColorTransform tint;
    tint.setColor(0x8A8A8A);
    // Alpha and the colour transform's alpha multiplier are one value. The tint still has the
    // default multiplier of 1, so assigning it replaces the child's earlier 0.5.
    child->transform().setColorTransform(tint);
    EXPECT_EQ(child->alpha(), 1);
    EXPECT_EQ(child->transform().colorTransform().color(), 0x8A8A8Au);
}

TEST_F(Bounds, PointAndObjectHitTests) {
    auto ball = make<rt::Shape>();
    ball->graphics()->beginFill(0);
    ball->graphics()->drawCircle(50, 50, 50);
    stage->addChild(ball.get());
    EXPECT_TRUE(ball->hitTestPoint(5, 5));          // inside its box
    // The corner point (5, 5) lies about 63.6 from the centre (50, 50), beyond the radius of 50,
    // though the 100 by 100 box contains it. The third argument switches from the box to the drawn
    // shape.
    EXPECT_FALSE(ball->hitTestPoint(5, 5, true));   // outside its shape
    EXPECT_TRUE(ball->hitTestPoint(50, 50, true));
    EXPECT_FALSE(ball->hitTestPoint(150, 50));

    auto near = box(100, 0, 10, 10);  // touches the ball's box along an edge
    auto overlapping = box(99, 0, 10, 10);
    stage->addChild(near.get());
    stage->addChild(overlapping.get());
    // Object tests compare boxes, and a shared edge at x = 100 has no area. Starting at 99 gives
    // an overlap one unit wide, which counts although the circle itself does not reach that
    // corner.
    EXPECT_FALSE(ball->hitTestObject(near.get()));
    EXPECT_TRUE(ball->hitTestObject(overlapping.get()));
}

TEST_F(Bounds, MouseCoordinatesAreInTheObjectsOwnSpace) {
    auto s = make<rt::Sprite>();
    s->setX(10);
    s->setY(10);
    s->setScaleX(2);
    s->setScaleY(2);
    stage->addChild(s.get());
    stage->sendMouseMove(50, 30);
    // The stage position is taken back through the sprite's transform: (50 - 10) / 2 = 20 and (30
    // - 10) / 2 = 10. The stage itself still reports 50.
    EXPECT_DOUBLE_EQ(s->mouseX(), 20);
    EXPECT_DOUBLE_EQ(s->mouseY(), 10);
    EXPECT_DOUBLE_EQ(stage->mouseX(), 50);
}
