/*
 * Passes painting, bounds, hit tests and mask outlines on to one Graphics object, which is made
 * with the shape and has its owner cleared when the shape goes.
 */
#include "runtime/display/Shape.h"

#include "runtime/system/ClassRegistry.h"

namespace rt {

Shape::Shape() : graphics_(make<Graphics>()) { graphics_->setOwner(this); }

// Someone may still hold the drawing.
Shape::~Shape() { graphics_->setOwner(nullptr); }

void Shape::render(RenderContext& ctx) const { graphics_->render(ctx); }

bool Shape::contentBounds(Rectangle& out, bool withStrokes) const { return graphics_->bounds(out, withStrokes); }

bool Shape::contentHitTest(double x, double y, bool shapeFlag) const {
    // Without shapeFlag the box around the drawing decides, strokes included, and its edges count
    // as hits.
    if (shapeFlag) return graphics_->hitTest(x, y);
    Rectangle r;
    return graphics_->bounds(r, true) && x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}

void Shape::addContentShape(QPainterPath& out, const QTransform& toTarget) const { graphics_->addShape(out, toTarget); }

RT_REGISTER_CLASS(Shape, "rt.display::Shape", "rt.display::DisplayObject")

}  // namespace rt
