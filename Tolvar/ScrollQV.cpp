/*
 * Lets the user drag a display object behind a rectangular window, with a glide after release, a
 * spring at the edges, optional page snapping and fading bars. Set-up waits until the content is
 * on the stage; then a press fills a history of pointer steps, both pointer moves and frames run
 * scrollAnim(), and the release turns that history into a speed which later frames wear down. The
 * position lives in targetRect, and the content is placed from it, so code that moves the content
 * has to change targetRect first. The visibility of mouseLocker doubles as the flag that a drag
 * has been claimed, while scrollLock stops all motion. Nested scrollers settle who owns a press
 * through events sent outwards from the parent and inwards to the content's children.
 */
#include "Tolvar/ScrollQV.h"

#include <algorithm>

#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQVEvent.h"
#include "Tolvar/utils/NullReference.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

// Shared by all scrollers and overwritten at each set-up. It is a weak reference, so every use has
// to cope with a stage that is gone.
rt::WeakRef<rt::Stage> ScrollQV::targStage;
// Read during set-up, so a change reaches the scrollers set up afterwards and not those already
// running.
bool ScrollQV::ScrollEffect = false;

namespace {

// Where a bar stands along its track: 0 at the start, 1 at the end (also for a content that does
// not move on that axis, where the fraction has no value).
double trackFraction(double t) {
    // Written as a negation so that NaN ends up here too: 0 / 0 arises when content and window
    // have the same size and position, and "t <= 0" would let it through to the bar's position.
    if (!(t > 0)) return 0;
    return t > 1 ? 1 : t;
}

// Null arguments and an object that sits under another parent are passed over, so unLoad() can
// call this for parts that were never added, such as the mask before its timeout has run.
void removeFromParent(rt::DisplayObject* o, rt::DisplayObjectContainer* parent) {
    if (o && parent && o->parent() == parent) parent->removeChild(o);
}

// How far a measured content reaches from its own origin, in its parent's units: down (up for a
// content that grows upwards from its origin) and right. What it draws on the other side of the
// origin (a sign pulled into view over a list) is no room to scroll to at the far end, and room
// left between the origin and its first child is.
double reachDown(const rt::DisplayObject& c, bool upwards) {
    // Without a parent there is no outer coordinate system to measure in, so the plain height has
    // to do. Otherwise, with y = 20 and bounds from -30 to 220, the reach is 220 - 20 = 200
    // downwards, or 20 + 30 = 50 when upwards is set.
    if (!c.parent()) return c.height();
    const rt::Rectangle b = c.getBounds(c.parent());
    return std::max(0.0, upwards ? c.y() - b.top() : b.bottom() - c.y());
}
double reachRight(const rt::DisplayObject& c) {
    if (!c.parent()) return c.width();
    return std::max(0.0, c.getBounds(c.parent()).right() - c.x());
}

}  // namespace

ScrollQV::ScrollQV(rt::DisplayObject* content, const rt::Rectangle& window, const std::optional<rt::Rectangle>& contentRect,
                   bool freeTD, bool freeLR, bool acceptEffect, bool reverse, bool, double pageWidth)
    : freeScrollOnTarget_TD(freeTD), freeScrollOnTarget_LR(freeLR), revertY(reverse), stepSizes(pageWidth),
      acceptSetEfectOnMe(acceptEffect) {
    tolvar::requireObject(content);
    targ.reset(content);
    rt::trace(QStringLiteral("This is the new scroller."));

    // A scroller nested in this content sends the first event from its own parent, and it bubbles
    // up to here; an outer scroller sends the third straight to this object. Either way this
    // scroller gives way until the button is released. Its own claim starts at its parent, above
    // the content, so it does not lock itself.
    content->addEventListener(LOCK_SCROLL_TILL_MOUSE_UP, this, &ScrollQV::lockTheScrollThillMouseUp);
    content->addEventListener(THEMP_LOCK, this, &ScrollQV::lockTheScrollThempurarily);
    content->addEventListener(ScrollQVEvent::YOU_ARE_SCROLLING_FROM_YOUR_PARENT, this,
                              &ScrollQV::lockTheScrollThillMouseUp);

    const bool measured = !contentRect;
    maskRect = window;
    targetRect = contentRect ? *contentRect : rt::Rectangle(0, 0, reachRight(*content), reachDown(*content, reverse));
    // The offset from the content rectangle's corner to the content's origin. A rectangle starting
    // at (10, 20) gives (-10, -20), so with targetRect.x at 0 the content goes to x = -10 and the
    // rectangle's corner shows at 0.
    imageFirstPose = rt::Point(-targetRect.x, -targetRect.y);

    // An axis moves when the content is larger than the window on it, or when it is free. A
    // measured content only moves on its free axes.
    if (!freeTD && (maskRect.height >= targetRect.height || measured)) unLockTopDown = false;
    if (!freeLR && (maskRect.width >= targetRect.width || measured)) unLockLeftRight = false;

    scrollerMask = rt::make<rt::Sprite>();
    mouseLocker = rt::make<rt::Sprite>();
    // Invisible, yet hit by the pointer while shown.
    mouseLocker->graphics()->beginFill(0xFF0000, 0.5);
    mouseLocker->graphics()->drawRect(0, 0, maskRect.width, maskRect.height);
    mouseLocker->graphics()->endFill();
    mouseLocker->setAlpha(0);
    scrollerMask->setX(maskRect.x);
    scrollerMask->setY(maskRect.y);
    mouseLocker->setX(maskRect.x);
    mouseLocker->setY(maskRect.y);

    curselLeftRight = rt::make<rt::Sprite>();
    curselTopDown = rt::make<rt::Sprite>();
    // The bars start transparent; scrollAnim() fades them in and out with the motion.
    curselLeftRight->setAlpha(0);
    curselTopDown->setAlpha(0);
    drawHorizontalBar();
    drawVerticalBar();

    // Has to come last: with the content already on the stage this runs the whole set-up at once,
    // and that needs the rectangles, the locker and the bars.
    onAdded();
}

ScrollQV::~ScrollQV() = default;

// ---- set-up and tear-down -----------------------------------------------------------------------

void ScrollQV::onAdded() {
    rt::DisplayObject* c = content();
    if (c->stage()) setUpTheScroller();
    else c->addEventListener(rt::Event::ADDED_TO_STAGE, this, &ScrollQV::addedToStage);
}

void ScrollQV::addedToStage(rt::Event&) {
    // Taken off at once, so that adding the content to the stage again does not run the set-up a
    // second time.
    if (rt::DisplayObject* c = content()) c->removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ScrollQV::addedToStage);
    setUpTheScroller();
}

void ScrollQV::setUpTheScroller() {
    rt::DisplayObject* c = content();
    if (!c || !c->stage() || !c->parent()) return;
    // Listeners called below may drop the last other reference to this scroller, so it holds
    // itself until the method returns.
    rt::Ref<ScrollQV> self(this);
    absScale = absoluteScale();
    // An older scroller of this content tears itself down.
    c->dispatchEvent(rt::make<rt::Event>(KILL_OLD_SCROLLER));
    // The mask is applied once the current code has finished. The callback keeps the scroller
    // alive while it waits, and the id is stored so that unLoad() can cancel it.
    myTimeOutId = rt::setTimeout([self] { self->setMask(); }, 0);
    reset();

    rt::Stage* stage = c->stage();
    rt::DisplayObjectContainer* parent = c->parent();
    targStage.reset(stage);
    targParent.reset(parent);
    // Added after the content and so above it: while visible, the locker takes the pointer in
    // place of the content's children. It has the same parent, so a press on it still reaches the
    // listener below.
    parent->addChild(mouseLocker.get());
    stage->addEventListener(rt::MouseEvent::MOUSE_WHEEL, this, &ScrollQV::manageMouseWheel);
    if (unLockLeftRight) parent->addChild(curselLeftRight.get());
    if (unLockTopDown) parent->addChild(curselTopDown.get());

    parent->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollQV::startScroll);
    // Heard on the stage and not on the parent, so that a release outside the window also ends the
    // press.
    stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollQV::stopScrollListener);
    c->addEventListener(rt::Event::ENTER_FRAME, this, &ScrollQV::frameStep);
    c->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ScrollQV::unLoadListener);
    // Registered after the same event was dispatched above; the other way round this scroller
    // would answer its own signal and unload itself.
    c->addEventListener(KILL_OLD_SCROLLER, this, &ScrollQV::unLoadListener);

    // The starting push must follow reset(), which zeroes the speeds. The step below already moves
    // the content by it, and the usual slowing and edge springs then bring it to rest.
    if (ScrollEffect && acceptSetEfectOnMe) {
        Vx += scrollEffectDelta;
        Vy += scrollEffectDelta;
    }
    scrollAnim(false, false);
}

void ScrollQV::setMask() {
    myTimeOutId = 0;
    rt::DisplayObject* c = content();
    if (!c || !c->parent()) return;
    c->parent()->addChild(scrollerMask.get());
    scrollerMask->graphics()->clear();
    // A fill with zero alpha still counts as the mask's shape. canScroll() also tests the pointer
    // against its bounds, so its size has to stay that of the window.
    scrollerMask->graphics()->beginFill(0x00FF00, 0);
    scrollerMask->graphics()->drawRect(0, 0, maskRect.width, maskRect.height);
    scrollerMask->graphics()->endFill();
    c->setMask(scrollerMask.get());
}

// Turns pointer distances on the stage into the parent's units: at a scale of 1.5, a move of 30
// becomes 20. The content's own scale is left out because its position is expressed in its
// parent's units. The horizontal scale serves both axes, and it is taken once at set-up.
double ScrollQV::absoluteScale() const {
    double scale = 1;
    if (rt::DisplayObject* c = content())
        for (const rt::DisplayObject* o = c->parent(); o; o = o->parent()) scale *= o->scaleX();
    return scale;
}

void ScrollQV::unLoadListener(rt::Event&) { unLoad(); }

void ScrollQV::unLoad() {
    rt::Ref<ScrollQV> self(this);
    rt::DisplayObject* c = content();
    rt::DisplayObjectContainer* parent = c ? c->parent() : nullptr;
    removeFromParent(scrollerMask.get(), parent);
    removeFromParent(mouseLocker.get(), parent);
    // A pending setMask() would otherwise put the mask back after the tear-down.
    if (myTimeOutId) rt::clearTimeout(myTimeOutId);
    myTimeOutId = 0;
    if (c) c->removeEventListener(ScrollQVEvent::TRY_TO_SCROLL, this, &ScrollQV::stopScrollListener);
    rt::Ref<rt::Stage> stage = targStage.lock();
    if (stage) stage->removeEventListener(rt::MouseEvent::MOUSE_WHEEL, this, &ScrollQV::manageMouseWheel);
    if (unLockLeftRight) removeFromParent(curselLeftRight.get(), curselLeftRight->parent());
    if (unLockTopDown) removeFromParent(curselTopDown.get(), curselTopDown->parent());
    if (stage) {
        stage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollQV::updateAnimation);
        stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollQV::unLockListener);
        stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollQV::stopScrollListener);
    }
    // Uses the parent remembered at set-up, since that is where the listener was added, whatever
    // parent the content has now.
    if (rt::Ref<rt::DisplayObjectContainer> p = targParent.lock())
        p->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollQV::startScroll);
    if (c) {
        c->removeEventListener(rt::Event::ENTER_FRAME, this, &ScrollQV::frameStep);
        c->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ScrollQV::unLoadListener);
    }
}

// ---- placing ------------------------------------------------------------------------------------

void ScrollQV::placeContent() {
    rt::DisplayObject* c = content();
    if (!c) return;
    c->setX(targetRect.x + imageFirstPose.x);
    c->setY(targetRect.y + imageFirstPose.y);
}

void ScrollQV::setPose(double x, double y) {
    stopFloat();
    if (!std::isnan(x)) targetRect.x = maskRect.x + x;
    if (!std::isnan(y)) targetRect.y = maskRect.y + y;
    placeContent();
}

void ScrollQV::setAbsolutePose(double x, double y) {
    stopFloat();
    if (!std::isnan(x)) targetRect.x = x;
    if (!std::isnan(y)) targetRect.y = y;
    placeContent();
}

void ScrollQV::reset() {
    stopFloat();
    // The content rectangle's corner rests at the window's corner (in reverse mode its bottom
    // rests at the window's bottom).
    targetRect.x = maskRect.x;
    targetRect.y = maskRect.y + (revertY ? maskRect.height : 0);
    placeContent();
    MouseUnLock();
}

void ScrollQV::stopFloat() {
    Vx = 0;
    Vy = 0;
    isScrolling = false;
}

// Adds to the speed, not to the position: the content moves over the next steps while friction
// wears the push down.
void ScrollQV::stepSlide(double dx, double dy) {
    Vx += dx;
    Vy += dy;
}

bool ScrollQV::isInRange() const {
    // On an axis where the content is smaller than the window, any position counts as in range.
    const bool xIn = targetRect.width < maskRect.width ||
                     (targetRect.x <= maskRect.x + acceptableDelta && targetRect.right() >= maskRect.right() - acceptableDelta);
    const bool yIn = targetRect.height < maskRect.height ||
                     (targetRect.y <= maskRect.y + acceptableDelta && targetRect.bottom() >= maskRect.bottom() - acceptableDelta);
    return xIn && yIn;
}

void ScrollQV::showScrollEfect(bool on) { ScrollEffect = on; }

bool ScrollQV::lastScrollEffect() { return ScrollEffect; }

// ---- bars ---------------------------------------------------------------------------------------

void ScrollQV::drawHorizontalBar() {
    drawnWidth_ = targetRect.width;
    // The bar takes the same share of the window as the window does of the content: 400 over 1600
    // gives 400 * 400 / 1600 = 100. A content of width 0 gives no finite length, and then nothing
    // is drawn.
    const double length = maskRect.width * maskRect.width / targetRect.width;
    rt::Graphics* g = curselLeftRight->graphics();
    g->clear();
    if (std::isfinite(length)) {
        g->beginFill(cursolCollor, cursolAlpha);
        g->drawRoundRect(0, 0, length, currselW, currselRound);
        g->endFill();
    }
    // The distance the bar can travel, less a margin and a bar's thickness at both ends. With a
    // length of 100 in a window of 400, a margin of 2 and a thickness of 4, that is 400 - 100 - 4
    // - 8 = 288.
    currselXArea = std::isfinite(length) ? maskRect.width - length - 2 * currselMargin - 2 * currselW : 0;
    curselLeftRight->setX(maskRect.x + currselMargin + currselW);
    curselLeftRight->setY(maskRect.y + currselMargin);
}

void ScrollQV::drawVerticalBar() {
    // Remembered so that scrollAnim() redraws the bar only when the measured height has changed.
    drawnHeight_ = targetRect.height;
    const double length = maskRect.height * maskRect.height / targetRect.height;
    rt::Graphics* g = curselTopDown->graphics();
    g->clear();
    if (std::isfinite(length)) {
        g->beginFill(cursolCollor, cursolAlpha);
        g->drawRoundRect(0, 0, currselW, length, currselRound);
        g->endFill();
    }
    // An empty content has no bar and no track (the length of 0 / 0 would make every later
    // position of the bar NaN, a change on every frame).
    currselYArea = std::isfinite(length) ? maskRect.height - length - 2 * currselMargin - 2 * currselW : 0;
    curselTopDown->setX(maskRect.right() - currselMargin - currselW);
    curselTopDown->setY(maskRect.y + currselMargin + currselW);
}

// ---- motion -------------------------------------------------------------------------------------

rt::Point ScrollQV::pointer() const { return rt::Stage::pointerPosition(targStage.unsafeGet()); }

bool ScrollQV::canScroll() const {
    if (scrollLock) return false;
    rt::Stage* stage = targStage.unsafeGet();
    rt::DisplayObject* c = content();
    if (!stage || !c) return false;
    // Both rectangle and pointer are in stage coordinates here, so a press or a wheel turn outside
    // the window is refused.
    if (!scrollerMask->getBounds(stage).containsPoint(pointer())) return false;
    const bool movesVertically = maskRect.height < targetRect.height && unLockTopDown;
    const bool movesHorizontally = maskRect.width < targetRect.width && unLockLeftRight;
    if (!movesVertically && !movesHorizontally) return false;
    return Obj::getVisible(c);
}

void ScrollQV::startScroll(rt::MouseEvent&) {
    // Comes before the check, so the very press that releases the lock can already start a scroll.
    if (UnlockOnFirstClick) unLock();
    if (!canScroll()) return;
    mouseDownTime = rt::getTimer();
    VxRound = VyRound = 0;
    // The three lists run in parallel, one entry per step, and stopScroll() reads them by a common
    // index. They are emptied here so that steps of an earlier press do not count towards this
    // one's glide.
    VxHistory.clear();
    VyHistory.clear();
    VDates.clear();
    isScrolling = true;
    mousePose = pointer();
    // While mousePose0 holds a value the press is undecided: the content stays still until the
    // pointer has moved far enough to claim the drag.
    mousePose0 = mousePose;
    if (rt::Stage* stage = targStage.unsafeGet())
        stage->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollQV::updateAnimation);
    // Listened to during a press only: a scroller nested in this content announces itself with
    // this event, and the press is then left to it.
    if (rt::DisplayObject* c = content())
        c->addEventListener(ScrollQVEvent::TRY_TO_SCROLL, this, &ScrollQV::stopScrollListener);
}

void ScrollQV::updateAnimation(rt::MouseEvent& e) {
    scrollAnim(false, false);
    e.updateAfterEvent();
}

void ScrollQV::frameStep(rt::Event&) { scrollAnim(true, false); }

void ScrollQV::scrollAnim(bool onFrame, bool noStop) {
    if (scrollLock) return;
    rt::DisplayObject* c = content();
    if (!c) return;
    rt::Ref<ScrollQV> self(this);

    // Sizes are measured once per frame and not on pointer moves, which may come several times in
    // between. When the content no longer overflows, a running press is ended.
    if (onFrame) {
        // Free axes follow the content's size as it grows or shrinks.
        if (freeScrollOnTarget_TD) {
            targetRect.height = reachDown(*c, revertY);
            if (maskRect.height < targetRect.height) {
                if (targetRect.height != drawnHeight_) drawVerticalBar();
                unLockTopDown = true;
            } else if (!noStop) {
                stopScroll(nullptr);
            }
        }
        if (freeScrollOnTarget_LR) {
            targetRect.width = reachRight(*c);
            if (maskRect.width < targetRect.width) {
                if (targetRect.width != drawnWidth_) drawHorizontalBar();
                unLockLeftRight = true;
            } else if (!noStop) {
                stopScroll(nullptr);
            }
        }
    }

    if (isScrolling) {
        stepBack = false;
        double dx = Vx, dy = Vy;
        const rt::Point p = pointer();
        // Sent from the parent, above this content, so it reaches the scrollers further out and
        // not this one.
        auto tryToScroll = [this] {
            if (rt::Ref<rt::DisplayObjectContainer> parent = targParent.lock())
                parent->dispatchEvent(rt::make<ScrollQVEvent>(ScrollQVEvent::TRY_TO_SCROLL, true, false,
                                                              freeScrollOnTarget_TD, freeScrollOnTarget_LR));
        };
        // Three cases: the drag is claimed, is still undecided, or follows the pointer. The test
        // uses the previous step's pointer, so a claim comes one step late. With a threshold of 20
        // and a scale of 1, a press at 100 followed by 130 still waits; at 135 the distance 30 is
        // seen, and 35 enters the history. Later steps move by the change since the last one.
        if (unLockLeftRight) {
            if (MouseLockAvailable() && mousePose0 && std::fabs(mousePose0->x - mousePose.x) > minScrollToLock) {
                dx = (p.x - mousePose0->x) / absScale;
                mousePose0.reset();
                MouseLock();
            } else if (mousePose0) {
                Vx = 0;
                dx = 0;
                tryToScroll();
            } else {
                if (!MouseLockAvailable() && curselLeftRight->alpha() < 1)
                    curselLeftRight->setAlpha(curselLeftRight->alpha() + fadeInSpeed);
                Vx = dx = (p.x - mousePose.x) / absScale;
            }
        }
        // mousePose0 is shared by both axes: if the horizontal test has just claimed the drag,
        // this axis goes straight to the last branch and follows the pointer as well.
        if (unLockTopDown) {
            if (MouseLockAvailable() && mousePose0 && std::fabs(mousePose0->y - mousePose.y) > minScrollToLock) {
                dy = (p.y - mousePose0->y) / absScale;
                mousePose0.reset();
                MouseLock();
            } else if (mousePose0) {
                Vy = 0;
                dy = 0;
                tryToScroll();
            } else {
                if (!MouseLockAvailable() && curselTopDown->alpha() < 1)
                    curselTopDown->setAlpha(curselTopDown->alpha() + fadeInSpeed);
                Vy = dy = (p.y - mousePose.y) / absScale;
            }
        }
        // A listener of the events above may have locked this scroller or ended its press.
        if (isScrolling) {
            VxHistory.push_back(dx);
            VyHistory.push_back(dy);
            VDates.push_back(rt::getTimer());
            mousePose = p;
        }
    } else {
        auto fadeBar = [this](rt::Sprite* bar, double v) {
            if (std::fabs(v) < minAvailableScroll) {
                if (bar->alpha() > 0) bar->setAlpha(bar->alpha() - fadeOutSpeed);
            } else if (bar->alpha() < 1) {
                bar->setAlpha(bar->alpha() + fadeInSpeed);
            }
        };
        if (unLockLeftRight) {
            fadeBar(curselLeftRight.get(), Vx);
            Vx *= mu;
        }
        if (unLockTopDown) {
            fadeBar(curselTopDown.get(), Vy);
            Vy *= mu;
        }
        // Runs after the friction above, so the pull towards an edge or page is not weakened by it
        // in the same frame. comeToRest() has to judge the resulting speed and therefore comes
        // last.
        slowDownFloat(floatBackSpeed_free, mu2);
        comeToRest();
    }

    // Checked again because the events sent above may have locked this scroller in the meantime;
    // the content must then stay where it is.
    if (scrollLock) return;
    if (unLockLeftRight) {
        targetRect.x += Vx;
        c->setX(targetRect.x + imageFirstPose.x);
        const double t = trackFraction((maskRect.x - targetRect.x) / (targetRect.width - maskRect.width));
        curselLeftRight->setX(t * currselXArea + maskRect.x + currselMargin + currselW);
    }
    if (unLockTopDown) {
        targetRect.y += Vy;
        c->setY(targetRect.y + imageFirstPose.y);
        const double span = targetRect.height - maskRect.height;
        // In reverse mode targetRect.y is the content's bottom edge. For a window from 0 to 400
        // and a content of 1600, y = 400 gives 0 / 1200 + 1 = 1, the end of the track, and y =
        // 1600 gives -1200 / 1200 + 1 = 0, its start.
        const double t = trackFraction(revertY ? (maskRect.y - (targetRect.y - maskRect.height)) / span + 1
                                               : (maskRect.y - targetRect.y) / span);
        curselTopDown->setY(t * currselYArea + maskRect.y + currselMargin + currselW);
    }
}

void ScrollQV::stopScrollListener(rt::Event& e) { stopScroll(&e); }

// Passes a null event when the content has stopped overflowing. A nested scroller leaves this
// press alone only if both flags differ: one free vertically takes nothing from one free
// horizontally, but one free on both axes does.
void ScrollQV::stopScroll(const rt::Event* e) {
    // An inner scroller that moves on other axes than this one does not take the press from it.
    if (auto* se = dynamic_cast<const ScrollQVEvent*>(e))
        if (se->freeScrollOnTarget_TD != freeScrollOnTarget_TD && se->freeScrollOnTarget_LR != freeScrollOnTarget_LR)
            return;
    rt::Ref<ScrollQV> self(this);
    if (rt::DisplayObject* c = content())
        c->removeEventListener(ScrollQVEvent::TRY_TO_SCROLL, this, &ScrollQV::stopScrollListener);
    // Every release on the stage arrives here, including those of presses that did not start in
    // this window.
    if (!isScrolling) return;

    // Takes in the last pointer movement while the press still counts as running; once isScrolling
    // is cleared, the step would be treated as gliding.
    scrollAnim(false, true);
    const double now = rt::getTimer();
    const double frameTime = 1000.0 / rt::Clock::frameRate();
    // At 50 frames a second a frame lasts 20 ms, so a press of 60 ms spans 3 frames, and steps
    // adding up to 30 average 10. A press shorter than one frame gives 0, which the lower bound of
    // 1 below keeps from becoming a division by zero.
    const int frames = int(std::min(maxDelayToSave, now - mouseDownTime) / frameTime);
    VxRound = VyRound = 0;
    // Goes from the newest step backwards; the times only grow, so the first one that is too old
    // ends the search.
    for (size_t i = VDates.size(); i-- > 0;) {
        if (!(VDates[i] > now - maxDelayToSave)) break;
        VxRound += VxHistory[i];
        VyRound += VyHistory[i];
    }
    const double d = std::max(1, frames);
    // The glide starts at the finger's average speed per frame over the last 100 ms. (The last
    // step alone says little: it may be a frame that came between two pointer moves, and pointer
    // moves come faster than frames.) A flick faster than the threshold doubles it.
    const double averageX = VxRound / d, averageY = VyRound / d;
    if (unLockLeftRight) Vx = averageX;
    if (unLockTopDown) Vy = averageY;
    if (std::fabs(averageX) > minAvailableScroll) Vx += averageX;
    if (std::fabs(averageY) > minAvailableScroll) Vy += averageY;
    isScrolling = false;
    MouseUnLock();
    if (rt::Stage* stage = targStage.unsafeGet())
        stage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollQV::updateAnimation);
}

// Where the content rests on each axis: at the window's edge it was pulled past, or where it is.
// A content smaller than the window rests at its top (its bottom in reverse mode) and left edge.
double ScrollQV::restingY() const {
    const double top = maskRect.top(), bottom = maskRect.bottom();
    if (!revertY) {
        if (targetRect.y > top) return top;
        // For a window from 0 to 400 and a content of 1000, y = -700 leaves the bottom at 300, so
        // the goal is 400 - 1000 = -600. The test against top lets a content shorter than the
        // window stay once it is there, although its bottom does not reach the window's.
        if (targetRect.bottom() < bottom && targetRect.y != top) return bottom - targetRect.height;
    } else {
        // targetRect.y is the content's bottom edge.
        if (targetRect.y < bottom) return bottom;
        if (targetRect.y - targetRect.height > top && targetRect.y != bottom) return top + targetRect.height;
    }
    return targetRect.y;
}

double ScrollQV::restingX() const {
    if (targetRect.x > maskRect.left()) return maskRect.left();
    if (targetRect.right() < maskRect.right() && targetRect.x != maskRect.left()) return maskRect.right() - targetRect.width;
    return targetRect.x;
}

/// The whole page nearest to the content's position.
double ScrollQV::nearestPageX() const {
    // Rounds to a whole number of pages, limited to the content's far end. With pages and window
    // of 320 and a content of 960, x = -500 gives floor(-1.5625 + 0.5) = -2, so -640, and x = -450
    // gives -320. The upper limit of 0 below rules out a page before the first.
    const double nearest = std::floor(std::max(maskRect.width - targetRect.width, targetRect.x) / stepSizes + 0.5);
    return std::min(0.0, nearest * stepSizes);
}

void ScrollQV::slowDownFloat(double f, double m) {
    if (std::fabs(Vx) < minV) Vx *= slowDownToStopMu;
    if (std::fabs(Vy) < minV) Vy *= slowDownToStopMu;

    if (unLockTopDown) {
        // Damps the speed and adds a share of the remaining distance. With m = 0.5 and f = 10, a
        // speed of 6 at 40 past the edge becomes 3 - 4 = -1, and the content turns back.
        if (const double goal = restingY(); goal != targetRect.y) Vy = Vy * m + (goal - targetRect.y) / f;
    }
    if (unLockLeftRight) {
        if (const double goal = restingX(); goal != targetRect.x) Vx = Vx * m + (goal - targetRect.x) / f;
    }

    // Page snapping: once slow enough, a spring pulls the content to the nearest whole page.
    if (stepSizes != 0 && targetRect.width > maskRect.width && !isScrolling) {
        // stepBack latches: the spring may drive the speed above the limit again, and the snap
        // must still go on. The next press clears it.
        if (stepBack || std::fabs(Vx) < stepMinSpeed) {
            stepBack = true;
            stepV = (stepV + (nearestPageX() - targetRect.x) / stepVF) * stepVMu;
            Vx = (Vx + stepV / stepVF2) * stepVMu2;
        }
    }
}

// The glide, the spring at the edges and the page snap all shrink their speed by a factor each
// frame, so by themselves they never quite stop and a settled view would move a fraction of a
// pixel, and be drawn again, every frame. Slower than a twentieth of a pixel a frame and within
// half a pixel of where it rests, the content takes that place exactly and stops.
void ScrollQV::comeToRest() {
    constexpr double restSpeed = 0.05, restDistance = 0.5;
    auto settle = [&](double& v, double& position, double goal) {
        if (std::fabs(v) >= restSpeed || std::fabs(goal - position) > restDistance) return false;
        position = goal;
        v = 0;
        return true;
    };
    if (unLockTopDown) settle(Vy, targetRect.y, restingY());
    if (unLockLeftRight) {
        const bool snapping = stepSizes != 0 && targetRect.width > maskRect.width && stepBack;
        // Vx can pass through zero while stepV still carries the spring's motion, so both have to
        // be slow. stepV is cleared on settling too, or it would set the content moving again in
        // the next frame.
        if (snapping && std::fabs(stepV) >= restSpeed) return;
        if (settle(Vx, targetRect.x, snapping ? nearestPageX() : restingX()) && snapping) stepV = 0;
    }
}

void ScrollQV::manageMouseWheel(rt::MouseEvent& e) {
    if (!canScroll()) return;
    // Only the sign of delta counts, so every wheel event adds the same push, and quick turns add
    // up.
    Vy += e.delta > 0 ? mouseWheelSpeed : -mouseWheelSpeed;
}

// ---- locks and nesting --------------------------------------------------------------------------

void ScrollQV::lock(bool unlockOnFirstClick) {
    UnlockOnFirstClick = unlockOnFirstClick;
    MouseUnLock();
    scrollLock = true;
    stopFloat();
    curselLeftRight->setAlpha(0);
    curselTopDown->setAlpha(0);
}

// Unlike lock(), keeps the speeds and the bars as they are, so a glide carries on after unLock().
void ScrollQV::thempLock() { scrollLock = true; }

void ScrollQV::unLock() {
    rt::trace(QStringLiteral("**unlocked"));
    // Removes the listeners of both kinds of lock, so whichever event arrives first ends the lock
    // and the other cannot fire later.
    if (rt::Stage* stage = targStage.unsafeGet()) {
        stage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollQV::updateAnimation);
        stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollQV::unLockListener);
        stage->removeEventListener(UN_LOCK_SCROLL, this, &ScrollQV::unLockListener);
    }
    scrollLock = false;
}

void ScrollQV::unLockListener(rt::Event&) { unLock(); }

void ScrollQV::lockTheScrollThillMouseUp(rt::Event&) {
    if (rt::Stage* stage = targStage.unsafeGet())
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollQV::unLockListener);
    lock(false);
}

void ScrollQV::lockTheScrollThempurarily(rt::Event&) {
    if (rt::Stage* stage = targStage.unsafeGet()) {
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollQV::unLockListener);
        stage->addEventListener(UN_LOCK_SCROLL, this, &ScrollQV::unLockListener);
    }
    thempLock();
}

void ScrollQV::MouseLock() {
    rt::DisplayObject* c = content();
    // Has to be asked before the locker is shown, because showing it is what makes this false. The
    // claim goes inwards to nested scrollers first and then outwards from the parent.
    if (MouseLockAvailable())
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(c)) dispatchChildScrollLockerOn(container);
    mouseLocker->setVisible(true);
    if (rt::Ref<rt::DisplayObjectContainer> parent = targParent.lock())
        parent->dispatchEvent(rt::make<rt::Event>(LOCK_SCROLL_TILL_MOUSE_UP, true, false));
}

void ScrollQV::MouseUnLock() { mouseLocker->setVisible(false); }

bool ScrollQV::MouseLockAvailable() const { return !mouseLocker->visible(); }

// Starts at the children, so the content's own listener for this event is not triggered. The event
// does not bubble, hence the walk through each level; a child that is not a Sprite is skipped
// together with what it holds. The extra reference keeps a child alive if a listener removes it.
void ScrollQV::dispatchChildScrollLockerOn(rt::DisplayObjectContainer* container) {
    for (int i = 0; i < container->numChildren(); ++i) {
        auto* child = dynamic_cast<rt::Sprite*>(container->getChildAt(i));
        if (!child) continue;
        rt::Ref<rt::Sprite> keep(child);
        child->dispatchEvent(rt::make<ScrollQVEvent>(ScrollQVEvent::YOU_ARE_SCROLLING_FROM_YOUR_PARENT, false, false,
                                                     freeScrollOnTarget_TD, freeScrollOnTarget_LR));
        dispatchChildScrollLockerOn(child);
    }
}
