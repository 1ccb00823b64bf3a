// Pictures in memory: pixels, copies, drawing display objects and pictures into them with
// matrices, colour transforms and blend modes, filters, disposal and encoding.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>

#include "DisplayTestSupport.h"
#include "runtime/core/Error.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BlurFilter.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/ImageCodec.h"

using namespace displaytest;
using rt::BitmapData;
using rt::make;
using rt::Matrix;
using rt::Point;
using rt::Rectangle;
using rt::Ref;

namespace {

struct Pictures : DisplayTest {};

QImage decoded(const QByteArray& bytes) {
    bool transparent = false;
    return rt::ImageCodec::decode(bytes, &transparent, nullptr);
}

// A picture with detail everywhere, so that JPEG quality shows in the size.
Ref<BitmapData> noisy(int w, int h) {
    auto bd = make<BitmapData>(w, h, false);
    // The fixed seed makes the same picture on every run, so the comparisons of encoded sizes are
    // repeatable. Unsigned overflow in the next step is well defined and simply wraps.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245 + 12345;
            // The mask keeps the noise at 63 or less per channel, which leaves room for the
            // gradients. At 64 × 64 red reaches at most 63 + 126 = 189 and green 63 + 63 = 126, so
            // nothing carries into the next channel. A picture wider than 97 pixels would overflow
            // red.
            bd->setPixel(x, y, ((seed >> 8) & 0x3F3F3F) + uint32_t(x * 2) * 0x10000 + uint32_t(y) * 0x100);
        }
    return bd;
}

}  // namespace

TEST_F(Pictures, SizesAreCutToWholePixelsAndNonsenseSizesAreRefused) {
    auto bd = make<BitmapData>(106.9, 50.2);
    EXPECT_EQ(bd->width(), 106);
    EXPECT_EQ(bd->height(), 50);
    EXPECT_EQ(bd->rect(), Rectangle(0, 0, 106, 50));
    // The check applies to the size after cutting: 0.5 becomes 0 and is refused like a real zero.
    // Negative, NaN and far too large sizes raise the same error number.
    for (auto [w, h] : {std::pair{0.0, 10.0}, {10.0, -1.0}, {NAN, 10.0}, {0.5, 10.0}, {100000.0, 10.0}}) {
        try {
            make<BitmapData>(w, h);
            ADD_FAILURE() << w << " x " << h << " was accepted";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.errorID(), 2015);
        }
    }
}

TEST_F(Pictures, FillsAndPixelsKeepTransparencyAsTheOriginalDoes) {
    auto clear = make<BitmapData>(4, 4, true, 0xFFFFFF);  // transparent white
    EXPECT_EQ(clear->getPixel32(1, 1) >> 24, 0u);
    auto opaque = make<BitmapData>(4, 4, false, 0x00FF0000);  // the fill's alpha is ignored
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xFFFF0000u);

    auto bd = make<BitmapData>(4, 4, true, 0x80000000);
    bd->setPixel(0, 0, 0x00FF00);  // colour set, alpha kept
    EXPECT_EQ(bd->getPixel32(0, 0) >> 24, 0x80u);
    EXPECT_TRUE(near(bd->getPixel32(0, 0), 0x8000FF00u, 1));
    EXPECT_EQ(bd->getPixel(0, 0), 0x00FF00u);
    bd->setPixel32(1, 0, 0xFF123456);
    EXPECT_EQ(bd->getPixel32(1, 0), 0xFF123456u);
    EXPECT_EQ(bd->getPixel32(9, 9), 0u);  // outside
    // The rectangle reaches to 12 in a picture of 4 × 4. It is clipped to the pixels that exist,
    // and those before (2, 2) keep their half-transparent fill.
    bd->fillRect(Rectangle(2, 2, 10, 10), 0xFF0000FF);
    EXPECT_EQ(bd->getPixel32(3, 3), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(1, 1) >> 24, 0x80u);
}

TEST_F(Pictures, CopyPixelsReplacesOrMergesAndClipsTheSource) {
    auto source = make<BitmapData>(10, 10, true, 0x800000FF);
    auto target = make<BitmapData>(10, 10, false, 0xFFFF0000);
    // Only columns 0 to 4 of the source lie inside the rectangle. They keep their place relative
    // to its left edge, so they land in columns 5 to 9 and the target's columns 0 to 4 stay red.
    target->copyPixels(source.get(), Rectangle(-5, 0, 10, 10), Point(0, 0));
    EXPECT_EQ(target->getPixel32(2, 2), 0xFFFF0000u);  // the part left of the source is not there
    EXPECT_EQ(target->getPixel32(7, 2), 0xFF0000FFu);  // an opaque picture takes the colour, not the alpha

    auto clear = make<BitmapData>(10, 10, true, 0xFFFF0000);
    clear->copyPixels(source.get(), Rectangle(0, 0, 2, 2), Point(0, 0));
    EXPECT_TRUE(near(clear->getPixel32(0, 0), 0x800000FF, 2));  // replaced, alpha included
    // With merging, the source's alpha of 0x80 weighs the two colours: blue becomes 128 (0x80),
    // red keeps 255 - 128 = 127 (0x7F), and the result is opaque because the target was.
    clear->copyPixels(source.get(), Rectangle(0, 0, 2, 2), Point(4, 4), true);
    EXPECT_TRUE(near(clear->getPixel32(4, 4), 0xFF7F0080, 2)) << hex(clear->getPixel32(4, 4));  // blended over
}

TEST_F(Pictures, DrawingAnObjectLeavesOutItsOwnTransformButKeepsItsChildrens) {
    auto holder = make<rt::Sprite>();
    holder->setX(50);
    holder->setY(50);
    holder->setAlpha(0.5);
    holder->setVisible(false);  // hidden renderers are drawn all the same
    rt::ColorTransform tint;
    tint.setColor(0x00FF00);
    // If the holder's own tint were applied, the red boxes would come out green; its position
    // would move them out of the picture, and its alpha would halve them. The exact opaque red
    // below rules out all three.
    holder->transform().setColorTransform(tint);
    auto opaque = box(0, 0, 10, 10, 0xFF0000);
    auto faded = box(10, 0, 10, 10, 0xFF0000);
    faded->setAlpha(0.5);
    auto gone = box(20, 0, 10, 10, 0xFF0000);
    gone->setVisible(false);
    for (auto* c : {opaque.get(), faded.get(), gone.get()}) holder->addChild(c);

    auto bd = make<BitmapData>(40, 10, true, 0);
    bd->draw(holder.get());
    EXPECT_EQ(bd->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_TRUE(near(bd->getPixel32(15, 5), 0x80FF0000u, 2)) << hex(bd->getPixel32(15, 5));
    // A hidden child is left out, unlike the hidden object that is itself being drawn.
    EXPECT_EQ(bd->getPixel32(25, 5), 0u);
}

TEST_F(Pictures, DrawingThroughAMatrixAndAColourTransform) {
    // Left half red, right half blue, mirrored left to right.
    auto source = make<BitmapData>(20, 10, false, 0xFF0000FF);
    source->fillRect(Rectangle(0, 0, 10, 10), 0xFFFF0000);
    auto mirrored = make<BitmapData>(20, 10, false, 0xFFFFFFFF);
    // The matrix maps x to 20 - x. Without the shift by 20 the mirrored picture would lie wholly
    // at negative x and nothing would be drawn.
    mirrored->draw(source.get(), Matrix(-1, 0, 0, 1, 20, 0));
    EXPECT_EQ(mirrored->getPixel(2, 5), 0x0000FFu);
    EXPECT_EQ(mirrored->getPixel(17, 5), 0xFF0000u);

    auto halved = make<BitmapData>(20, 10, false, 0xFFFFFFFF);
    // Red now fills columns 0 to 4 and blue 5 to 9. The transform multiplies red by 0 and adds 255
    // to green, so (255, 0, 0) becomes (0, 255, 0) and (0, 0, 255) becomes (0, 255, 255). It
    // touches the drawn source only, not the white beyond it.
    halved->draw(source.get(), Matrix(0.5, 0, 0, 1, 0, 0), rt::ColorTransform(0, 1, 1, 1, 0, 255, 0, 0));
    EXPECT_EQ(halved->getPixel(2, 5), 0x00FF00u);   // red turned green
    EXPECT_EQ(halved->getPixel(7, 5), 0x00FFFFu);   // blue gained green
    EXPECT_EQ(halved->getPixel(15, 5), 0xFFFFFFu);  // beyond the halved picture

    auto clipped = make<BitmapData>(20, 10, false, 0xFFFFFFFF);
    // Empty optionals and a null blend mode name stand for no matrix, no colour change and normal
    // drawing, so the clip rectangle alone limits the result.
    clipped->draw(source.get(), std::nullopt, std::nullopt, QString(), Rectangle(0, 0, 5, 10));
    EXPECT_EQ(clipped->getPixel(2, 5), 0xFF0000u);
    EXPECT_EQ(clipped->getPixel(7, 5), 0xFFFFFFu);
}

TEST_F(Pictures, SmoothingBlendsNeighboursWhenAPictureIsEnlarged) {
    auto source = make<BitmapData>(2, 1, false, 0xFF000000);
    source->setPixel(1, 0, 0xFFFFFF);
    for (bool smooth : {false, true}) {
        auto big = make<BitmapData>(20, 10, false, 0);
        big->draw(source.get(), Matrix(10, 0, 0, 10, 0, 0), std::nullopt, QString(), std::nullopt, smooth);
        // Each source pixel covers ten columns, black in 0 to 9 and white in 10 to 19. Column 9 is
        // the last black one: the nearest pixel gives exactly 0 there, while smoothing mixes in
        // the white neighbour.
        const int middle = int(big->getPixel(9, 5) & 0xFF);
        if (smooth) EXPECT_GT(middle, 40) << "smoothed";
        else EXPECT_EQ(middle, 0) << "nearest pixel";
    }
}

TEST_F(Pictures, AnErasingChildClearsWhatLiesBeneathItInTheGroup) {
    auto group = make<rt::Sprite>();
    group->addChild(box(0, 0, 40, 40, 0x0000FF).get());
    auto rubber = make<rt::Shape>();
    // The stroke is 10 thick and centred on y = 20, so it covers rows 15 to 25. The point at y = 5
    // lies outside and must keep its blue.
    rubber->graphics()->lineStyle(10, 0x000000);
    rubber->graphics()->moveTo(0, 20);
    rubber->graphics()->lineTo(40, 20);
    rubber->setBlendMode(rt::BlendMode::ERASE);
    group->addChild(rubber.get());

    auto picture = make<BitmapData>(40, 40, true, 0);
    picture->draw(group.get());
    EXPECT_EQ(picture->getPixel32(20, 20), 0u);
    EXPECT_EQ(picture->getPixel32(20, 5), 0xFF0000FFu);

    // Back to normal compositing, the stroke paints again.
    rubber->setBlendMode(rt::BlendMode::NORMAL);
    auto again = make<BitmapData>(40, 40, true, 0);
    again->draw(group.get());
    EXPECT_EQ(again->getPixel32(20, 20), 0xFF000000u);
}

TEST_F(Pictures, DrawingWithABlendModeCombinesWithWhatIsThere) {
    auto target = make<BitmapData>(10, 10, true, 0xFFFF0000);
    auto hole = box(0, 0, 5, 10, 0x000000);
    // Erasing takes away alpha where the box is opaque, here in the left five columns. The box's
    // black never appears in the target.
    target->draw(hole.get(), std::nullopt, std::nullopt, rt::BlendMode::ERASE);
    EXPECT_EQ(target->getPixel32(2, 2), 0u);
    EXPECT_EQ(target->getPixel32(7, 2), 0xFFFF0000u);

    auto grey = make<BitmapData>(10, 10, false, 0xFF808080);
    auto red = make<BitmapData>(10, 10, false, 0xFFFF0000);
    // Each channel is the product of both over 255: red 128 × 255 / 255 = 128, green and blue 128
    // × 0 = 0.
    grey->draw(red.get(), std::nullopt, std::nullopt, rt::BlendMode::MULTIPLY);
    EXPECT_TRUE(near(grey->getPixel32(5, 5), 0xFF800000, 1)) << hex(grey->getPixel32(5, 5));
}

TEST_F(Pictures, AColourMatrixTurnsRedGreyAndKeepsAlpha) {
    // There are four rows of five numbers, one row for each of red, green, blue and alpha: the
    // factors of the four input channels, then an offset. The first three rows are equal, which
    // makes the result grey, and the last passes alpha through.
    const std::vector<double> grey = {0.2225, 0.7169, 0.0606, 0, 0, 0.2225, 0.7169, 0.0606, 0, 0,
                                      0.2225, 0.7169, 0.0606, 0, 0, 0,      0,      0,      1, 0};
    auto bd = make<BitmapData>(2, 2, true, 0xFFFF0000);
    bd->setPixel32(1, 1, 0x80FF0000);
    auto filter = make<rt::ColorMatrixFilter>(grey);
    // Source and target are the same picture, so the filter must also work in place.
    bd->applyFilter(bd.get(), bd->rect(), Point(0, 0), filter.get());
    EXPECT_EQ(bd->getPixel32(0, 0), 0xFF393939u);  // 0.2225 × 255 ≈ 57
    EXPECT_EQ(bd->getPixel32(1, 1) >> 24, 0x80u);
    EXPECT_TRUE(near(bd->getPixel32(1, 1), 0x80393939u, 2)) << hex(bd->getPixel32(1, 1));
}

TEST_F(Pictures, ALowQualityBlurSpreadsAPixelOverItsBoxOnce) {
    auto bd = make<BitmapData>(11, 11, false, 0xFF000000);
    bd->setPixel(5, 5, 0xFFFFFF);
    auto blur = make<rt::BlurFilter>(3, 3, rt::BitmapFilterQuality::LOW);
    bd->applyFilter(bd.get(), bd->rect(), Point(0, 0), blur.get());
    const int v = int(bd->getPixel(5, 5) & 0xFF);
    // The single white pixel is shared among the nine of its box, 255 / 9 = 28. The tolerance of 1
    // allows for rounding in either pass.
    EXPECT_NEAR(v, 255 / 9, 1);
    EXPECT_EQ(bd->getPixel(4, 4), bd->getPixel(5, 5));  // the 3 × 3 box is even
    EXPECT_EQ(bd->getPixel(3, 5), 0u);                 // one pass spreads no further
}

// The blur against the plain definition: each channel the average (rounded down) of the box
// around the pixel, edge pixels repeated, rows first, then columns.
QImage referenceBlur(QImage image, int sx, int sy) {
    const int w = image.width(), h = image.height();
    auto pass = [&](int size, bool rows) {
        if (size <= 1) return;
        // An even box cannot be centred and reaches one pixel further to the right or down: for
        // size 4, before is 1 and after is 2.
        const int before = (size - 1) / 2, after = size - 1 - before;
        // The pass reads from a copy, because pixels already averaged in image would otherwise
        // enter the sums of their neighbours.
        const QImage src = image.copy();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = -before; k <= after; ++k) {
                    const QRgb p = rows ? src.pixel(std::clamp(x + k, 0, w - 1), y) : src.pixel(x, std::clamp(y + k, 0, h - 1));
                    sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                }
                // The integer division rounds down in each pass, not once at the end. The order of
                // the two passes can therefore change a value, and an exact comparison needs the
                // same order on both sides.
                image.setPixel(x, y, qRgba(sum[1] / size, sum[2] / size, sum[3] / size, sum[0] / size));
            }
    };
    pass(sx, true);
    pass(sy, false);
    return image;
}

TEST_F(Pictures, ABlurIsTheAverageOfTheBoxAroundEachPixelUpToTheEdges) {
    // The cases cover odd and even boxes, different sizes for each direction, pictures one pixel
    // wide or high, a box of 255 far larger than its 7 × 7 picture, where most samples are
    // repeated edge pixels, and a size of 1, which leaves that direction unblurred.
    struct Case {
        int w, h, sx, sy;
    } cases[] = {{23, 17, 15, 15}, {23, 17, 4, 4}, {5, 40, 9, 2}, {40, 5, 2, 9}, {1, 9, 5, 5}, {9, 1, 5, 5},
                 {7, 7, 255, 255}, {31, 29, 1, 6}};
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        QImage image(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int a = int(seed >> 24), v = int((seed >> 8) & 0xFF) * a / 255;
                // The image format holds colours already multiplied by alpha, so no channel may
                // exceed a. The formulas ensure it: v is scaled by a / 255, the remainder modulo a
                // + 1 is at most a, and a - v lies between 0 and a. Adding 1 also avoids dividing
                // by zero when a is 0.
                image.setPixel(x, y, qRgba(v, (v * 7) % (a + 1), a - v, a));
            }
        QImage blurred = image.copy();
        rt::BlurFilter(c.sx, c.sy, 1).apply(blurred);
        const QImage expected = referenceBlur(image, c.sx, c.sy);
        // Differences are counted so that a wrong blur gives one message per case, not one per
        // pixel.
        int differing = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) differing += blurred.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " box " << c.sx << "x" << c.sy;
    }
}

TEST_F(Pictures, ClonesAreIndependentAndDisposedPicturesAreEmpty) {
    auto bd = make<BitmapData>(10, 10, false, 0xFF00FF00);
    auto copy = bd->clone();
    bd->setPixel(0, 0, 0xFF0000);
    EXPECT_EQ(copy->getPixel(0, 0), 0x00FF00u);

    auto stage = makeStage(20, 20);
    // The Bitmap shows bd itself, not a copy of it. That is why disposing bd below empties what is
    // on the stage and leaves the white background.
    auto shown = make<rt::Bitmap>(bd.get());
    stage->addChild(shown.get());
    EXPECT_PIXEL(stage->renderImage(), 5, 5, 0xFF00FF00);
    bd->dispose();
    EXPECT_EQ(bd->width(), 0);
    EXPECT_EQ(bd->getPixel(5, 5), 0u);
    EXPECT_PIXEL(stage->renderImage(), 5, 5, 0xFFFFFFFF);  // the Bitmap shows nothing now
    EXPECT_EQ(shown->width(), 0);
    // A disposed picture is tried both as target and as source. Neither call may fail, and drawing
    // from it must leave the other picture as it was.
    bd->draw(copy.get());  // harmless
    copy->draw(bd.get());
    EXPECT_EQ(copy->getPixel(5, 5), 0x00FF00u);
    EXPECT_EQ(bd->clone()->width(), 0);
    EXPECT_TRUE(bd->encode(Rectangle(0, 0, 10, 10), rt::PNGEncoderOptions()).isEmpty());
}

TEST_F(Pictures, JpegQualityIsCutToAWholeNumberAndDecidesTheSize) {
    auto bd = noisy(64, 64);
    auto jpeg = [&](double q) { return bd->encode(bd->rect(), rt::JPEGEncoderOptions(q)); };
    const QByteArray q10 = jpeg(10), q50 = jpeg(50), q90 = jpeg(90), q99 = jpeg(99), q99_9 = jpeg(99.9), q100 = jpeg(100);
    EXPECT_TRUE(q10.startsWith("\xFF\xD8\xFF"));
    EXPECT_LT(q10.size(), q50.size());
    EXPECT_LT(q50.size(), q90.size());
    // The fraction is cut, not rounded: 99.9 gives the same bytes as 99. Rounding would give those
    // of 100, which the next line shows to be different.
    EXPECT_EQ(q99_9, q99);
    EXPECT_NE(q99, q100);
    // Qualities outside 0 to 100 are brought to the nearer end instead of being refused.
    EXPECT_EQ(rt::JPEGEncoderOptions(150).quality, 100);
    EXPECT_EQ(rt::JPEGEncoderOptions(-3).quality, 0);

    const QImage back = decoded(q100);
    ASSERT_EQ(back.size(), QSize(64, 64));
    double error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = back.pixel(x, y), b = bd->getPixel32(x, y);
            // JPEG loses detail even at quality 100, so the pixels are not compared one by one.
            // The differences of all three channels are summed and divided by 64 × 64 × 3 = 12288
            // samples.
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(error / (64 * 64 * 3), 6);  // on average within a few shades
}

TEST_F(Pictures, PngKeepsEveryPixelAndFastCompressionTradesSize) {
    auto bd = make<BitmapData>(64, 32, true, 0);
    // Alpha rises with x from 0 to 252 in steps of 4, so the picture holds fully transparent,
    // nearly opaque and many partly transparent pixels, each with colours that vary along both
    // axes.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) bd->setPixel32(x, y, uint32_t((x * 4) & 0xFF) << 24 | uint32_t(x * 3) << 16 | uint32_t(y * 8));
    const QByteArray fast = bd->encode(bd->rect(), rt::PNGEncoderOptions(true));
    const QByteArray normal = bd->encode(bd->rect(), rt::PNGEncoderOptions(false));
    ASSERT_TRUE(fast.startsWith("\x89PNG\r\n\x1A\n"));
    // Byte 25 is the colour type: 8 bytes of signature, 4 of length and 4 of chunk name come
    // first, then width and height with 4 each and the bit depth with 1.
    EXPECT_EQ(uchar(fast[25]), 6);  // colour type RGBA
    EXPECT_LT(normal.size(), fast.size());
    for (const QByteArray& png : {fast, normal}) {
        auto back = make<BitmapData>(decoded(png), true);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (!near(back->getPixel32(x, y), bd->getPixel32(x, y), 0)) ++differing;
        EXPECT_EQ(differing, 0);
    }

    auto opaque = make<BitmapData>(30, 20, false, 0xFF336699);
    // Only the given part is encoded, so the result measures 10 × 8. An opaque picture is written
    // without an alpha channel, which the colour type below shows.
    const QByteArray part = opaque->encode(Rectangle(5, 5, 10, 8), rt::PNGEncoderOptions());
    EXPECT_EQ(uchar(part[25]), 2);  // colour type RGB
    const QImage back = decoded(part);
    EXPECT_EQ(back.size(), QSize(10, 8));
    EXPECT_EQ(back.pixel(3, 3), 0xFF336699u);
}

TEST_F(Pictures, MasksInsideADrawnObjectStayInPlace) {
    auto stage = makeStage();
    auto panel = make<rt::Sprite>();
    panel->setX(50);
    panel->setY(40);
    panel->setScaleX(2);
    stage->addChild(panel.get());
    auto content = box(0, 0, 40, 20, 0x0000FF);
    auto window = box(5, 0, 10, 20, 0, 0);
    panel->addChild(content.get());
    panel->addChild(window.get());
    content->setMask(window.get());

    auto bd = make<BitmapData>(40, 20, true, 0);
    // The mask lets through x from 5 to 15. If the panel's scale of 2 slipped into the mask, it
    // would reach from 10 to 30 and column 20 would be blue, so the last check guards against
    // that.
    bd->draw(panel.get());  // in the panel's own space: no offset, no scale
    EXPECT_EQ(bd->getPixel32(2, 10), 0u);
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(20, 10), 0u);
}
