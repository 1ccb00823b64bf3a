/*
 * Turns pointer and finger positions into mouse and touch events on display objects. Input is
 * split into one primary point, which yields both touch and mouse events, and further fingers,
 * which yield touch events only. Primary input and the wheel pass through movePointer first, so
 * out and over events come before the press, move or release at the new place. On a press or
 * release, touches_, buttonDown_ and pressed_ are brought up to date before its own events go out,
 * so listeners see the new state.
 */
#include "runtime/display/StageInput.h"

#include <QTransform>
#include <algorithm>

#include "runtime/display/MouseEvent.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TouchEvent.h"

namespace rt {

namespace {

// The object under a point inside one container, searched from the top child down; null when
// nothing there takes the pointer.
InteractiveObject* hitIn(DisplayObjectContainer& c, const QPointF& local, const QPointF& global) {
    // The copy holds a reference to each child, so the pointers used below stay valid while this
    // level is searched.
    const std::vector<Ref<DisplayObject>> kids = *c.childList();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* child = it->get();
        if (!child->visible() || child->isMask() || !child->passesMask(global.x(), global.y())) continue;
        bool ok = false;
        // A child whose matrix has no inverse, such as one scaled to 0, is skipped with all it
        // contains. Otherwise, with x = 100 and a scale of 2, local x 140 becomes 20 in the child.
        const QTransform inv = child->localMatrix().toQTransform().inverted(&ok);
        if (!ok) continue;
        const QPointF p = inv.map(local);
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(child)) {
            if (cc->mouseChildren()) {
                // Descendants lie above the container's own content, so they are asked first, each
                // level mapping the point again.
                if (InteractiveObject* t = hitIn(*cc, p, global)) return t;
                if (cc->mouseEnabled() && cc->contentHitTest(p.x(), p.y(), true)) return cc;
            } else if (cc->mouseEnabled() && cc->hitsDrawnContent(global.x(), global.y())) {
                // With mouseChildren off the search does not go down; the container answers for
                // everything drawn in it, tested at the stage point.
                return cc;
            }
        } else if (auto* io = dynamic_cast<InteractiveObject*>(child)) {
            if (io->mouseEnabled() && io->contentHitTest(p.x(), p.y(), true)) return io;
        } else if (c.mouseEnabled() && child->contentHitTest(p.x(), p.y(), true)) {
            return &c;  // shapes and bitmaps take the pointer for their container
        }
    }
    // Null lets the caller try the container's own content and then the siblings below it.
    return nullptr;
}

bool within(const DisplayObject* a, const DisplayObject* b) {
    if (a == b) return true;
    auto* c = dynamic_cast<const DisplayObjectContainer*>(a);
    return c && c->contains(b);
}

bool touchEventsOn() { return Multitouch::inputMode() == MultitouchInputMode::TOUCH_POINT; }

}  // namespace

// The result is never null. Both points start out equal because the search begins in the stage's
// own space.
InteractiveObject* StageInput::targetAt(double x, double y) const {
    InteractiveObject* t = hitIn(stage_, QPointF(x, y), QPointF(x, y));
    return t ? t : &stage_;
}

InteractiveObject* StageInput::over() const { return over_.unsafeGet(); }

// The pointer leads into touches_, so it must not be used after an entry is added or erased, nor
// after listeners have run.
StageInput::Touch* StageInput::findTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void StageInput::sendMouse(InteractiveObject* target, const QString& type, double x, double y, bool bubbles,
                           InteractiveObject* related, int delta) {
    if (!target) return;
    // Holds the target while its listeners run, as they may drop the last other reference to it.
    Ref<InteractiveObject> keep(target);
    const Point local = target->globalToLocal(Point(x, y));
    auto e = make<MouseEvent>(type, bubbles, false, local.x, local.y, related, false, false, false, buttonDown_, delta);
    e->stageX = x;
    e->stageY = y;
    target->dispatchEvent(e);
}

void StageInput::sendTouch(InteractiveObject* target, const QString& type, int id, bool primary, double x, double y) {
    // Only the sending depends on the input mode; callers track fingers in touches_ either way.
    if (!target || !touchEventsOn()) return;
    Ref<InteractiveObject> keep(target);
    const Point local = target->globalToLocal(Point(x, y));
    auto e = make<TouchEvent>(type, true, false, id, primary, local.x, local.y);
    e->stageX = x;
    e->stageY = y;
    target->dispatchEvent(e);
}

void StageInput::movePointer(double x, double y) {
    pointer_ = Point(x, y);
    hasPointer_ = true;
    Stage::notePointer(pointer_);
    Sprite::dragTo(pointer_);

    InteractiveObject* hit = targetAt(x, y);
    // The stage itself counts as nothing under the pointer, so it gets no over, out or roll
    // events.
    InteractiveObject* now = hit == &stage_ ? nullptr : hit;
    Ref<InteractiveObject> old = over_.lock();
    if (old.get() == now) return;
    Ref<InteractiveObject> keepNow(now);
    // Set before any event goes out, so a listener that asks for over() gets the new object.
    over_.reset(now);
    // Out of the old object, and rolled out of each of its ancestors the pointer has left;
    // then rolled into each new ancestor, outermost first, and over the new object.
    if (old) {
        sendMouse(old.get(), MouseEvent::MOUSE_OUT, x, y, true, now);
        for (DisplayObject* a = old.get(); a && a != &stage_; a = a->parent()) {
            // For siblings B and C inside A, moving from B to C rolls out of B and stops at A,
            // which still holds the pointer; below, only C is rolled into.
            if (now && within(a, now)) break;
            if (auto* io = dynamic_cast<InteractiveObject*>(a)) sendMouse(io, MouseEvent::ROLL_OUT, x, y, false, now);
        }
    }
    if (now) {
        // Gathered from the inside out and sent in reverse: coming from the bare stage onto B
        // inside A, A is rolled into before B.
        std::vector<InteractiveObject*> entered;
        for (DisplayObject* a = now; a && a != &stage_; a = a->parent()) {
            if (old && within(a, old.get())) break;
            if (auto* io = dynamic_cast<InteractiveObject*>(a)) entered.push_back(io);
        }
        for (auto it = entered.rbegin(); it != entered.rend(); ++it)
            sendMouse(*it, MouseEvent::ROLL_OVER, x, y, false, old.get());
        sendMouse(now, MouseEvent::MOUSE_OVER, x, y, true, old.get());
    }
}

void StageInput::primaryDown(int id, double x, double y) {
    movePointer(x, y);
    // Looked up after movePointer, whose listeners may have changed what lies under the point.
    InteractiveObject* target = targetAt(x, y);
    Ref<InteractiveObject> keep(target);
    touches_.push_back({id, WeakRef<InteractiveObject>(target), true});
    buttonDown_ = true;
    pressed_.reset(target);
    sendTouch(target, TouchEvent::TOUCH_BEGIN, id, true, x, y);
    sendMouse(target, MouseEvent::MOUSE_DOWN, x, y);
}

void StageInput::primaryMove(int id, double x, double y, bool pressed) {
    movePointer(x, y);
    InteractiveObject* target = targetAt(x, y);
    Ref<InteractiveObject> keep(target);
    // A mouse that moves with no button down is no touch, so it sends MOUSE_MOVE alone.
    if (pressed) sendTouch(target, TouchEvent::TOUCH_MOVE, id, true, x, y);
    sendMouse(target, MouseEvent::MOUSE_MOVE, x, y);
}

void StageInput::primaryUp(int id, double x, double y) {
    movePointer(x, y);
    InteractiveObject* target = targetAt(x, y);
    Ref<InteractiveObject> keep(target);
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; }),
                   touches_.end());
    buttonDown_ = false;
    // Locked before pressed_ is cleared. If the pressed object is gone this is null, which never
    // equals the target, so neither tap nor click follows.
    Ref<InteractiveObject> down = pressed_.lock();
    pressed_ = WeakRef<InteractiveObject>();
    sendTouch(target, TouchEvent::TOUCH_END, id, true, x, y);
    if (down.get() == target) sendTouch(target, TouchEvent::TOUCH_TAP, id, true, x, y);
    // A listener may take the target off the stage here, and then the click is not sent.
    sendMouse(target, MouseEvent::MOUSE_UP, x, y);
    // A click needs the press and the release on the same object.
    if (down.get() == target && target->stage() == &stage_) sendMouse(target, MouseEvent::CLICK, x, y);
}

void StageInput::mouseDown(double x, double y) {
    // A second press while one is held counts as a move, so there is never more than one primary
    // press.
    if (buttonDown_) {
        mouseMove(x, y);
        return;
    }
    primaryDown(mouseTouchID, x, y);
}

void StageInput::mouseMove(double x, double y) {
    int id = mouseTouchID;
    // The primary point may be a finger: if finger 3 began the press, a mouse move is reported
    // under id 3.
    for (const auto& t : touches_)
        if (t.primary) id = t.id;
    primaryMove(id, x, y, buttonDown_);
}

void StageInput::mouseUp(double x, double y) {
    // A release without a press only moves the pointer.
    if (!buttonDown_) {
        mouseMove(x, y);
        return;
    }
    int id = mouseTouchID;
    for (const auto& t : touches_)
        if (t.primary) id = t.id;
    primaryUp(id, x, y);
}

void StageInput::wheel(double x, double y, int delta) {
    movePointer(x, y);
    InteractiveObject* target = targetAt(x, y);
    sendMouse(target, MouseEvent::MOUSE_WHEEL, x, y, true, nullptr, delta);
}

void StageInput::touchBegin(int id, double x, double y) {
    if (findTouch(id)) {
        touchMove(id, x, y);
        return;
    }
    // The first press becomes primary, be it mouse or finger. A finger that joins later stays
    // secondary even after the primary one lifts.
    if (!buttonDown_) {
        primaryDown(id, x, y);
        return;
    }
    // Secondary fingers bypass movePointer, so they cause no mouse, over or roll events.
    InteractiveObject* target = targetAt(x, y);
    touches_.push_back({id, WeakRef<InteractiveObject>(target), false});
    sendTouch(target, TouchEvent::TOUCH_BEGIN, id, false, x, y);
}

void StageInput::touchMove(int id, double x, double y) {
    Touch* t = findTouch(id);
    // A finger that never began, or whose press has already ended, is ignored.
    if (!t) return;
    if (t->primary) {
        primaryMove(id, x, y, true);
        return;
    }
    sendTouch(targetAt(x, y), TouchEvent::TOUCH_MOVE, id, false, x, y);
}

void StageInput::touchEnd(int id, double x, double y) {
    Touch* t = findTouch(id);
    if (!t) return;
    if (t->primary) {
        primaryUp(id, x, y);
        return;
    }
    // Taken out before the erase, which invalidates t.
    Ref<InteractiveObject> down = t->pressed.lock();
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [id](const Touch& x) { return x.id == id; }),
                   touches_.end());
    InteractiveObject* target = targetAt(x, y);
    sendTouch(target, TouchEvent::TOUCH_END, id, false, x, y);
    if (down.get() == target) sendTouch(target, TouchEvent::TOUCH_TAP, id, false, x, y);
}

}  // namespace rt
