/*
 * Checks resizing, rotation, greying and encoding of bitmaps by probing pixels of a striped
 * picture. The red, green and blue stripes tell by colour which part of the source arrived at a
 * probed point, so scale, offset and direction can be read from a few pixels. Probes of drawn
 * pictures mostly allow a small difference per channel, while untouched or losslessly stored
 * pixels are compared exactly.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Tolvar/BitmapEffects.h"
#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/storage/ByteArray.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// 200 × 100: a red quarter on the left, a green half in the middle, a blue quarter on the right.
rt::Ref<rt::BitmapData> stripes(int w = 200, int h = 100) {
    auto b = rt::make<rt::BitmapData>(w, h, true, 0);
    b->fillRect(rt::Rectangle(0, 0, w / 4.0, h), kRed);
    b->fillRect(rt::Rectangle(w / 4.0, 0, w / 2.0, h), kGreen);
    b->fillRect(rt::Rectangle(w * 3 / 4.0, 0, w / 4.0, h), kBlue);
    return b;
}

::testing::AssertionResult colourNear(uint32_t actual, uint32_t expected, int tolerance = 3) {
    // Walks the four 8-bit channels, alpha included. The casts to int come before the subtraction,
    // which would otherwise wrap around in unsigned arithmetic when the actual channel is the
    // smaller one.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(BitmapEffectsTest, ChangeSizeCoversFitsOrStretches) {
    auto source = stripes();
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // Covering takes the larger scale, max(100 / 200, 100 / 100) = 1, so columns 50 to 149 remain,
    // all of them green. Fitting takes the smaller, 0.5, which leaves empty bands of 25 rows above
    // and below. Without the exact canvas the result keeps the scaled size, 200 x 100, instead of
    // the requested one.
    struct Case {
        const char* what;
        bool keepRatio, fitInside, exactCanvas;
        int w, h;
        std::vector<Probe> probes;
    } cases[] = {
        {"cover: the middle 100 x 100 at scale 1", true, false, true, 100, 100,
         {{0, 50, kGreen}, {99, 50, kGreen}, {50, 0, kGreen}, {50, 99, kGreen}}},
        {"fit: 100 x 50 centred at y 25", true, true, true, 100, 100,
         {{50, 10, 0}, {50, 90, 0}, {10, 26, kRed}, {50, 50, kGreen}, {90, 73, kBlue}}},
        {"stretch", false, false, true, 100, 100, {{10, 5, kRed}, {50, 95, kGreen}, {90, 50, kBlue}}},
        {"scaled size: scale 1, nothing cut", true, false, false, 200, 100,
         {{10, 50, kRed}, {100, 50, kGreen}, {190, 50, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = BitmapEffects::changeSize(source.get(), 100, 100, c.keepRatio, c.fitInside, c.exactCanvas);
        EXPECT_EQ(out->width(), c.w);
        EXPECT_EQ(out->height(), c.h);
        EXPECT_TRUE(out->transparent());
        for (const Probe& p : c.probes) EXPECT_TRUE(colourNear(out->getPixel32(p.x, p.y), p.colour)) << p.x << "," << p.y;
    }
    EXPECT_EQ(source->width(), 200);
    EXPECT_EQ(source->getPixel32(10, 10), kRed) << "the source is left as it was";
}

TEST(BitmapEffectsTest, ChangeSizeCutsFractionsAndFillsWithTheBackgroundColour) {
    auto source = stripes(40, 40);
    // The background colour is shared by all callers, so it is put back right after the call and
    // before any check.
    const uint32_t saved = BitmapEffects::backGroundColor;
    BitmapEffects::backGroundColor = 0x80FFFFFF;
    // The canvas is cut to 60 x 30. The 40 x 40 source fits at scale 0.75 as 30 x 30, centred from
    // x 15 to 45, so x = 2 lies in the left band.
    auto out = BitmapEffects::changeSize(source.get(), 60.9, 30.5, true, true);
    BitmapEffects::backGroundColor = saved;
    EXPECT_EQ(out->width(), 60);
    EXPECT_EQ(out->height(), 30);
    EXPECT_TRUE(colourNear(out->getPixel32(2, 15), 0x80FFFFFF)) << "the band beside the fitted picture";
}

TEST(BitmapEffectsTest, RotationKeepsTheWholePicture) {
    auto source = stripes(100, 50);
    // A quarter turn swaps the sides. At 45 degrees both sides become (100 + 50) x 0.7071 =
    // 106.07, cut to 106.
    struct Case {
        double angle;
        int w, h;
    } sizes[] = {{90, 50, 100}, {45, 106, 106}, {0, 100, 50}, {180, 100, 50}, {-90, 50, 100}};
    for (const Case& c : sizes) {
        auto out = BitmapEffects::rotateBitmapData(source.get(), c.angle);
        EXPECT_EQ(out->width(), c.w) << c.angle;
        EXPECT_EQ(out->height(), c.h) << c.angle;
    }

    // The default angle is a clockwise quarter turn: the source's left edge becomes the top row,
    // so y = 5 shows the red stripe and y = 95 the blue one.
    auto quarter = BitmapEffects::rotateBitmapData(source.get());
    EXPECT_TRUE(colourNear(quarter->getPixel32(25, 5), kRed)) << "the left edge comes to the top";
    EXPECT_TRUE(colourNear(quarter->getPixel32(25, 95), kBlue));
    auto half = BitmapEffects::rotateBitmapData(source.get(), 180);
    EXPECT_TRUE(colourNear(half->getPixel32(5, 25), kBlue)) << "upside down";
    EXPECT_TRUE(colourNear(half->getPixel32(95, 25), kRed));
    auto none = BitmapEffects::rotateBitmapData(source.get(), 0);
    EXPECT_EQ(none->getPixel32(0, 0), kRed);
    EXPECT_EQ(none->getPixel32(99, 49), kBlue);

    auto diamond = BitmapEffects::rotateBitmapData(source.get(), 45);
    EXPECT_EQ(diamond->getPixel32(2, 2) >> 24, 0u) << "the corners around the turned picture stay transparent";
    // The source is black, so a white corner can only come from the fill around the turned
    // picture.
    auto opaque = rt::make<rt::BitmapData>(20, 10, false, 0x000000);
    EXPECT_EQ(BitmapEffects::rotateBitmapData(opaque.get(), 45)->getPixel32(0, 0), 0xFFFFFFFF) << "opaque: white";
}

TEST(BitmapEffectsTest, GreyKeepsAlphaAndWeighsTheChannels) {
    auto b = rt::make<rt::BitmapData>(3, 1, true, 0);
    b->setPixel32(0, 0, kRed);
    b->setPixel32(1, 0, 0x8000FF00);
    b->setPixel32(2, 0, 0xFFFFFFFF);
    EXPECT_EQ(BitmapEffects::setGrayScale(b.get()), b.get()) << "in place";
    EXPECT_TRUE(colourNear(b->getPixel32(0, 0), 0xFF393939, 1)) << "0.2225 x 255 = 57";
    EXPECT_TRUE(colourNear(b->getPixel32(1, 0), 0x80B7B7B7, 2)) << "0.7169 x 255 = 183, half alpha kept";
    // White stays white only when the three channel weights add up to about 1.
    EXPECT_TRUE(colourNear(b->getPixel32(2, 0), 0xFFFFFFFF, 1));
}

TEST(BitmapEffectsTest, EncodingWritesTheWholeBitmap) {
    auto source = stripes(64, 32);
    auto jpg = BitmapEffects::createJPG(source.get(), 99.9);
    EXPECT_EQ(jpg->data(), source->encode(source->rect(), rt::JPEGEncoderOptions(99))) << "quality cut to 99";
    // Shows that qualities 99 and 100 give different bytes for this picture, without which the
    // equality above would not prove the cut.
    EXPECT_NE(jpg->data(), source->encode(source->rect(), rt::JPEGEncoderOptions(100)));
    QImage decoded = QImage::fromData(jpg->data(), "JPEG");
    EXPECT_EQ(decoded.size(), QSize(64, 32));

    auto png = BitmapEffects::createPNG(source.get());
    QImage back = QImage::fromData(png->data(), "PNG");
    ASSERT_EQ(back.size(), QSize(64, 32));
    // PNG is lossless, so the colours must match exactly, whereas for the JPEG only the size is
    // compared. The two opposite corners show that the picture was written from its first pixel to
    // its last.
    EXPECT_EQ(back.pixel(0, 0), kRed);
    EXPECT_EQ(back.pixel(63, 31), kBlue);
}

TEST(BitmapEffectsTest, ANullBitmapIsTheCallersError) {
    EXPECT_THROW(BitmapEffects::changeSize(nullptr, 10, 10), rt::Error);
    EXPECT_THROW(BitmapEffects::createPNG(nullptr), rt::Error);
}
