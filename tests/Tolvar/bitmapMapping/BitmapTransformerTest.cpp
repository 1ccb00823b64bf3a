/*
 * Maps a bitmap onto a quadrilateral given by four corners, then renders the shape and samples
 * pixels to see where each part of the picture went. The corners are passed as the targets of the
 * picture's top-left, top-right, bottom-right and bottom-left. The mapper's two vertex grids, one
 * for the source and one for the target, are also checked directly.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "bitmapMapping/BitmapTransformer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"

namespace {

// A 100 × 50 picture of four quarters: red and green on top, blue and yellow below.
rt::Ref<rt::BitmapData> quarters() {
    auto b = rt::make<rt::BitmapData>(100, 50, false, 0xFFFF0000);
    b->fillRect(rt::Rectangle(50, 0, 50, 25), 0xFF00FF00);
    b->fillRect(rt::Rectangle(0, 25, 50, 25), 0xFF0000FF);
    b->fillRect(rt::Rectangle(50, 25, 50, 25), 0xFFFFFF00);
    return b;
}

// What the shape shows, drawn into a white picture of the size.
rt::Ref<rt::BitmapData> shot(rt::Shape& shape, int w, int h) {
    // The white background lets a test recognise pixels that the shape did not cover.
    auto out = rt::make<rt::BitmapData>(w, h, false, 0xFFFFFFFF);
    out->draw(&shape);
    return out;
}

uint32_t rgb(const rt::BitmapData& b, int x, int y) { return b.getPixel(x, y) & 0xFFFFFF; }

}  // namespace

TEST(BitmapTransformerTest, OntoItsOwnRectangleTheBitmapIsDrawnUnchanged) {
    auto picture = quarters();
    BitmapTransformer mapper(100, 50);
    auto shape = rt::make<rt::Shape>();
    mapper.mapBitmapData(picture.get(), {0, 0}, {100, 0}, {100, 50}, {0, 50}, shape->graphics());
    EXPECT_EQ(mapper.newVertsArray, mapper.vertsArray);
    ASSERT_EQ(mapper.vertsArray.size(), 6u);
    // Six vertices a side make five cells, each 20 × 10 here. The first index is the row and the
    // second the column, so [2][3] is (3 * 20, 2 * 10) = (60, 20).
    EXPECT_EQ(mapper.vertsArray[5][5], rt::Point(100, 50));
    EXPECT_EQ(mapper.vertsArray[2][3], rt::Point(60, 20));

    auto drawn = shot(*shape, 100, 50);
    int differing = 0;
    for (int y = 1; y < 49; ++y)
        for (int x = 1; x < 99; ++x)
            if (rgb(*drawn, x, y) != rgb(*picture, x, y)) ++differing;
    EXPECT_LE(differing, 100) << "only pixels on the cells' seams may differ";
}

TEST(BitmapTransformerTest, ASingleCellIsTwoTrianglesMeetingOnItsDiagonal) {
    // One colour per triangle of the source: the upper-left half red, the lower-right half blue.
    auto picture = rt::make<rt::BitmapData>(40, 40, false, 0xFF0000FF);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40 - y; ++x) picture->setPixel(x, y, 0xFF0000);
    BitmapTransformer mapper(40, 40, 1, 1);
    auto shape = rt::make<rt::Shape>();
    // A trapezoid: the top edge 40 wide, the bottom edge 80.
    mapper.mapBitmapData(picture.get(), {20, 0}, {60, 0}, {80, 40}, {0, 40}, shape->graphics());
    EXPECT_EQ(mapper.newVertsArray[1][0], rt::Point(0, 40));
    EXPECT_EQ(mapper.newVertsArray[0][1], rt::Point(60, 0));
    auto drawn = shot(*shape, 80, 40);
    // The diagonal runs from (0, 40) to (60, 0). At y = 8 it crosses x = 48, so 25 lies in the
    // first triangle; at y = 35 it crosses x = 7.5, so 65 lies in the second. At y = 3 the left
    // edge is at 18.5, which leaves x = 3 outside.
    EXPECT_EQ(rgb(*drawn, 25, 8), 0xFF0000u) << "first triangle: top-left, bottom-left, top-right";
    EXPECT_EQ(rgb(*drawn, 65, 35), 0x0000FFu) << "second triangle: bottom-right, top-right, bottom-left";
    EXPECT_EQ(rgb(*drawn, 3, 3), 0xFFFFFFu) << "outside the quadrilateral";
}

TEST(BitmapTransformerTest, TheCornerOrderAloneMirrorsAndCallsAddUp) {
    auto picture = quarters();
    BitmapTransformer mapper(100, 50, 2, 2);
    auto shape = rt::make<rt::Shape>();
    // Left and right exchanged, then a second copy below without clearing.
    mapper.mapBitmapData(picture.get(), {100, 0}, {0, 0}, {0, 50}, {100, 50}, shape->graphics());
    mapper.mapBitmapData(picture.get(), {0, 60}, {100, 60}, {100, 110}, {0, 110}, shape->graphics());
    auto drawn = shot(*shape, 100, 110);
    // Mirroring sends target x = 20 to source x = 80, the green and yellow side. The second copy
    // is only shifted down by 60, so (20, 70) shows source (20, 10), which is red.
    EXPECT_EQ(rgb(*drawn, 20, 10), 0x00FF00u) << "mirrored: green at the left";
    EXPECT_EQ(rgb(*drawn, 80, 10), 0xFF0000u);
    EXPECT_EQ(rgb(*drawn, 20, 40), 0xFFFF00u);
    EXPECT_EQ(rgb(*drawn, 20, 70), 0xFF0000u) << "the second drawing is there too";
    EXPECT_EQ(rgb(*drawn, 80, 100), 0xFFFF00u);
}
