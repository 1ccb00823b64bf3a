#pragma once
// The bitmap work the program does on pictures it downloads, captures or draws: scaling to a
// target size (cover, fit or stretch), rotation by any angle, grey, and JPEG or PNG bytes.
// Every operation but setGrayScale returns a new bitmap or byte array and leaves its source as
// it was. A null bitmap throws the runtime's null-reference error.
#include <cstdint>

#include "runtime/core/Ref.h"

namespace rt {
class BitmapData;
class ByteArray;
}  // namespace rt

class BitmapEffects {
public:
    /// The fill of the new canvases of changeSize (ARGB; 0 is fully transparent).
    static uint32_t backGroundColor;

    /// Turns the bitmap grey in place (0.2225 R + 0.7169 G + 0.0606 B; alpha kept) and returns it.
    static rt::BitmapData* setGrayScale(rt::BitmapData* bitmap);
    /// The picture scaled to width × height. With keepRatio one factor serves both axes: the
    /// smaller one with fitInside (bands around the picture), else the larger (the overflow is
    /// cut), and the picture is centred. With exactCanvas the result is exactly width × height;
    /// without it the result has the scaled size and no offset.
    static rt::Ref<rt::BitmapData> changeSize(const rt::BitmapData* bitmap, double width, double height,
                                              bool keepRatio = true, bool fitInside = false, bool exactCanvas = true);
    /// The whole picture turned clockwise by `angle` degrees, in a bitmap just large enough.
    static rt::Ref<rt::BitmapData> rotateBitmapData(const rt::BitmapData* bitmap, double angle = 90);
    /// JPEG bytes of the whole bitmap; the quality is cut to a whole number 0 .. 100.
    static rt::Ref<rt::ByteArray> createJPG(const rt::BitmapData* bitmap, double quality = 100);
    /// PNG bytes of the whole bitmap, compressed for speed.
    static rt::Ref<rt::ByteArray> createPNG(const rt::BitmapData* bitmap);
};
