#pragma once
// Driving the drawing and text pads in tests: the shipped art and texts on a device's stage
// (RootTest), pictures made in memory or as file bytes, strokes and pinches by touch.
//
//   struct MyTest : padtest::PadTest {};
//   TEST_F(MyTest, Something) {
//       auto pad = addPad(rt::make<DrawPad>(0xFFFFFF, rt::Rectangle(0, 100, 600, 400)));
//       stroke({100, 300}, {300, 300});
//       roottest::tick();
//   }
#include <QImage>

#include "Lang.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/PNGEncoderOptions.h"
#include "runtime/storage/ByteArray.h"
#include "support/RootTestSupport.h"

namespace padtest {

/// A picture of one colour (0xAARRGGBB).
inline rt::Ref<rt::BitmapData> solidPicture(int width, int height, uint32_t argb) {
    return rt::make<rt::BitmapData>(width, height, true, argb);
}

/// The bytes of a PNG file of the picture.
inline rt::Ref<rt::ByteArray> pngBytes(const rt::BitmapData* picture) {
    return rt::ByteArray::fromBytes(picture->encode(picture->rect(), rt::PNGEncoderOptions()));
}

/// How many pixels of the picture are at least half opaque.
inline int inkedPixels(const rt::BitmapData* picture) {
    int n = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if ((picture->getPixel32(x, y) >> 24) >= 0x80) ++n;
    return n;
}

struct PadTest : roottest::RootTest {
    void SetUp() override {
        RootTest::SetUp();
        Lang::load(QStringLiteral("Data/language.xml"));
    }

    /// A press at `from`, a move per frame towards `to`, the release there, and a frame more.
    void stroke(rt::Point from, rt::Point to, int steps = 8) {
        roottest::drag(stage.get(), from, to, steps);
        roottest::tick();
    }

    /// Two fingers `from` apart around the centre, spread to `to` apart, one frame per step, and
    /// lifted.
    void pinch(rt::Point centre, double from, double to, int steps = 6) {
        stage->sendTouchBegin(1, centre.x - from / 2, centre.y);
        roottest::tick();
        stage->sendTouchBegin(2, centre.x + from / 2, centre.y);
        roottest::tick();
        for (int i = 1; i <= steps; ++i) {
            const double d = from + (to - from) * i / steps;
            stage->sendTouchMove(1, centre.x - d / 2, centre.y);
            stage->sendTouchMove(2, centre.x + d / 2, centre.y);
            roottest::tick();
        }
        stage->sendTouchEnd(2, centre.x + to / 2, centre.y);
        stage->sendTouchEnd(1, centre.x - to / 2, centre.y);
        roottest::tick();
    }
};

}  // namespace padtest
