/*
 * Maps each pixel's red, green, blue and alpha through the matrix, working on a converted copy
 * that replaces the caller's image at the end.
 */
#include "runtime/display/ColorMatrixFilter.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include "runtime/system/ClassRegistry.h"

namespace rt {

ColorMatrixFilter::ColorMatrixFilter(std::vector<double> m) : matrix(std::move(m)) {
    // apply() reads 20 entries without checking, so code that assigns the public matrix later must
    // keep that size.
    if (matrix.size() != 20) matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}

void ColorMatrixFilter::apply(QImage& image) const {
    const bool opaque = image.format() == QImage::Format_RGB32;
    // Premultiplied colour is already scaled by alpha, so an offset would weigh differently at
    // each alpha level; ARGB32 holds the plain channels.
    QImage work = image.convertToFormat(QImage::Format_ARGB32);
    const double* m = matrix.data();
    auto clampRound = [](double v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(std::lround(v)); };
    for (int y = 0; y < work.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            const double r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]), a = qAlpha(row[x]);
            const int nr = clampRound(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
            const int ng = clampRound(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
            const int nb = clampRound(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
            // RGB32 carries no alpha, so the fourth row is ignored for it.
            const int na = opaque ? 255 : clampRound(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
            row[x] = qRgba(nr, ng, nb, na);
        }
    }
    image = work.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

RT_REGISTER_CLASS(ColorMatrixFilter, "rt.filters::ColorMatrixFilter", "rt.filters::BitmapFilter")

}  // namespace rt
