/*
 * Gives a container its own drawing, kept in a Graphics object, and runs the one drag that can be
 * under way from a static record shared by all sprites. startDrag() fills the record and moves the
 * sprite at once; dragTo() turns a stage position into the parent's coordinates, adds the stored
 * offset, holds the result within the bounds and sets the position.
 */
#include "runtime/display/Sprite.h"

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {
struct Drag {
    // Weak, so a drag does not keep its sprite alive; once the sprite is gone, dragTo() does
    // nothing.
    WeakRef<Sprite> sprite;
    std::optional<Rectangle> bounds;  // normalised: width and height not negative
    Point offset;
};
Drag& drag() {
    static Drag d;
    return d;
}

Point inParent(const Sprite& s, const Point& stagePoint) {
    return s.parent() ? s.parent()->globalToLocal(stagePoint) : stagePoint;
}
}  // namespace

Sprite::Sprite() : graphics_(make<Graphics>()) { graphics_->setOwner(this); }

// Someone may still hold the drawing.
Sprite::~Sprite() { graphics_->setOwner(nullptr); }

void Sprite::startDrag(bool lockCenter, const std::optional<Rectangle>& bounds) {
    Drag& d = drag();
    d.sprite.reset(this);
    d.bounds = bounds;
    if (d.bounds) {
        Rectangle& b = *d.bounds;
        // std::clamp in dragTo() needs its low end first: x 100 with width -30 becomes x 70 with
        // width 30.
        if (b.width < 0) b = Rectangle(b.x + b.width, b.y, -b.width, b.height);
        if (b.height < 0) b = Rectangle(b.x, b.y + b.height, b.width, -b.height);
    }
    const Point pointer = Stage::pointerPosition(stage());
    const Point p = inParent(*this, pointer);
    // A sprite at x 50 taken with the pointer at 62 gets the offset -12, so a pointer at 80 puts
    // it at 68.
    d.offset = lockCenter ? Point() : Point(x() - p.x, y() - p.y);
    dragTo(pointer);
}

void Sprite::stopDrag() {
    // A drag that belongs to another sprite goes on.
    if (drag().sprite.unsafeGet() == this) drag() = Drag();
}

Sprite* Sprite::draggedSprite() { return drag().sprite.unsafeGet(); }

void Sprite::dragTo(const Point& stagePointer) {
    Drag& d = drag();
    Ref<Sprite> s = d.sprite.lock();
    if (!s) return;
    const Point p = inParent(*s, stagePointer);
    if (std::isnan(p.x) || std::isnan(p.y)) return;
    double nx = p.x + d.offset.x, ny = p.y + d.offset.y;
    if (d.bounds) {
        nx = std::clamp(nx, d.bounds->x, d.bounds->right());
        ny = std::clamp(ny, d.bounds->y, d.bounds->bottom());
    }
    s->setX(nx);
    s->setY(ny);
}

void Sprite::render(RenderContext& ctx) const { graphics_->render(ctx); }

bool Sprite::contentBounds(Rectangle& out, bool withStrokes) const { return graphics_->bounds(out, withStrokes); }

bool Sprite::contentHitTest(double x, double y, bool shapeFlag) const {
    if (shapeFlag) return graphics_->hitTest(x, y);
    Rectangle r;
    return graphics_->bounds(r, true) && x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}

void Sprite::addContentShape(QPainterPath& out, const QTransform& toTarget) const { graphics_->addShape(out, toTarget); }

RT_REGISTER_CLASS(Sprite, "rt.display::Sprite", "rt.display::DisplayObjectContainer")

}  // namespace rt
