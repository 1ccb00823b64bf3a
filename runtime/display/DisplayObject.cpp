/*
 * Keeps the state of one node of the display tree and derives matrices, bounds and hit tests from
 * it by walking up the parents or down the children. Setters that change the picture first report
 * it through willMove or willRepaint and then store the value, so damage is noted while the object
 * still has its old look. Bounds are measured on demand and kept per object until a change drops
 * them. Points are converted through the top of the tree, up by the concatenated matrix and down
 * by its inverse. All objects share one change counter.
 */
#include "runtime/display/DisplayObject.h"

#include <QPainterPath>
#include <QTransform>
#include <atomic>
#include <cmath>

#include "runtime/display/BitmapFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageFrame.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {
int instanceCounter = 0;
// Starts at 1 and goes up with each counted change, so a remembered 0 is out of date from the
// start.
quint64 generation = 1;

QTransform localTransform(const DisplayObject& o) { return o.localMatrix().toQTransform(); }

QTransform concatenated(const DisplayObject& o) {
    QTransform t = localTransform(o);
    // QTransform maps row vectors, so the left factor of a product acts first: the object's own
    // transform, then its parent's, and so on to the top.
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) t = t * localTransform(*p);
    return t;
}

const DisplayObject* topOf(const DisplayObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

// Extends a bounds accumulator with a local rectangle seen through a transform.
void addMapped(bool& any, double& l, double& t, double& r, double& b, const Rectangle& rect, const QTransform& m) {
    // All four corners are needed because a turn or a negative scale changes which one is
    // outermost. A 10 by 20 box at the origin, turned 90 degrees clockwise, spans x from -20 to 0
    // and y from 0 to 10.
    const QPointF corners[4] = {m.map(QPointF(rect.x, rect.y)), m.map(QPointF(rect.right(), rect.y)),
                                m.map(QPointF(rect.x, rect.bottom())), m.map(QPointF(rect.right(), rect.bottom()))};
    for (const QPointF& c : corners) {
        if (!any) {
            l = r = c.x();
            t = b = c.y();
            any = true;
        } else {
            l = std::min(l, c.x());
            r = std::max(r, c.x());
            t = std::min(t, c.y());
            b = std::max(b, c.y());
        }
    }
}

// Without rotation or shear, the bounds of mapped corners are the mapped bounds: a subtree's kept
// bounds serve. A turned subtree is measured part by part, as tight as its parts allow.
bool keepsAxes(const QTransform& m) { return m.type() <= QTransform::TxScale; }

// Works together with localBounds: an axis-aligned subtree adds its kept box, measured there if
// need be, while a turned one adds its own content and recurses into the children. Mapping the
// kept box of a turned subtree would give the box around a turned box, which can be larger than
// the parts need.
void collectBounds(const DisplayObject& o, const QTransform& toTarget, bool withStrokes, bool& any, double& l,
                   double& t, double& r, double& b) {
    if (keepsAxes(toTarget)) {
        Rectangle kept;
        if (o.localBounds(withStrokes, kept)) addMapped(any, l, t, r, b, kept, toTarget);
        return;
    }
    Rectangle own;
    if (o.contentBounds(own, withStrokes)) addMapped(any, l, t, r, b, own, toTarget);
    // The child's own transform comes first in the product, taking its space to this object's, and
    // toTarget does the rest.
    if (const auto* kids = o.childList())
        for (const auto& c : *kids) collectBounds(*c, localTransform(*c) * toTarget, withStrokes, any, l, t, r, b);
}

// Whether the shapes of a subtree cover a local point, whatever their visibility.
bool shapeHit(const DisplayObject& o, const QPointF& local) {
    if (o.contentHitTest(local.x(), local.y(), true)) return true;
    if (const auto* kids = o.childList()) {
        for (auto it = kids->rbegin(); it != kids->rend(); ++it) {
            bool ok = false;
            QTransform inv = localTransform(**it).inverted(&ok);
            // A child scaled to zero has no inverse; it covers no area, so it is passed over.
            if (ok && shapeHit(**it, inv.map(local))) return true;
        }
    }
    return false;
}

// Unlike shapeHit this follows what is on screen, so a hidden object, a mask or a failed mask test
// rules out the whole subtree. The point travels in two forms: `local` is converted at each level
// for content tests, `global` stays unchanged because passesMask does its own conversion.
bool drawnHit(const DisplayObject& o, const QPointF& local, const QPointF& global) {
    if (!o.visible() || o.isMask()) return false;
    if (!o.passesMask(global.x(), global.y())) return false;
    if (const auto* kids = o.childList()) {
        for (auto it = kids->rbegin(); it != kids->rend(); ++it) {
            bool ok = false;
            QTransform inv = localTransform(**it).inverted(&ok);
            if (ok && drawnHit(**it, inv.map(local), global)) return true;
        }
    }
    return o.contentHitTest(local.x(), local.y(), true);
}

}  // namespace

DisplayObject::DisplayObject()
    : name_(QStringLiteral("instance%1").arg(++instanceCounter)), blendMode_(QStringLiteral("normal")) {}

DisplayObject::~DisplayObject() {
    // maskUsers_ holds raw pointers, so the entry must go before this object does. mask_ is still
    // usable here, as members are destroyed after the destructor's body.
    if (mask_) std::erase(mask_->maskUsers_, this);
}

void DisplayObject::invalidateDisplay() {
    ++generation;
    StageFrame::damageEverywhere();
}

quint64 DisplayObject::displayGeneration() { return generation; }

void DisplayObject::countDisplayChange() { ++generation; }

void DisplayObject::noteDamage(bool drawnNow) {
    ++generation;
    // Once the object is marked as noted, further changes are only counted; the counter goes up in
    // either case.
    if (!damageNoted_ && StageFrame::anyKept()) StageFrame::noteChange(*this, drawnNow);
}

void DisplayObject::invalidateBounds() {
    // A subtree's bounds are only kept while its children's are (localBounds measures them
    // first): an ancestor of an object without kept bounds keeps none either.
    for (DisplayObject* o = this; o && (o->bounds_[0].valid || o->bounds_[1].valid); o = o->parent_)
        o->bounds_[0].valid = o->bounds_[1].valid = false;
}

// The object's own kept bounds stay, because they are in its own coordinates and its transform
// does not enter them. Only the parent and its ancestors measured it through that transform.
void DisplayObject::willMove() {
    noteDamage();
    if (parent_) parent_->invalidateBounds();
}

void DisplayObject::willChangeContent() {
    // Dropping the bounds comes second, so that a box measured while the damage was noted, from
    // the old content, does not survive the change.
    noteDamage();
    invalidateBounds();
}

void DisplayObject::willRepaint() { noteDamage(); }

// Adds up the own content and each child mapped by its transform, separately for bounds with and
// without strokes. `out` is left untouched when the result is false.
bool DisplayObject::localBounds(bool withStrokes, Rectangle& out) const {
    KeptBounds& kept = bounds_[withStrokes ? 1 : 0];
    if (!kept.valid) {
        bool any = false;
        double l = 0, t = 0, r = 0, b = 0;
        Rectangle own;
        if (contentBounds(own, withStrokes)) addMapped(any, l, t, r, b, own, QTransform());
        if (const auto* kids = childList())
            for (const auto& c : *kids) {
                const QTransform m = localTransform(*c);
                // A turned child is measured part by part, but keeps its own bounds too.
                if (!keepsAxes(m)) {
                    Rectangle unused;
                    // The result is unused, but the call makes the child's bounds valid. Without
                    // it, invalidateBounds starting at that child would stop at once and leave
                    // this object's box stale.
                    c->localBounds(withStrokes, unused);
                }
                collectBounds(*c, m, withStrokes, any, l, t, r, b);
            }
        // An empty result is kept as well, so a subtree without content is not measured again on
        // each call.
        kept.any = any;
        if (any) kept.box = Rectangle(l, t, r - l, b - t);
        kept.valid = true;
    }
    if (kept.any) out = kept.box;
    return kept.any;
}

// The position and scale setters share this form: an equal value returns without noting damage,
// and willMove runs before the store because the area to redraw is the one at the old place.
void DisplayObject::setX(double v) {
    if (x_ == v) return;
    willMove();
    x_ = v;
}

void DisplayObject::setY(double v) {
    if (y_ == v) return;
    willMove();
    y_ = v;
}

void DisplayObject::setScaleX(double v) {
    if (scaleX_ == v) return;
    willMove();
    scaleX_ = v;
}

void DisplayObject::setScaleY(double v) {
    if (scaleY_ == v) return;
    willMove();
    scaleY_ = v;
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // fmod keeps the sign of its argument, so one correction is enough to land above -180 and at
    // most at 180: 270 becomes -90, 540 becomes 180 and -180 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    else if (r <= -180) r += 360;
    if (rotation_ == r) return;
    willMove();
    rotation_ = r;
}

double DisplayObject::width() const {
    Rectangle r;
    return subtreeBounds(localTransform(*this), true, r) ? r.width : 0;
}

double DisplayObject::height() const {
    Rectangle r;
    return subtreeBounds(localTransform(*this), true, r) ? r.height : 0;
}

void DisplayObject::setWidth(double v) {
    Rectangle own;
    if (!subtreeBounds(QTransform(), true, own) || own.width == 0) return;
    if (rotation_ == 0) {
        // Divides by the unscaled width, so this also works when scaleX is 0 now: content 50 wide
        // set to 100 gets scaleX 2.
        setScaleX(v / own.width);
        return;
    }
    double current = width();
    // With a rotation scaleX changes by the ratio of the wanted to the current width: going from
    // 80 to 40 halves it. A current width of 0 gives no ratio, so nothing changes.
    if (current != 0) setScaleX(scaleX_ * v / current);
}

void DisplayObject::setHeight(double v) {
    Rectangle own;
    if (!subtreeBounds(QTransform(), true, own) || own.height == 0) return;
    if (rotation_ == 0) {
        setScaleY(v / own.height);
        return;
    }
    double current = height();
    if (current != 0) setScaleY(scaleY_ * v / current);
}

// Alpha has no field of its own; it is the alpha multiplier of colour_, so setColorTransform
// replaces it too.
void DisplayObject::setAlpha(double v) {
    if (colour_.alphaMultiplier == v) return;
    willRepaint();
    colour_.alphaMultiplier = v;
}

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    // A repaint is enough, as hidden objects still count in the bounds.
    willRepaint();
    visible_ = v;
}

void DisplayObject::setName(const QString& name) { name_ = name; }

void DisplayObject::setBlendMode(const QString& mode) {
    willRepaint();
    // Names are not checked: an unknown mode is stored as given.
    blendMode_ = mode.isEmpty() ? BlendMode::NORMAL : mode;
}

void DisplayObject::setCacheAsBitmap(bool on) { cacheAsBitmap_ = on; }

// Null entries are dropped, so filters() can hold fewer than were passed in.
void DisplayObject::setFilters(std::vector<Ref<BitmapFilter>> filters) {
    willRepaint();
    filters_.clear();
    // The object keeps copies, as the original does: changing a filter afterwards changes nothing.
    for (const auto& f : filters)
        if (f) filters_.push_back(f->clone());
}

// An object cannot mask itself, and setting the current mask again does nothing, which also keeps
// this object from being listed twice in maskUsers_.
void DisplayObject::setMask(DisplayObject* mask) {
    if (mask == this || mask_.get() == mask) return;
    willRepaint();
    // The objects the old mask and the new one cover are no longer drawn, or drawn now.
    if (mask_) mask_->willRepaint();
    if (mask) mask->willRepaint();
    // The old mask's list is updated while mask_ still points to it; isMask() reads that list, so
    // a leftover entry would keep the old mask hidden.
    if (mask_) std::erase(mask_->maskUsers_, this);
    mask_ = Ref<DisplayObject>(mask);
    if (mask_) mask_->maskUsers_.push_back(this);
}

// Scales first, then turns, then moves. Scales 2 and 3 with a 90 degree turn give about (0, 2, -3,
// 0) before the position.
Matrix DisplayObject::localMatrix() const {
    if (rotation_ == 0) return Matrix(scaleX_, 0, 0, scaleY_, x_, y_);
    const double r = rotation_ * M_PI / 180;
    const double cs = std::cos(r), sn = std::sin(r);
    return Matrix(scaleX_ * cs, scaleX_ * sn, -scaleY_ * sn, scaleY_ * cs, x_, y_);
}

Matrix DisplayObject::concatenatedMatrix() const { return Matrix::fromQTransform(concatenated(*this)); }

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    willRepaint();
    colour_ = ct;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colour_;
    // Works outwards, each parent acting on the result so far: alpha 0.5 inside a parent of alpha
    // 0.5 gives 0.25.
    for (const DisplayObject* p = parent(); p; p = p->parent()) ct = p->colour_.appliedAfter(ct);
    return ct;
}

Stage* DisplayObject::stage() const { return const_cast<Stage*>(dynamic_cast<const Stage*>(topOf(this))); }

// Climbs to the ancestor directly below the stage. The loop ends because a non-null stage() is the
// top of this very chain.
DisplayObject* DisplayObject::root() const {
    Stage* s = stage();
    if (!s) return nullptr;
    if (s == this) return s;
    const DisplayObject* top = this;
    while (top->parent() != s) top = top->parent();
    return top == s->mainTimeline() ? const_cast<DisplayObject*>(top) : s;
}

// Gives NaN when the object's concatenated matrix has no inverse, as with a scale of 0.
double DisplayObject::mouseX() const {
    return globalToLocal(Stage::pointerPosition(stage())).x;
}

double DisplayObject::mouseY() const {
    return globalToLocal(Stage::pointerPosition(stage())).y;
}

bool DisplayObject::subtreeBounds(const QTransform& toTarget, bool withStrokes, Rectangle& out) const {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    collectBounds(*this, toTarget, withStrokes, any, l, t, r, b);
    if (any) out = Rectangle(l, t, r - l, b - t);
    return any;
}

namespace {
Rectangle boundsIn(const DisplayObject& o, const DisplayObject* target, bool withStrokes) {
    QTransform toTarget;
    // Goes up to the top of the tree and down into the target, which may sit on another branch. If
    // the target's matrix is singular, inverted() returns the identity and the result stays in the
    // top's space.
    if (target) toTarget = concatenated(o) * concatenated(*target).inverted();
    Rectangle r;
    if (o.subtreeBounds(toTarget, withStrokes, r)) return r;
    QPointF origin = toTarget.map(QPointF(0, 0));
    return Rectangle(origin.x(), origin.y(), 0, 0);
}
}  // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const { return boundsIn(*this, targetSpace, true); }

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const { return boundsIn(*this, targetSpace, false); }

Point DisplayObject::localToGlobal(const Point& p) const {
    QPointF g = concatenated(*this).map(QPointF(p.x, p.y));
    return {g.x(), g.y()};
}

Point DisplayObject::globalToLocal(const Point& p) const {
    bool ok = false;
    QTransform inv = concatenated(*this).inverted(&ok);
    if (!ok) return {NAN, NAN};
    QPointF l = inv.map(QPointF(p.x, p.y));
    return {l.x(), l.y()};
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(topOf(this)).contains(x, y);
    bool ok = false;
    QTransform inv = concatenated(*this).inverted(&ok);
    // shapeHit pays no heed to visibility or masks, so hidden content counts here;
    // hitsDrawnContent is the test that follows the screen.
    return ok && shapeHit(*this, inv.map(QPointF(x, y)));
}

bool DisplayObject::hitTestObject(const DisplayObject* other) const {
    if (!other) return false;
    // Each box is measured in the space at the top of its own tree, so the two compare
    // meaningfully when both share that top.
    return getBounds(topOf(this)).intersects(other->getBounds(topOf(other)));
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

void DisplayObject::render(RenderContext&) const {}

bool DisplayObject::contentBounds(Rectangle&, bool) const { return false; }

// The default treats the content as its box without strokes, edges included, whatever the shape
// flag. contentBounds must come first in the condition, since it fills `r`.
bool DisplayObject::contentHitTest(double x, double y, bool) const {
    Rectangle r;
    return contentBounds(r, false) && x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}

void DisplayObject::addContentShape(QPainterPath& out, const QTransform& toTarget) const {
    Rectangle r;
    if (!contentBounds(r, false)) return;
    QPainterPath box;
    box.addRect(r.x, r.y, r.width, r.height);
    // The path is mapped rather than the rectangle, so a turned box keeps its slanted outline.
    RenderContext::unite(out, toTarget.map(box));
}

// Takes the point in the space at the top of the tree and converts it here. The test starts at
// this object, so the visibility and masks of its ancestors play no part.
bool DisplayObject::hitsDrawnContent(double x, double y) const {
    bool ok = false;
    QTransform inv = concatenated(*this).inverted(&ok);
    return ok && drawnHit(*this, inv.map(QPointF(x, y)), QPointF(x, y));
}

// Visibility and mask use are checked for descendants only. The object itself is normally serving
// as a mask, and checking it as well would leave the outline empty.
void DisplayObject::addSubtreeShape(QPainterPath& out, const QTransform& toTarget) const {
    addContentShape(out, toTarget);
    if (const auto* kids = childList())
        for (const auto& c : *kids)
            if (c->visible() && !c->isMask()) c->addSubtreeShape(out, localTransform(*c) * toTarget);
}

// The mask can sit anywhere in the tree, so the point is converted by the mask's own matrix, not
// by this object's. A mask scaled to zero lets no point through.
bool DisplayObject::passesMask(double stageX, double stageY) const {
    if (!mask_) return true;
    bool ok = false;
    QTransform inv = concatenated(*mask_).inverted(&ok);
    return ok && shapeHit(*mask_, inv.map(QPointF(stageX, stageY)));
}

// Only stores the pointer; it notes no damage and drops no kept bounds.
void DisplayObject::setParent(DisplayObjectContainer* p) { parent_ = p; }

RT_REGISTER_CLASS(DisplayObject, "rt.display::DisplayObject", "rt.events::EventDispatcher")

}  // namespace rt
