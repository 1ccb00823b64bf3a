/*
 * Keeps one slot for each part of the symbol and, at each frame shown, makes, updates or removes
 * the object in it. What happens depends on whether the part lives on this frame and whether it
 * was alive at the last one shown. A new object first gets its properties and then its place among
 * its siblings. Before later updates the object is compared with what was last set, and a
 * difference hands it over to code.
 */
#include "runtime/art/Timeline.h"

#include <cmath>

#include "runtime/art/Symbol.h"
#include "runtime/art/Tween.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

namespace {

// Divides out the intrinsic scale, so the result is in the same units as the keys. The tint is not
// read, so code that changes only the tint does not take the part over.
ArtProps readBack(const DisplayObject& o, double ix, double iy) {
    ArtProps p;
    p.x = o.x();
    p.y = o.y();
    p.scaleX = o.scaleX() / ix;
    p.scaleY = o.scaleY() / iy;
    p.rotation = o.rotation();
    p.alpha = o.alpha();
    p.visible = o.visible();
    return p;
}

// The tolerance is absolute up to 1 and relative above: at 1000, a difference of 0.0000005 still
// counts as equal.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

bool sameMotion(const ArtProps& a, const ArtProps& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.scaleX, b.scaleX) && near(a.scaleY, b.scaleY) &&
           near(a.rotation, b.rotation) && near(a.alpha, b.alpha) && a.visible == b.visible;
}

}  // namespace

Timeline::Timeline(const Symbol& symbol, DisplayObjectContainer& target)
    : symbol_(symbol), target_(target), slots_(symbol.parts.size()) {}

void Timeline::show(int frame) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const ArtPart& part = symbol_.parts[i];
        Slot& slot = slots_[i];
        const bool alive = part.livesAt(frame);
        if (alive && !slot.alive) {
            Ref<DisplayObject> o = part.create();
            part.intrinsicScale(slot.intrinsicX, slot.intrinsicY);
            slot.object = WeakRef<DisplayObject>(o);
            // A part that comes back is a new object, so the keys drive it again even if code had
            // taken over the last one.
            slot.byCode = false;
            slot.alive = true;
            // Properties go in before the object is placed: apply skips its comparison for an
            // object outside the target, and slot.applied does not describe this object yet.
            apply(i, frame);
            place(i, o.get());
        } else if (alive) {
            if (part.keys.size() > 1) apply(i, frame);
        } else if (slot.alive) {
            slot.alive = false;
            // Code may have moved the object to another parent, in which case it is left there.
            if (Ref<DisplayObject> o = slot.object.lock(); o && o->parent() == &target_) target_.removeChild(o.get());
            slot.object = WeakRef<DisplayObject>();
        }
    }
}

// Among the art's children in document order: below the next part that is on the stage, else on
// top of everything.
void Timeline::place(size_t index, DisplayObject* object) {
    for (size_t j = index + 1; j < slots_.size(); ++j) {
        DisplayObject* next = slots_[j].object.unsafeGet();
        if (slots_[j].alive && next && next->parent() == &target_) {
            target_.addChildAt(object, target_.getChildIndex(next));
            return;
        }
    }
    target_.addChild(object);
}

void Timeline::apply(size_t index, int frame) {
    Slot& slot = slots_[index];
    Ref<DisplayObject> o = slot.object.lock();
    if (!o || slot.byCode) return;
    const ArtPart& part = symbol_.parts[index];
    const bool placed = o->parent() == &target_;
    if (placed && !sameMotion(readBack(*o, slot.intrinsicX, slot.intrinsicY), slot.applied)) {
        slot.byCode = true;
        return;
    }
    const ArtProps p = Tween::at(part.keys, frame);
    o->setRotation(p.rotation);
    o->setScaleX(p.scaleX * slot.intrinsicX);
    o->setScaleY(p.scaleY * slot.intrinsicY);
    o->setX(p.x);
    o->setY(p.y);
    o->setVisible(p.visible);
    // Once the tint is back to 0 the transform must still be written to clear the old one.
    // Checking red is enough for tints set here, since each amount above 0 lowers the red
    // multiplier.
    if (p.tintAmount > 0 || o->colorTransform().redMultiplier != 1 || o->colorTransform().redOffset != 0) {
        const double k = p.tintAmount;
        // Tint 0xFF8000 at 0.5 gives multipliers of 0.5 and offsets of 127.5, 64 and 0.
        ColorTransform ct(1 - k, 1 - k, 1 - k, p.alpha, ((p.tint >> 16) & 0xFF) * k, ((p.tint >> 8) & 0xFF) * k,
                          (p.tint & 0xFF) * k, 0);
        o->setColorTransform(ct);
    } else {
        o->setAlpha(p.alpha);
    }
    // Read back rather than copied from p, so that a value the object stores differently is not
    // mistaken for a change by code.
    slot.applied = readBack(*o, slot.intrinsicX, slot.intrinsicY);
}

}  // namespace rt
