/*
 * Checks a textured sphere from both ends: how the texture is cut into a grid of tiles, and how
 * mouse drags change the two viewing angles that decide which tiles are drawn. Drags go through
 * the stage, with the clock advanced after each move so that the sphere can react. The last test
 * builds a sphere of its own, off the stage, to compare tile pixels with their source.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "bitmapMapping/BitmapSphere.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "support/LiveObjectCheck.h"

namespace {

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
        // The path is split into four moves with a frame after each, so the sphere turns in steps;
        // a drag of 100 px arrives as four moves of 25.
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
    // 3072 / 10 = 307.2 and 1536 / 10 = 153.6, both rounded down. The first index picks the column
    // and the second the row.
    EXPECT_EQ(sphere->piecesArray[3][7]->width(), 307) << "tiles cut to whole pixels";
    EXPECT_EQ(sphere->piecesArray[3][7]->height(), 153);

    // About half the tiles are drawn, none of them on the half facing the eye.
    ASSERT_GE(sphere->drawnTiles.size(), 40u);
    EXPECT_LE(sphere->drawnTiles.size(), 60u);
    const double turn = 180 * BitmapSphere::PI_180;
    const double tilt = 60 * BitmapSphere::PI_180;
    for (const auto& [i, j] : sphere->drawnTiles) {
        double m[3] = {0, 0, 0};
        // Each of the four corners adds a quarter of its projection on the unit view direction, so
        // m[0] ends as the mean depth of the tile towards the eye. Tile (i, j) lies between grid
        // corners i and i + 1, j and j + 1.
        for (const auto& c : {sphere->tilesArray[i][j], sphere->tilesArray[i + 1][j], sphere->tilesArray[i][j + 1],
                              sphere->tilesArray[i + 1][j + 1]}) {
            // Towards the eye along the view direction.
            m[0] += 0.25 * (std::cos(turn) * std::sin(tilt) * c[0] + std::sin(turn) * std::sin(tilt) * c[1] +
                            std::cos(tilt) * c[2]);
        }
        // The limit is 0.25 * 488 = 122 and not 0, which leaves room for tiles that straddle the
        // rim.
        EXPECT_LT(m[0], 0.25 * sphere->rad) << "tile " << i << "," << j << " lies on the near half";
    }
}

TEST_F(BitmapSphereTest, DragsTurnHalfADegreeAPixelWithThePolarAngleHeldWithinItsRange) {
    dragBy(100, 0);
    EXPECT_DOUBLE_EQ(sphere->curTheta, 230);
    // 400 px at half a degree each would take the angle from 60 to 260, so it stops at 180.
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
    // The point is 590 px right of the centre, beyond the radius of 488, so this move counts as
    // leaving the sphere although the button is still down.
    stage->sendMouseMove(1190, 610);
    frame();
    const double left = sphere->curTheta;
    EXPECT_FALSE(sphere->doRotate);
    stage->sendMouseMove(1100, 610);
    frame();
    EXPECT_DOUBLE_EQ(sphere->curTheta, left);
    stage->sendMouseUp(1100, 610);
}

TEST_F(BitmapSphereTest, TilesShowTheirPartOfTheTextureAndKeepItWhenTheTextureChanges) {
    // A texture of distinct pixels, so that a tile cut from the wrong place shows.
    QImage pixels(1000, 500, QImage::Format_RGB32);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x) pixels.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 40 + (y / 256) * 120));
    auto texture = rt::make<rt::BitmapData>(pixels, false);
    auto own = rt::make<BitmapSphere>(texture.get());
    const rt::BitmapData& tile = *own->piecesArray[7][3];
    ASSERT_EQ(tile.width(), 100);
    ASSERT_EQ(tile.height(), 50);
    // Tile [7][3] starts at (7 * 100, 3 * 50) = (700, 150), so its last pixel (99, 49) is texture
    // pixel (799, 199).
    for (auto [x, y] : {std::pair{0, 0}, {99, 49}, {42, 17}})
        EXPECT_EQ(tile.getPixel(x, y), texture->getPixel(700 + x, 150 + y)) << x << "," << y;

    // Drawing on a tile leaves the texture alone; changing or throwing away the texture afterwards
    // leaves the tiles as they were cut.
    own->piecesArray[0][0]->setPixel(0, 0, 0x123456);
    EXPECT_EQ(texture->getPixel(0, 0), pixels.pixel(0, 0) & 0xFFFFFF);
    EXPECT_EQ(own->piecesArray[0][0]->getPixel(0, 0), 0x123456u);
    const uint32_t before = tile.getPixel(5, 5);
    // The source is taken away in stages: painted over, disposed, then released by both holders.
    // The tile has to read the same after each kind of loss.
    texture->fillRect(texture->rect(), 0xFF000000);
    EXPECT_EQ(tile.getPixel(5, 5), before);
    texture->dispose();
    own->bdPic = nullptr;
    texture = nullptr;
    EXPECT_EQ(tile.getPixel(5, 5), before);
    EXPECT_EQ(own->piecesArray[7][3]->getPixel(99, 49), pixels.pixel(799, 199) & 0xFFFFFF);
}
