/*
 * Puts a sphere textured with a 3072 by 1536 bitmap at the centre of a 1200 by 1200 stage, then
 * checks its tiles and how the mouse turns it. Each test gets a new sphere, so the angles start at
 * 180 and 60. Pointer events go through the stage, not to the sphere, and the clock moves on after
 * a move so that the turning is done before an angle is read.
 */
#include <gtest/gtest.h>

#include "bitmapMapping/BitmapSphere.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "support/LiveObjectCheck.h"

namespace {

// The check is the first base, so it is constructed before the stage and sphere members and
// destroyed after them.
struct BitmapSphereTest : testenv::LiveObjectCheck, ::testing::Test {
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>();
    rt::Ref<BitmapSphere> sphere;

    void SetUp() override {
        stage->setScreenSize(1200, 1200);
        stage->setDesignSize(1200, 1200);
        auto texture = rt::make<rt::BitmapData>(3072, 1536, false, 0xFF336699);
        sphere = rt::make<BitmapSphere>(texture.get());
        sphere->setX(600);
        sphere->setY(600);
        stage->addChild(sphere.get());
    }
    void TearDown() override {
        stage->removeChildren();
        sphere = nullptr;
    }
    static void frame() { rt::Clock::advance(40); }
    // From a point inside a tile (the centre itself lies on a seam between two tiles).
    void dragBy(double dx, double dy) {
        stage->sendMouseDown(620, 610);
        // Four equal steps with a frame after each: dx = 100 passes 645, 670, 695 and 720. The
        // release repeats the last point and adds no movement.
        for (int i = 1; i <= 4; ++i) {
            stage->sendMouseMove(620 + dx * i / 4, 610 + dy * i / 4);
            frame();
        }
        stage->sendMouseUp(620 + dx, 610 + dy);
        frame();
    }
};

}  // namespace

TEST_F(BitmapSphereTest, TheTextureWidthIsTheEquatorAndOnlyTheFarHalfIsDrawn) {
    EXPECT_EQ(sphere->rad, 488) << "3072 / 2 pi = 488.9, floored";
    EXPECT_EQ(sphere->curTheta, 180);
    EXPECT_EQ(sphere->curPhi, 60);
    ASSERT_EQ(sphere->piecesArray.size(), 10u);
    // 3072 / 10 = 307.2 and 1536 / 10 = 153.6, both rounded down.
    EXPECT_EQ(sphere->piecesArray[3][7]->width(), 307) << "tiles cut to whole pixels";
    EXPECT_EQ(sphere->piecesArray[3][7]->height(), 153);

    // About half the tiles are drawn, none of them on the half facing the eye.
    ASSERT_GE(sphere->drawnTiles.size(), 40u);
    EXPECT_LE(sphere->drawnTiles.size(), 60u);
    const double turn = 180 * BitmapSphere::PI_180;
    const double tilt = 60 * BitmapSphere::PI_180;
    for (const auto& [i, j] : sphere->drawnTiles) {
        double m[3] = {0, 0, 0};
        for (const auto& c : {sphere->tilesArray[i][j], sphere->tilesArray[i + 1][j], sphere->tilesArray[i][j + 1],
                              sphere->tilesArray[i + 1][j + 1]}) {
            // Towards the eye along the view direction.
            m[0] += 0.25 * (std::cos(turn) * std::sin(tilt) * c[0] + std::sin(turn) * std::sin(tilt) * c[1] +
                            std::cos(tilt) * c[2]);
        }
        // The sum is the mean of the four corners, and the limit is a quarter of the radius, 122,
        // so tiles at the rim may reach a little past the middle.
        EXPECT_LT(m[0], 0.25 * sphere->rad) << "tile " << i << "," << j << " lies on the near half";
    }
}

TEST_F(BitmapSphereTest, DragsTurnHalfADegreeAPixelWithThePolarAngleHeldWithinItsRange) {
    dragBy(100, 0);
    EXPECT_DOUBLE_EQ(sphere->curTheta, 230);
    // 400 pixels would give 60 + 200 = 260; the angle stops at 180. The drag ends 410 below the
    // centre, still within the radius of 488.
    dragBy(0, 400);
    EXPECT_DOUBLE_EQ(sphere->curPhi, 180);
}

TEST_F(BitmapSphereTest, ALockedSphereIgnoresDragsAndARollOutEndsOne) {
    sphere->lock();
    dragBy(100, 0);
    EXPECT_DOUBLE_EQ(sphere->curTheta, 180);
    sphere->unLock();
    dragBy(100, 0);
    EXPECT_DOUBLE_EQ(sphere->curTheta, 230);

    // The finger leaves the drawn sphere: the turning stops there.
    stage->sendMouseDown(620, 610);
    stage->sendMouseMove(640, 610);
    frame();
    // 590 right of the centre is beyond the radius of 488; the later move to 1100 is still outside
    // at 500.
    stage->sendMouseMove(1190, 610);
    frame();
    const double left = sphere->curTheta;
    EXPECT_FALSE(sphere->doRotate);
    stage->sendMouseMove(1100, 610);
    frame();
    EXPECT_DOUBLE_EQ(sphere->curTheta, left);
    stage->sendMouseUp(1100, 610);
}
