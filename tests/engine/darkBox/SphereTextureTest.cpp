// The sphere display's texture: stretched with bilinear smoothing as the painter would stretch
// it, laid over white and mirrored left to right.
#include <gtest/gtest.h>

#include <QImage>

#include "darkBox/SphereTexture.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Matrix.h"
#include "support/Pictures.h"

namespace {

// Speckled colours that change at every pixel, so that a sample taken from the wrong place shows.
rt::Ref<rt::BitmapData> speckled(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * y) % 256));
    return rt::make<rt::BitmapData>(image, false);
}

// The same texture made through the painter: stretched smoothly, then drawn mirrored onto white.
rt::Ref<rt::BitmapData> paintedTexture(const rt::BitmapData& picture, double width, double height) {
    auto stretched = rt::make<rt::BitmapData>(width, height, true, 0);
    stretched->draw(&picture, rt::Matrix(width / picture.width(), 0, 0, height / picture.height(), 0, 0), std::nullopt,
                    QString(), std::nullopt, true);
    auto mirrored = rt::make<rt::BitmapData>(width, height, false, 0xFFFFFFFF);
    mirrored->draw(stretched.get(), rt::Matrix(-1, 0, 0, 1, width, 0));
    return mirrored;
}

}  // namespace

TEST(SphereTextureTest, StretchesAsThePainterDoesBothWaysAndMirrors) {
    struct Case {
        int w, h;
        double width, height;
    };
    for (const Case c : {Case{37, 23, 160, 80}, Case{300, 210, 96, 48}, Case{64, 64, 200, 100}}) {
        auto picture = speckled(c.w, c.h);
        auto made = sphereTexture(*picture, c.width, c.height);
        auto painted = paintedTexture(*picture, c.width, c.height);
        ASSERT_EQ(made->width(), int(c.width));
        ASSERT_EQ(made->height(), int(c.height));
        EXPECT_FALSE(made->transparent());
        int differing = 0;
        for (int y = 0; y < made->height(); ++y)
            for (int x = 0; x < made->width(); ++x)
                if (!pictures::near(made->getPixel(x, y), painted->getPixel(x, y), 3)) ++differing;
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " into " << c.width << "x" << c.height;
    }
}

TEST(SphereTextureTest, ClearPartsComeOutWhiteAndTheLeftEdgeGoesRight) {
    // Left column clear, right column red at half alpha; a picture 2 wide stretched to 8.
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, 0);
    image.setPixel(1, 0, qPremultiply(qRgba(255, 0, 0, 128)));
    auto made = sphereTexture(*rt::make<rt::BitmapData>(image, true), 8, 2);
    EXPECT_EQ(made->getPixel(7, 0), 0xFFFFFFu) << "the picture's left edge, clear, at the right";
    EXPECT_TRUE(pictures::near(made->getPixel(0, 1), 0xFF7F7F, 1)) << pictures::hex(made->getPixel(0, 1));
    // Five eighths of the way from the clear pixel to the red one: 80 of red's 128 alpha.
    EXPECT_TRUE(pictures::near(made->getPixel(3, 0), 0xFFAFAF, 2)) << pictures::hex(made->getPixel(3, 0));
}
