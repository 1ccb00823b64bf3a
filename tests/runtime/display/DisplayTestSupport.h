#pragma once
// Shared helpers of the display tests: a fresh stage per test and pixel reading.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>

#include "runtime/display/ImageCodec.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/QStringPrinter.h"

namespace displaytest {

/// A stage of `w` × `h` pixels whose design size is the same, on a white background.
inline rt::Ref<rt::Stage> makeStage(int w = 200, int h = 150) {
    auto stage = rt::make<rt::Stage>();
    stage->setScreenSize(w, h);
    stage->setDesignSize(w, h);
    return stage;
}

/// A sprite with a filled rectangle of its own.
inline rt::Ref<rt::Sprite> box(double x, double y, double w, double h, uint32_t color = 0xFF0000, double alpha = 1) {
    auto s = rt::make<rt::Sprite>();
    s->graphics()->beginFill(color, alpha);
    s->graphics()->drawRect(0, 0, w, h);
    s->graphics()->endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

/// 0xAARRGGBB of an image pixel, unpremultiplied.
inline uint32_t pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y).rgba(); }

/// Whether two colours differ by at most `tolerance` in every channel.
inline bool near(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

/// A checked-in picture as ARGB32; a null image when the file is missing.
inline QImage readGolden(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QImage();
    bool transparent = false;
    return rt::ImageCodec::decode(f.readAll(), &transparent, nullptr).convertToFormat(QImage::Format_ARGB32);
}

/// How many pixels of two images of one size differ by more than `tolerance` in some channel.
inline int differingPixels(const QImage& a, const QImage& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(pixel(a, x, y), pixel(b, x, y), tolerance)) ++differing;
    return differing;
}

inline std::string hex(uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toStdString(); }

/// Each test starts with the default touch mode.
struct DisplayTest : ::testing::Test {
    void SetUp() override { rt::Multitouch::setInputMode(rt::MultitouchInputMode::GESTURE); }
    void TearDown() override {
        if (auto* s = rt::Sprite::draggedSprite()) s->stopDrag();
    }
};

}  // namespace displaytest

/// A pixel of a rendered image equals the expected 0xAARRGGBB colour, within 3 per channel.
#define EXPECT_PIXEL(image, x, y, expected)                                                              \
    EXPECT_TRUE(displaytest::near(displaytest::pixel(image, x, y), uint32_t(expected), 3))               \
        << "pixel (" << (x) << ", " << (y) << ") is " << displaytest::hex(displaytest::pixel(image, x, y)) \
        << ", expected " << displaytest::hex(expected)
