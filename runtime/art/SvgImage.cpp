/*
 * Draws an SVG file stretched over a box with its corner at the origin. The constructor takes the
 * parsed picture from a cache and settles the box, which drawing, bounds and hit test then share.
 * Drawing goes straight to the painter when only alpha changes, and through a temporary image when
 * the colours do.
 */
#include "runtime/art/SvgImage.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "runtime/display/RenderContext.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {

std::shared_ptr<QSvgRenderer> rendererFor(const QString& path) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.constFind(path);
    if (it != cache.constEnd()) return *it;
    auto r = std::make_shared<QSvgRenderer>(path);
    if (!r->isValid()) r.reset();
    // A failed load is kept too, as null, so a bad path is not read again, even if the file
    // appears later.
    cache.insert(path, r);
    return r;
}

}  // namespace

SvgImage::SvgImage(const QString& path, double width, double height) : renderer_(rendererFor(path)) {
    const QSizeF own = renderer_ ? QSizeF(renderer_->defaultSize()) : QSizeF();
    // Each side falls back by itself: width 40 and height 0 with a 20 by 10 picture give 40 by 10.
    width_ = width > 0 ? width : own.width();
    height_ = height > 0 ? height : own.height();
}

SvgImage::~SvgImage() = default;

bool SvgImage::canDraw(const QString& path) { return rendererFor(path) != nullptr; }

void SvgImage::render(RenderContext& ctx) const {
    if (!renderer_ || width_ <= 0 || height_ <= 0 || ctx.invisible()) return;
    QPainter& p = *ctx.painter;
    if (ctx.colour.isAlphaOnly()) {
        p.save();
        p.setOpacity(p.opacity() * std::clamp(ctx.colour.alphaMultiplier, 0.0, 1.0));
        renderer_->render(&p, QRectF(0, 0, width_, height_));
        p.restore();
        return;
    }
    // A colour transform works on pixels: draw the picture at the size it is shown, then tint it.
    const QTransform t = p.transform();
    // The lengths of the transformed axes give the scale whatever the rotation: doubled and turned
    // by 90 degrees still gives 2.
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
    const int w = std::max(1, int(std::ceil(width_ * sx))), h = std::max(1, int(std::ceil(height_ * sy)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn.
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        renderer_->render(&ip, QRectF(0, 0, w, h));
    }
    p.save();
    // Undoes the pixel scale and the rounding up: a box 10 wide shown at 1.25 gets 13 pixels,
    // drawn at 10/13.
    p.scale(width_ / w, height_ / h);
    ctx.drawImage(image, true);
    p.restore();
}

bool SvgImage::contentBounds(Rectangle& out, bool) const {
    if (width_ <= 0 || height_ <= 0) return false;
    out = Rectangle(0, 0, width_, height_);
    return true;
}

bool SvgImage::contentHitTest(double x, double y, bool) const {
    return x >= 0 && y >= 0 && x <= width_ && y <= height_;
}

RT_REGISTER_CLASS(SvgImage, "rt.art::SvgImage", "rt.display::Shape")

}  // namespace rt
