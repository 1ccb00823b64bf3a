#include "runtime/display/RenderContext.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <list>
#include <optional>

#include "runtime/display/PixelMemory.h"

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

// Large pictures drawn at a scale, at the scale of the target. The painter blends a picture it
// scales with a constant alpha one pixel at a time, several times slower than one it draws
// unscaled: a picture of the whole screen faded in over a few frames (a window's blurred
// background) cost most of each frame. Such a picture is scaled once, the way the painter samples
// it, into a copy that then draws unscaled; a copy is made for a faded picture and used, while it
// lasts, whatever the alpha. One copy is kept (copies of screen-sized pictures are large): the
// background of the window opened last.
struct ScaledCopy {
    qint64 key;
    QTransform scale;  // the scale and the fraction of a pixel the picture was placed at
    bool smooth;
    QPoint offset;     // of the copy's top-left from the whole pixel the picture is placed at
    QImage copy;
};
std::optional<ScaledCopy>& keptCopy() {
    static std::optional<ScaledCopy> kept;
    return kept;
}

// Whether the picture drawn through `t` covers at least half of the target: smaller ones cost
// too little to be worth a copy.
bool coversHalf(const QImage& image, const QTransform& t, const QPaintDevice& target) {
    const double pixels = image.width() * t.m11() * image.height() * t.m22();
    return pixels * 2 >= double(target.width()) * target.height();
}

// The scale of a transform with the fractions of a pixel of its translation, and the whole pixels.
QTransform scalePart(const QTransform& t, QPoint& whole) {
    const double fx = std::floor(t.dx()), fy = std::floor(t.dy());
    whole = QPoint(int(fx), int(fy));
    return QTransform(t.m11(), 0, 0, t.m22(), t.dx() - fx, t.dy() - fy);
}

// The copy of `image` at the scale of `t` (its top-left answered in `at`, in target pixels), made
// when `make`; null when there is none.
const QImage* scaledCopy(const QImage& image, const QTransform& t, bool smooth, bool make, QPoint& at) {
    QPoint whole;
    const QTransform scale = scalePart(t, whole);
    std::optional<ScaledCopy>& kept = keptCopy();
    const qint64 key = image.cacheKey();
    if (kept && kept->key == key && kept->scale == scale && kept->smooth == smooth) {
        at = whole + kept->offset;
        return &kept->copy;
    }
    if (!make) return nullptr;
    const QRectF target = scale.mapRect(QRectF(image.rect()));
    const QRect pixels(QPoint(int(std::floor(target.left())), int(std::floor(target.top()))),
                       QPoint(int(std::ceil(target.right())) - 1, int(std::ceil(target.bottom())) - 1));
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 4 * qint64(image.width()) * image.height() + 4096)
        return nullptr;
    // An opaque picture that fills whole pixels covers all of its copy: the copy is opaque too,
    // needs no clearing first and is drawn as plain pixels, without blending.
    const bool opaque = !image.hasAlphaChannel() && target == QRectF(pixels);
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    // The copy that goes to make room lends its pixels when it has the size: they are in memory
    // already, while new ones would be faulted in inside the frame.
    QImage copy;
    if (kept) {
        if (kept->copy.size() == pixels.size() && kept->copy.format() == format && kept->copy.isDetached())
            copy = std::move(kept->copy);
        kept.reset();
    }
    if (copy.isNull()) copy = PixelMemory::image(pixels.width(), pixels.height(), format);
    if (copy.isNull()) return nullptr;
    if (!opaque) copy.fill(Qt::transparent);
    {
        QPainter p(&copy);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        p.setTransform(scale * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
        p.drawImage(QPointF(0, 0), image);
    }
    kept = ScaledCopy{key, scale, smooth, pixels.topLeft(), std::move(copy)};
    at = whole + pixels.topLeft();
    return &kept->copy;
}

}  // namespace

bool DrawnPart::isAncestor(const DisplayObject* object) const {
    return std::find(ancestors.begin(), ancestors.end(), object) != ancestors.end();
}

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
    if (colour.isAlphaOnly()) painter->setOpacity(painter->opacity() * std::clamp(colour.alphaMultiplier, 0.0, 1.0));
    const QImage& shown = colour.isAlphaOnly() ? image : colourImage(image);
    const QTransform t = painter->worldTransform();
    QPoint at;
    const QImage* copy = nullptr;
    if (t.type() == QTransform::TxScale && t.m11() > 0 && t.m22() > 0 &&
        painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
        coversHalf(image, t, *painter->device()))
        copy = scaledCopy(shown, t, smooth, painter->opacity() < 1, at);
    if (copy) {
        painter->resetTransform();
        painter->drawImage(at, *copy);
    } else {
        painter->drawImage(QPointF(0, 0), shown);
    }
    painter->restore();
}

void RenderContext::unite(QPainterPath& out, const QPainterPath& area) {
    if (area.isEmpty()) return;
    out = out.isEmpty() ? area : out.united(area);
}

}  // namespace rt
