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
#include "support/Pictures.h"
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

using pictures::differingPixels;
using pictures::hex;
using pictures::near;
using pictures::pixel;
using pictures::readGolden;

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
