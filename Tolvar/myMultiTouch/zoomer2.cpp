/*
 * Pans and pinch-zooms registered sprites. Touch events only record where the fingers are; once a
 * frame the change in the centre and distance of the first two fingers becomes a shift and a scale
 * ratio. A registered sprite under that centre adds them to its target, is held so that it covers
 * its rectangle, and eases towards the target. One watcher object holds the state behind the
 * static functions. Callbacks and events run in the middle of the frame's walk and may change the
 * list, so entries are looked up again after each of them.
 */
#include "Tolvar/myMultiTouch/zoomer2.h"

#include "runtime/core/LiveObjects.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Tolvar/Obj.h"
#include "Tolvar/myMultiTouch/TouchData.h"
#include "Tolvar/utils/NullReference.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TouchEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

// The divisor of the remaining distance in each frame: 2 halves it, a larger value eases more
// slowly.
double zoomer2::animV = 2;
double zoomer2::minZoom = 1;
double zoomer2::maxZoom = 3;
bool zoomer2::XmoveActive = true;
bool zoomer2::YmoveActive = true;
bool zoomer2::scaleActivate = true;

// The registered sprites, the fingers, and the listeners that drive them.
class ZoomWatcher : public rt::Object {
public:
    // The current offsets are where the sprite is drawn and the target offsets where the fingers
    // sent it. Both count from firstPoint, the sprite's position at registration.
    struct Zoomable {
        rt::Ref<rt::Sprite> sprite;
        zoomer2::Callback onZoomed;
        zoomer2::Callback onZoomEnded;
        double currentScale = 1;
        double targetedScale = 1;
        rt::Rectangle stageRectangle;
        bool MoveOnlyWithTwoFinger = false;
        rt::Point firstPoint;
        double currentX = 0, currentY = 0, targetX = 0, targetY = 0;
        // While set, the sprite ignores the fingers and any easing under way stands still.
        bool lock = false;
        double myMaxZoom = 3;
        // The sprite is still on its way to its target after the fingers left it.
        bool easing = false;
    };

    static ZoomWatcher& instance() {
        static rt::Ref<ZoomWatcher> w = [] {
            auto made = rt::make<ZoomWatcher>();
            rt::LiveObjects::lasting(made.get());  // one for the whole run
            return made;
        }();
        return *w;
    }

    std::vector<Zoomable> zoomAbles;
    std::vector<TouchData> touchPoints;
    // An x of -1 means that no finger was down in the last frame, so there is no centre to measure
    // a shift from.
    rt::Point lastCenter{-1, -1};
    // Infinity means that no finger distance has been measured yet, which keeps the ratio at 1.
    double lastWidth = std::numeric_limits<double>::infinity();
    int lastTouches = 0;
    rt::WeakRef<rt::Stage> myStage;
    bool listening = false;

    // Listens on `stage`, and no longer on the one listened on before, if any.
    void listenOn(rt::Stage* stage) {
        if (rt::Ref<rt::Stage> old = myStage.lock()) {
            old->removeEventListener(rt::TouchEvent::TOUCH_BEGIN, this, &ZoomWatcher::begined);
            old->removeEventListener(rt::TouchEvent::TOUCH_END, this, &ZoomWatcher::ended);
            old->removeEventListener(rt::TouchEvent::TOUCH_MOVE, this, &ZoomWatcher::moved);
            old->removeEventListener(rt::Event::ENTER_FRAME, this, &ZoomWatcher::anim);
        }
        // Fingers recorded on the former stage would never be seen to lift, as its listeners are
        // gone.
        touchPoints.clear();
        listening = true;
        myStage.reset(stage);
        rt::NativeApplication::nativeApplication()->addEventListener(rt::Event::DEACTIVATE, this,
                                                                     &ZoomWatcher::removeAllTouches);
        // Touch events with point ids are delivered only in this input mode.
        rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
        stage->addEventListener(rt::TouchEvent::TOUCH_BEGIN, this, &ZoomWatcher::begined);
        stage->addEventListener(rt::TouchEvent::TOUCH_END, this, &ZoomWatcher::ended);
        stage->addEventListener(rt::TouchEvent::TOUCH_MOVE, this, &ZoomWatcher::moved);
        stage->addEventListener(rt::Event::ENTER_FRAME, this, &ZoomWatcher::anim);
    }

    int findeTouch(int id) const {
        for (size_t i = 0; i < touchPoints.size(); ++i)
            if (touchPoints[i].ID == id) return int(i);
        return -1;
    }

    void zoomEvent() {
        if (rt::Ref<rt::Stage> stage = myStage.lock())
            stage->dispatchEvent(rt::make<rt::Event>(zoomer2::EVENT_ZOOM_STARTS, true, false));
    }

    void zoomEndedEvent() {
        if (rt::Ref<rt::Stage> stage = myStage.lock())
            stage->dispatchEvent(rt::make<rt::Event>(zoomer2::EVENT_ZOOM_STOPED, true, false));
        // The callbacks are copied out first, because one that registers or forgets a sprite would
        // invalidate a walk over zoomAbles.
        std::vector<zoomer2::Callback> ended;
        for (const Zoomable& z : zoomAbles) ended.push_back(z.onZoomEnded);
        for (const auto& f : ended)
            if (f) f();
    }

    void unLoadedListener(rt::Event& e) {
        auto* sprite = e.currentTargetAs<rt::Sprite>();
        const int i = zoomer2::finedIndex(sprite);
        if (i < 0) return;
        rt::trace(QString::number(i) + QStringLiteral("THis item is remvoed"));
        forget(i);
    }

    void forget(int i) {
        // Fingers still down are dropped for all sprites; their later moves find no entry and do
        // nothing until they are pressed anew.
        touchPoints.clear();
        zoomAbles[size_t(i)].sprite->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ZoomWatcher::unLoadedListener);
        zoomAbles.erase(zoomAbles.begin() + i);
    }

private:
    // A finger whose lift goes unreported while the application is inactive would otherwise stay
    // in the list and turn the next single touch into a pinch.
    void removeAllTouches(rt::Event&) { touchPoints.clear(); }

    void begined(rt::TouchEvent& e) {
        touchPoints.emplace_back(e.touchPointID, e.stageX, e.stageY);
        if (touchPoints.size() >= 2) zoomEvent();
    }

    void moved(rt::TouchEvent& e) {
        const int i = findeTouch(e.touchPointID);
        if (i >= 0) touchPoints[size_t(i)].moveTo(e.stageX, e.stageY);
    }

    void ended(rt::TouchEvent& e) {
        const int i = findeTouch(e.touchPointID);
        // The finger may be unknown here, since the list is also cleared on deactivation and when
        // a sprite is forgotten.
        if (i >= 0) {
            touchPoints[size_t(i)].release();
            touchPoints.erase(touchPoints.begin() + i);
        }
        // Lifting two fingers reports the end twice, once with one finger left and once with none.
        // A single finger that lifts reports it too.
        if (touchPoints.size() <= 1) zoomEndedEvent();
    }

    // Keeps the offsets of a sprite scaled by `s` within what leaves its rectangle covered.
    static void manageDimentions(Zoomable& z, double s) {
        rt::Rectangle r2 = z.stageRectangle;
        r2.offset(-z.firstPoint.x, -z.firstPoint.y);
        auto limit = [](double v, double low, double high) { return std::max(std::min(v, high), low); };
        // For a rectangle at offset 0 with width 100 and a scale of 2, the offset may run from 0 +
        // 100 - 200 = -100 up to 0. This takes it that the unscaled sprite fills the rectangle.
        const double lowX = r2.x + r2.width - r2.width * s, lowY = r2.y + r2.height - r2.height * s;
        z.currentX = limit(z.currentX, lowX, r2.x);
        z.targetX = limit(z.targetX, lowX, r2.x);
        z.currentY = limit(z.currentY, lowY, r2.y);
        z.targetY = limit(z.targetY, lowY, r2.y);
    }

    static void place(Zoomable& z) {
        // Only the drawn position is rounded; the offset keeps its fraction, so small easing steps
        // are not lost.
        z.sprite->setX(z.firstPoint.x + std::round(z.currentX));
        z.sprite->setY(z.firstPoint.y + std::round(z.currentY));
    }

    // A sprite the fingers have left eases on to where they sent it.
    static void finishEase(Zoomable& z) {
        // With animV at 2, an offset of 0 and a target of 8 give 4, 6, 7 and 7.5, which rounds to
        // 8 and ends the easing.
        z.currentX += (z.targetX - z.currentX) / zoomer2::animV;
        z.currentY += (z.targetY - z.currentY) / zoomer2::animV;
        if (std::round(z.currentX) == std::round(z.targetX) && std::round(z.currentY) == std::round(z.targetY)) {
            z.currentX = z.targetX;
            z.currentY = z.targetY;
            z.easing = false;
        }
        place(z);
    }

    void anim(rt::Event&) {
        for (TouchData& t : touchPoints) t.updatePermition = true;

        const int touches = int(touchPoints.size());
        double ratio = 1, dx = 0, dy = 0;
        if (touches >= 1) {
            rt::Point c;
            if (touches >= 2) {
                const TouchData& p0 = touchPoints[0];
                const TouchData& p1 = touchPoints[1];
                const double d = rt::Point::distance(rt::Point(p0.x, p0.y), rt::Point(p1.x, p1.y));
                // Fingers 100 apart in the last frame and 110 now give a ratio of 1.1. When the
                // number of fingers has changed, the old distance may belong to another pair, so
                // the ratio stays 1.
                if (std::isfinite(lastWidth) && touches == lastTouches) ratio = d / lastWidth;
                lastWidth = d;
                c = rt::Point((p1.x + p0.x) * 0.5, (p1.y + p0.y) * 0.5);
            } else {
                c = rt::Point(touchPoints[0].x, touchPoints[0].y);
            }
            // A second finger moves the centre from the first finger to the midpoint. Without the
            // test on the count, that jump would be taken for a drag.
            if (lastCenter.x != -1 && touches == lastTouches) {
                dx = c.x - lastCenter.x;
                dy = c.y - lastCenter.y;
            }
            lastCenter = c;
        } else {
            lastWidth = std::numeric_limits<double>::infinity();
            lastCenter.x = -1;
        }
        lastTouches = touches;

        // Callbacks may register or forget sprites; the walk goes by index over what is there.
        for (size_t i = 0; i < zoomAbles.size(); ++i) {
            // This reference keeps the sprite alive when a callback forgets it, and serves to
            // recognise its entry afterwards.
            rt::Ref<rt::Sprite> sprite = zoomAbles[i].sprite;
            rt::DisplayObjectContainer* parent = sprite->parent();
            rt::Stage* stage = sprite->stage();
            if (!parent || !stage) continue;

            Zoomable* z = &zoomAbles[i];
            // The rectangle is in the parent's coordinates, as the covering limits take it; on the
            // stage it lies wherever the parent's position and scale put it.
            const rt::Rectangle& area = z->stageRectangle;
            const rt::Point topLeft = parent->localToGlobal(rt::Point(area.x, area.y));
            const rt::Point bottomRight = parent->localToGlobal(rt::Point(area.x + area.width, area.y + area.height));
            const rt::Rectangle r(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
            // Both tests are in stage coordinates. A zoomed sprite reaches beyond its rectangle,
            // and touches on that overhang must not move it.
            const bool touched = !z->lock && sprite->getBounds(stage).containsPoint(lastCenter) && r.containsPoint(lastCenter);
            if (!touched) {
                if (z->easing && !z->lock) finishEase(*z);
                continue;
            }

            if (zoomer2::XmoveActive && (!z->MoveOnlyWithTwoFinger || touches >= 2)) {
                z->targetX += dx;
                // The function is copied before the call, since it may register or forget sprites
                // and so destroy the stored one while it runs.
                if (zoomAbles[i].onZoomed) zoomer2::Callback(zoomAbles[i].onZoomed)();
                // The call may have moved or removed this entry, so the old pointer must not be
                // used until the index is known to hold the same sprite.
                if (i >= zoomAbles.size() || zoomAbles[i].sprite != sprite) continue;
                z = &zoomAbles[i];
            }
            if (zoomer2::YmoveActive && (!z->MoveOnlyWithTwoFinger || touches >= 2)) {
                z->targetY += dy;
                if (zoomAbles[i].onZoomed) zoomer2::Callback(zoomAbles[i].onZoomed)();
                if (i >= zoomAbles.size() || zoomAbles[i].sprite != sprite) continue;
                z = &zoomAbles[i];
            }

            // Pinching can stay on while an axis is held, through scaleActivate. The result is
            // clamped: a target of 2 with a ratio of 1.8 gives 3.6, cut to 3 when that is the
            // sprite's limit.
            if ((zoomer2::YmoveActive && zoomer2::XmoveActive) || zoomer2::scaleActivate)
                z->targetedScale = std::max(zoomer2::minZoom, std::min(z->myMaxZoom, ratio * z->targetedScale));

            // Scaling turns about the point under the fingers.
            if (ratio != 1 && z->targetedScale != z->currentScale) {
                // Going from scale 1 to 1.5 gives k = 0.5. A sprite whose origin lies 40 left of
                // the fingers moves 20 further left, which leaves the same picture point under
                // them.
                const double k = z->targetedScale / z->currentScale - 1;
                const rt::Point g =
                    parent->localToGlobal(rt::Point(z->targetX + z->firstPoint.x, z->targetY + z->firstPoint.y));
                // The scale is applied at once and not eased, so the current offset has to jump
                // along with the target, or the picture would slide under the fingers.
                z->currentX += k * (g.x - lastCenter.x);
                z->targetX += k * (g.x - lastCenter.x);
                z->currentY += k * (g.y - lastCenter.y);
                z->targetY += k * (g.y - lastCenter.y);
            }

            // Limited only after the scaling step, because the permitted range depends on the new
            // scale.
            manageDimentions(*z, z->targetedScale);

            z->currentX += (z->targetX - z->currentX) / zoomer2::animV;
            z->currentY += (z->targetY - z->currentY) / zoomer2::animV;
            // Remembers unfinished movement, so that finishEase can carry it on in later frames
            // once the fingers are off the sprite.
            z->easing = std::round(z->currentX) != std::round(z->targetX) || std::round(z->currentY) != std::round(z->targetY);

            const double newX = z->firstPoint.x + std::round(z->currentX);
            const double newY = z->firstPoint.y + std::round(z->currentY);
            // A step of at most 1 on both axes still moves the sprite but sends no event.
            if (std::fabs(newX - sprite->x()) > 1 || std::fabs(newY - sprite->y()) > 1) {
                zoomEvent();
                if (i >= zoomAbles.size() || zoomAbles[i].sprite != sprite) continue;
                z = &zoomAbles[i];
            }
            place(*z);

            // currentScale is brought up to date only below, so a difference here means that this
            // frame changes the scale. The callback runs before the sprite receives it.
            if (z->currentScale != z->targetedScale) {
                rt::trace(QStringLiteral("Scaled"));
                if (z->onZoomed) zoomer2::Callback(z->onZoomed)();
                if (i >= zoomAbles.size() || zoomAbles[i].sprite != sprite) continue;
                z = &zoomAbles[i];
            }
            sprite->setScaleX(z->targetedScale);
            sprite->setScaleY(z->targetedScale);
            z->currentScale = z->targetedScale;
        }
    }
};

// Matches by identity and gives -1 for an unregistered sprite. The index holds only until the list
// next changes.
int zoomer2::finedIndex(const rt::Sprite* sprite) {
    const auto& list = ZoomWatcher::instance().zoomAbles;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].sprite.get() == sprite) return int(i);
    return -1;
}

void zoomer2::zoomAct(rt::Sprite* sprite, const rt::Rectangle& area, Callback onZoomed, Callback onZoomEnded,
                      bool MoveOnlyWithTwoFinger, double maxZoomOfSprite) {
    tolvar::requireObject(sprite);
    if (!onZoomed) onZoomed = [] {};
    if (!onZoomEnded) onZoomEnded = [] {};
    rt::trace(QStringLiteral("zoomer2 is activated"));
    // Nothing is registered in this case, so the other functions find no entry for the sprite and
    // do nothing.
    if (!rt::Multitouch::supportsGestureEvents()) {
        rt::trace(QStringLiteral("gesture is not supporting"));
        return;
    }
    ZoomWatcher& w = ZoomWatcher::instance();
    // The sprite must already be on a stage, because the listeners are attached there.
    rt::Stage* stage = tolvar::requireObject(sprite->stage());
    if (!w.listening || w.myStage.lock().get() != stage) w.listenOn(stage);

    int i = finedIndex(sprite);
    // Registering a sprite again reuses its entry and starts its state afresh, so it is never
    // moved twice in a frame.
    if (i < 0) {
        w.zoomAbles.emplace_back();
        i = int(w.zoomAbles.size()) - 1;
    }
    ZoomWatcher::Zoomable& z = w.zoomAbles[size_t(i)];
    z.sprite = sprite;
    z.onZoomed = std::move(onZoomed);
    z.onZoomEnded = std::move(onZoomEnded);
    z.currentScale = z.targetedScale = sprite->scaleX();
    // NaN stands for no limit of its own. The shared maxZoom is copied now, so changing it later
    // does not affect this sprite.
    z.myMaxZoom = std::isnan(maxZoomOfSprite) ? maxZoom : maxZoomOfSprite;
    z.lock = false;
    z.stageRectangle = area;
    z.MoveOnlyWithTwoFinger = MoveOnlyWithTwoFinger;
    // The present position becomes the origin of the offsets and the place resetZoom returns to.
    z.firstPoint = rt::Point(sprite->x(), sprite->y());
    z.currentX = z.currentY = z.targetX = z.targetY = 0;
    z.easing = false;
    sprite->addEventListener(rt::Event::REMOVED_FROM_STAGE, &w, &ZoomWatcher::unLoadedListener);
}

// Returns at once, without easing, and also lifts a lock. The scale becomes 1 even if the sprite
// was registered at another one.
void zoomer2::resetZoom(rt::Sprite* sprite) {
    const int i = finedIndex(sprite);
    if (i < 0) return;
    ZoomWatcher::Zoomable& z = ZoomWatcher::instance().zoomAbles[size_t(i)];
    sprite->setX(z.firstPoint.x);
    sprite->setY(z.firstPoint.y);
    z.currentX = z.currentY = z.targetX = z.targetY = 0;
    z.lock = false;
    z.easing = false;
    z.targetedScale = z.currentScale = 1;
    sprite->setScaleX(1);
    sprite->setScaleY(1);
}

void zoomer2::unLoaded(rt::Sprite* sprite) {
    const int i = finedIndex(sprite);
    if (i >= 0) ZoomWatcher::instance().forget(i);
}

void zoomer2::lockTargetChange(rt::Sprite* sprite, bool locked) {
    const int i = finedIndex(sprite);
    if (i >= 0) ZoomWatcher::instance().zoomAbles[size_t(i)].lock = locked;
}

void zoomer2::LockTarget(rt::Sprite* sprite) { lockTargetChange(sprite, true); }

void zoomer2::unLockTarget(rt::Sprite* sprite) { lockTargetChange(sprite, false); }

// The arguments are the new states, so true switches panning on. The scale flag is shared with
// deactiveYMoving, and the later call decides it.
void zoomer2::deactiveXMoving(bool pan, bool scale) {
    XmoveActive = pan;
    scaleActivate = scale;
}

void zoomer2::deactiveYMoving(bool pan, bool scale) {
    YmoveActive = pan;
    scaleActivate = scale;
}

bool zoomer2::isSupport() { return rt::Multitouch::supportsTouchEvents(); }
