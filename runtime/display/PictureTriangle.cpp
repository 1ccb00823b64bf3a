/*
 * Rasterises one textured triangle row by row. The corners go to device pixels through the
 * painter's transform, and the inverse of the whole picture-to-device map leads pixel centres back
 * to spots in the picture. The three edges give a row its span, and fixed-point steps walk the
 * picture along it. The refusals come before the first write, so a caller told false can still
 * paint the triangle another way.
 */
#include "runtime/display/PictureTriangle.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {

namespace {

bool isPlain32(QImage::Format f) { return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32; }

// Each colour channel of a premultiplied pixel times a / 255, rounded.
uint32_t byteMul(uint32_t x, uint32_t a) {
    // Works on two channels at once, each in a 16-bit lane, and divides by 255 with shifts: 128 *
    // 128 = 16384, plus 64, plus 128, shifted right by 8, gives 64.
    uint32_t t = (x & 0xFF00FF) * a;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    x = ((x >> 8) & 0xFF00FF) * a;
    x = (x + ((x >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return x | t;
}

// An edge with its ends ordered top to bottom (then left to right), so that the two triangles
// sharing it find exactly the same crossings.
struct Edge {
    double top, bottom, x, slope;

    Edge(QPointF a, QPointF b) {
        if (b.y() < a.y() || (b.y() == a.y() && b.x() < a.x())) std::swap(a, b);
        top = a.y();
        bottom = b.y();
        x = a.x();
        slope = bottom > top ? (b.x() - a.x()) / (bottom - top) : 0;
    }
    // Half-open, so where one edge ends and the next begins on a row's centre line, only the lower
    // one counts. A horizontal edge has top equal to bottom and crosses nothing.
    bool crosses(double y) const { return top <= y && y < bottom; }
    double at(double y) const { return x + (y - top) * slope; }
};

}  // namespace

bool fillPictureTriangle(QPainter& painter, const QPointF (&corners)[3], const QImage& picture,
                         const QTransform& pictureToLocal) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return false;
    auto& target = static_cast<QImage&>(*device);
    if (!isPlain32(target.format()) || !isPlain32(picture.format()) || picture.isNull()) return false;
    if (painter.hasClipping() || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    const QTransform toDevice = painter.combinedTransform();
    if (toDevice.type() == QTransform::TxProject) return false;
    bool invertible = false;
    // The left factor applies first: picture to local, then local to device. Inverted, it takes
    // device pixels to the picture.
    const QTransform toPicture = (pictureToLocal * toDevice).inverted(&invertible);
    if (!invertible) return false;

    const QPointF p[3] = {toDevice.map(corners[0]), toDevice.map(corners[1]), toDevice.map(corners[2])};
    const Edge edges[3] = {Edge(p[0], p[1]), Edge(p[1], p[2]), Edge(p[2], p[0])};
    const double top = std::min({p[0].y(), p[1].y(), p[2].y()});
    const double bottom = std::max({p[0].y(), p[1].y(), p[2].y()});
    if (!std::isfinite(top) || !std::isfinite(bottom)) return true;  // nothing to fill
    // From the first row whose centre is not above the top to the one before the centre reaches
    // the bottom: 1.2 to 3.5 gives rows 1 and 2.
    const int firstRow = int(std::max(0.0, std::ceil(top - 0.5)));
    const int endRow = int(std::min(double(target.height()), std::ceil(bottom - 0.5)));

    // Picture coordinates in 16.16 fixed point, held within the picture (its edge pixels go on).
    constexpr double one = 65536;
    // The largest position whose whole part is still the last column: for a width of 10, 655359 >>
    // 16 is 9.
    const int64_t maxU = int64_t(picture.width()) * 65536 - 1;
    const int64_t maxV = int64_t(picture.height()) * 65536 - 1;
    const int64_t stepU = std::llround(toPicture.m11() * one);
    const int64_t stepV = std::llround(toPicture.m12() * one);
    const auto* source = reinterpret_cast<const uint32_t*>(picture.constBits());
    const qsizetype sourceStride = picture.bytesPerLine() / 4;
    const bool opaque = picture.format() == QImage::Format_RGB32;
    const uint32_t keepOpaque = target.format() == QImage::Format_RGB32 ? 0xFF000000u : 0;

    for (int y = firstRow; y < endRow; ++y) {
        const double cy = y + 0.5;
        double left = INFINITY, right = -INFINITY;
        for (const Edge& e : edges) {
            if (!e.crosses(cy)) continue;
            const double x = e.at(cy);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // A row that no edge crosses still has left at plus infinity and is skipped here.
        if (!(left < right)) continue;
        const int x0 = int(std::max(0.0, std::ceil(left - 0.5)));
        const int x1 = int(std::min(double(target.width()), std::ceil(right - 0.5)));
        if (x0 >= x1) continue;
        const double cx = x0 + 0.5;
        // Worked out afresh for each row, from the x0 already cut to the target, so the rounding
        // of the steps does not build up from row to row.
        int64_t u = std::llround((toPicture.m11() * cx + toPicture.m21() * cy + toPicture.dx()) * one);
        int64_t v = std::llround((toPicture.m12() * cx + toPicture.m22() * cy + toPicture.dy()) * one);
        auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y));
        // The position changes evenly along the row, so when both ends are within the picture,
        // everything between them is too.
        const int64_t lastU = u + stepU * (x1 - 1 - x0), lastV = v + stepV * (x1 - 1 - x0);
        const bool inside = std::min(u, lastU) >= 0 && std::max(u, lastU) <= maxU && std::min(v, lastV) >= 0 &&
                            std::max(v, lastV) <= maxV;
        if (inside && opaque) {
            // The common case, kept lean: every centre on the picture, every pixel copied.
            for (int x = x0; x < x1; ++x, u += stepU, v += stepV)
                out[x] = source[(v >> 16) * sourceStride + (u >> 16)] | 0xFF000000u;
            continue;
        }
        for (int x = x0; x < x1; ++x, u += stepU, v += stepV) {
            const uint32_t s = source[(std::clamp<int64_t>(v, 0, maxV) >> 16) * sourceStride +
                                      (std::clamp<int64_t>(u, 0, maxU) >> 16)];
            const uint32_t alpha = s >> 24;
            // The alpha byte of an RGB32 picture does not count, so opaque is tested first. Fully
            // transparent pixels leave the target as it was.
            if (opaque || alpha == 0xFF) out[x] = s | 0xFF000000u;
            else if (alpha) out[x] = (s + byteMul(out[x], 255 - alpha)) | keepOpaque;
        }
    }
    return true;
}

}  // namespace rt
