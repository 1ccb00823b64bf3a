#include "runtime/display/RenderContext.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <list>

namespace rt {

namespace {

// A few recently tinted images: tinting is a pass over every pixel, and a tinted bitmap is
// usually drawn unchanged for many frames.
struct TintCache {
    struct Entry {
        qint64 key;
        ColorTransform ct;
        QImage result;
    };
    std::list<Entry> entries;
    static bool same(const ColorTransform& a, const ColorTransform& b) {
        return a.redMultiplier == b.redMultiplier && a.greenMultiplier == b.greenMultiplier &&
               a.blueMultiplier == b.blueMultiplier && a.alphaMultiplier == b.alphaMultiplier &&
               a.redOffset == b.redOffset && a.greenOffset == b.greenOffset && a.blueOffset == b.blueOffset &&
               a.alphaOffset == b.alphaOffset;
    }
};
TintCache& tintCache() {
    static TintCache c;
    return c;
}

QImage tint(const QImage& source, const ColorTransform& ct) {
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) row[x] = ct.apply(row[x]);
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QColor RenderContext::color(uint32_t rgb, double alpha) const {
    int a = int(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
    return QColor::fromRgba(colour.apply(uint32_t(a) << 24 | (rgb & 0xFFFFFF)));
}

bool RenderContext::invisible() const { return colour.alpha(255) <= 0; }

QImage RenderContext::colourImage(const QImage& image) const {
    if (colour.isAlphaOnly()) return image;
    TintCache& cache = tintCache();
    const qint64 key = image.cacheKey();
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if (it->key == key && TintCache::same(it->ct, colour)) {
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            return it->result;
        }
    }
    QImage result = tint(image, colour);
    cache.entries.push_front({key, colour, result});
    if (cache.entries.size() > 16) cache.entries.pop_back();
    return result;
}

void RenderContext::drawImage(const QImage& image, bool smooth) const {
    if (image.isNull() || invisible()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (colour.isAlphaOnly()) {
        painter->setOpacity(painter->opacity() * std::clamp(colour.alphaMultiplier, 0.0, 1.0));
        painter->drawImage(QPointF(0, 0), image);
    } else {
        painter->drawImage(QPointF(0, 0), colourImage(image));
    }
    painter->restore();
}

void RenderContext::unite(QPainterPath& out, const QPainterPath& area) {
    if (area.isEmpty()) return;
    out = out.isEmpty() ? area : out.united(area);
}

}  // namespace rt
