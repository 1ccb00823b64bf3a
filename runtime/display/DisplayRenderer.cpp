#include "runtime/display/DisplayRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "runtime/display/BitmapFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/PixelMemory.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/Rectangle.h"

namespace rt {

namespace {

QPainter::CompositionMode compositionFor(const QString& mode) {
    if (mode == BlendMode::MULTIPLY) return QPainter::CompositionMode_Multiply;
    if (mode == BlendMode::SCREEN) return QPainter::CompositionMode_Screen;
    if (mode == BlendMode::LIGHTEN) return QPainter::CompositionMode_Lighten;
    if (mode == BlendMode::DARKEN) return QPainter::CompositionMode_Darken;
    if (mode == BlendMode::DIFFERENCE) return QPainter::CompositionMode_Difference;
    if (mode == BlendMode::ADD) return QPainter::CompositionMode_Plus;
    if (mode == BlendMode::OVERLAY) return QPainter::CompositionMode_Overlay;
    if (mode == BlendMode::HARDLIGHT) return QPainter::CompositionMode_HardLight;
    if (mode == BlendMode::ERASE) return QPainter::CompositionMode_DestinationOut;
    if (mode == BlendMode::ALPHA) return QPainter::CompositionMode_DestinationIn;
    return QPainter::CompositionMode_SourceOver;
}

bool isNormal(const QString& mode) { return mode.isEmpty() || mode == BlendMode::NORMAL; }

// A child that erases or masks by alpha works on its parent's own pixels: the parent is drawn
// as a group of its own, so that it does not cut into what lies below the parent.
bool hasEraseChild(const DisplayObject& o) {
    if (const auto* kids = o.childList())
        for (const auto& c : *kids)
            if (c->blendMode() == BlendMode::ERASE || c->blendMode() == BlendMode::ALPHA) return true;
    return false;
}

void drawContent(const DisplayObject& o, const RenderContext& ctx) {
    ctx.painter->setTransform(ctx.transform);
    DrawnPart* part = ctx.part;
    // An ancestor of a cover draws its own content below the cover's children.
    if (!part || part->below || part->reached || !part->isAncestor(&o)) {
        RenderContext own = ctx;
        o.render(own);
    }
    if (const auto* kids = o.childList()) {
        const std::vector<Ref<DisplayObject>> snapshot = *kids;
        for (const auto& c : snapshot) {
            DisplayRenderer::renderChild(*c, ctx);
            if (part && part->below && part->reached) break;
        }
    }
}

void drawLayer(const DisplayObject& o, const RenderContext& ctx, const QString& blend,
               const std::vector<Ref<BitmapFilter>>& filters) {
    QPainter& p = *ctx.painter;
    Rectangle b;
    if (!o.subtreeBounds(ctx.transform, true, b)) return;
    int pad = 2;
    for (const auto& f : filters) pad += f->padding();
    QRect device = QRectF(b.x, b.y, b.width, b.height).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    QRect target(0, 0, p.device()->width(), p.device()->height());
    device = device.intersected(target.adjusted(-pad, -pad, pad, pad));
    if (device.isEmpty()) return;

    QImage layer = PixelMemory::image(device.width(), device.height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    layer.fill(Qt::transparent);
    RenderContext inner = ctx;
    double opacity = 1;
    // The group is drawn opaque and faded as a whole.
    if (ctx.colour.alphaOffset == 0) {
        opacity = std::clamp(ctx.colour.alphaMultiplier, 0.0, 1.0);
        inner.colour.alphaMultiplier = 1;
    }
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        const QTransform shift = QTransform::fromTranslate(-device.x(), -device.y());
        inner.painter = &lp;
        inner.transform = ctx.transform * shift;
        // The whole layer is drawn, whatever part of it is wanted: filters read around each pixel.
        inner.cull = QRect(QPoint(0, 0), device.size());
        inner.globalToDevice = ctx.globalToDevice * shift;
        drawContent(o, inner);
    }
    for (const auto& f : filters) f->apply(layer);
    p.save();
    p.resetTransform();
    p.setOpacity(p.opacity() * opacity);
    p.setCompositionMode(compositionFor(blend));
    p.drawImage(device.topLeft(), layer);
    p.restore();
}

void drawBody(const DisplayObject& o, const RenderContext& ctx, const QString& blend,
              const std::vector<Ref<BitmapFilter>>& filters, const DisplayObject* mask) {
    QPainter& p = *ctx.painter;
    bool clipped = false;
    if (mask) {
        QPainterPath clip;
        mask->addSubtreeShape(clip, mask->concatenatedMatrix().toQTransform() * ctx.globalToDevice);
        if (clip.isEmpty()) return;
        p.save();
        p.resetTransform();
        p.setClipPath(clip, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        clipped = true;
    }
    if (!filters.empty() || !isNormal(blend) || hasEraseChild(o)) drawLayer(o, ctx, blend, filters);
    else drawContent(o, ctx);
    if (clipped) p.restore();
}

}  // namespace

namespace {
// Whether any of the subtree, drawn through `transform`, may fall on the pixels wanted.
bool mayShow(const DisplayObject& o, const QTransform& transform, const QRect& cull) {
    if (cull.isNull()) return true;
    Rectangle b;
    if (!o.localBounds(true, b)) return false;
    // Antialiased edges and smoothed pictures reach a pixel past the bounds; filters spread further.
    int pad = 2;
    for (const auto& f : o.filters()) pad += f->padding();
    return transform.mapRect(QRectF(b.x, b.y, b.width, b.height)).adjusted(-pad, -pad, pad, pad).intersects(QRectF(cull));
}

// Whether the child is outside the part of the display list being drawn.
bool outsidePart(const DisplayObject& child, DrawnPart* part) {
    if (!part) return false;
    if (part->reached) return part->below;
    if (&child == part->cover) {
        part->reached = true;
        return part->below;
    }
    // Before the cover: below it, unless it holds the cover.
    return !part->below && !part->isAncestor(&child);
}

void drawChild(const DisplayObject& child, const RenderContext& parent) {
    if (!child.visible() || child.isMask()) return;
    RenderContext ctx = parent;
    ctx.transform = child.localMatrix().toQTransform() * parent.transform;
    if (!mayShow(child, ctx.transform, parent.cull)) return;
    ctx.colour = parent.colour.appliedAfter(child.colorTransform());
    if (ctx.invisible()) return;
    drawBody(child, ctx, child.blendMode(), child.filters(), child.mask());
}

}  // namespace

void DisplayRenderer::renderChild(const DisplayObject& child, const RenderContext& parent) {
    DrawnPart* part = parent.part;
    if (outsidePart(child, part)) return;
    const bool holdsCover = part && !part->reached && part->isAncestor(&child);
    drawChild(child, parent);
    // Whatever of it was drawn, what follows it in the list is drawn after the cover: a hidden
    // or culled ancestor does not hide that order.
    if (holdsCover) part->reached = true;
}

void DisplayRenderer::renderSource(const DisplayObject& source, const RenderContext& context, const QString& blendMode) {
    static const std::vector<Ref<BitmapFilter>> none;
    drawBody(source, context, blendMode, none, nullptr);
}

}  // namespace rt
