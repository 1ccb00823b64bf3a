/*
 * Scales, turns, greys and encodes bitmaps. The scaling and turning functions make a new canvas
 * and draw the source onto it through a matrix, the encoders wrap the encoded bytes in a byte
 * array, and the grey filter writes back into its source. The only state kept between calls is the
 * background colour that changeSize reads.
 */
#include "Tolvar/BitmapEffects.h"

#include <cmath>

#include "Tolvar/utils/NullReference.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Log.h"

using tolvar::requireObject;

uint32_t BitmapEffects::backGroundColor = 0;

rt::BitmapData* BitmapEffects::setGrayScale(rt::BitmapData* bitmap) {
    requireObject(bitmap);
    // Each row makes one output channel from red, green, blue, alpha and an offset. Three equal
    // rows give equal channels, and their weights add up to 1, so white stays white.
    const std::vector<double> grey = {
        0.2225, 0.7169, 0.0606, 0, 0,  //
        0.2225, 0.7169, 0.0606, 0, 0,  //
        0.2225, 0.7169, 0.0606, 0, 0,  //
        0,      0,      0,      1, 0,
    };
    auto filter = rt::make<rt::ColorMatrixFilter>(grey);
    bitmap->applyFilter(bitmap, rt::Rectangle(0, 0, bitmap->width(), bitmap->height()), rt::Point(0, 0), filter.get());
    return bitmap;
}

rt::Ref<rt::BitmapData> BitmapEffects::changeSize(const rt::BitmapData* bitmap, double width, double height,
                                                  bool keepRatio, bool fitInside, bool exactCanvas) {
    requireObject(bitmap);
    const double w = bitmap->width(), h = bitmap->height();
    double sx = width / w, sy = height / h, ox = 0, oy = 0;
    if (keepRatio) {
        // A 400 × 200 picture for 100 × 100 has the factors 0.25 and 0.5. Fitting takes 0.25,
        // giving 100 × 50 with oy = 25; covering takes 0.5, giving 200 × 100 with ox = -50, so 50
        // pixels are cut on each side.
        const double s = fitInside ? std::min(sx, sy) : std::max(sx, sy);
        sx = sy = s;
        ox = (width - w * s) * 0.5;
        oy = (height - h * s) * 0.5;
    }
    rt::Ref<rt::BitmapData> canvas;
    rt::Matrix matrix;
    if (exactCanvas) {
        canvas = rt::make<rt::BitmapData>(std::trunc(width), std::trunc(height), true, backGroundColor);
        matrix = rt::Matrix(sx, 0, 0, sy, ox, oy);
    } else {
        rt::trace(QStringLiteral("Change image size to : ") + rt::Value(sx).toString());
        canvas = rt::make<rt::BitmapData>(std::trunc(sx * w), std::trunc(sy * h), true, backGroundColor);
        matrix = rt::Matrix(sx, 0, 0, sy, 0, 0);
    }
    canvas->draw(bitmap, matrix, std::nullopt, QString(), std::nullopt, true);
    return canvas;
}

rt::Ref<rt::BitmapData> BitmapEffects::rotateBitmapData(const rt::BitmapData* bitmap, double angle) {
    requireObject(bitmap);
    const double r = angle / 180 * M_PI;
    const double s = std::sin(r), c = std::cos(r);
    const double w = bitmap->width(), h = bitmap->height();
    // The bounding box of the turned picture.
    const double outW = std::trunc(std::fabs(c) * w + std::fabs(s) * h);
    const double outH = std::trunc(std::fabs(s) * w + std::fabs(c) * h);
    auto result = rt::make<rt::BitmapData>(outW, outH, bitmap->transparent(), 0xFFFFFF);
    rt::Matrix matrix;
    matrix.rotate(r);
    // Turning about the origin moves part of the picture to negative coordinates, and tx and ty
    // bring it back. At 90 degrees a 400 × 200 picture needs tx = 200, its height; at 180 degrees
    // the branch below shifts it by its full width and height.
    if (s > 0) matrix.tx = s * h;
    else matrix.ty = std::fabs(s * w);
    if (c < 0) {
        matrix.ty += std::fabs(c * h);
        matrix.tx += std::fabs(c * w);
    }
    result->draw(bitmap, matrix, std::nullopt, QString(), std::nullopt, true);
    return result;
}

rt::Ref<rt::ByteArray> BitmapEffects::createJPG(const rt::BitmapData* bitmap, double quality) {
    requireObject(bitmap);
    return rt::ByteArray::fromBytes(bitmap->encode(bitmap->rect(), rt::JPEGEncoderOptions(std::trunc(quality))));
}

rt::Ref<rt::ByteArray> BitmapEffects::createPNG(const rt::BitmapData* bitmap) {
    requireObject(bitmap);
    return rt::ByteArray::fromBytes(bitmap->encode(bitmap->rect(), rt::PNGEncoderOptions(true)));
}
