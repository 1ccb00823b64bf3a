#pragma once
// The kinetic scroller of every scrollable area: the content follows the finger (or mouse) inside
// a window of its parent, glides on with friction after release, springs back when it was pulled
// past an edge, can snap to pages of a fixed width, answers the mouse wheel and shows thin fading
// bars.
//
//   new ScrollQV(rows, Rectangle(0, 0, 320, 400), null, true)   // a vertical list
//   auto scroller = rt::make<ScrollQV>(rows.get(), rt::Rectangle(0, 0, 320, 400), std::nullopt, true);
//
// The scroller lives as long as its content: it listens on it, so nobody has to hold it. It
// ends when the content leaves the stage or another scroller is set up on the same content.
//
// Motion is in pixels per step in the coordinate space of the content's parent; a step runs on
// every frame, on every pointer move while pressed, and once more at release.
//
// Nested scrollers negotiate who takes a gesture: a pressed scroller that has not moved yet asks
// the enclosing ones to give way (TRY_TO_SCROLL), and the first one whose finger travels more
// than 10 px on one of its axes takes the gesture, locking the scrollers inside and around it
// until mouse-up. Outside code can hold a scroller with THEMP_LOCK / UN_LOCK_SCROLL or lock it
// until the next mouse-up with LOCK_SCROLL_TILL_MOUSE_UP.
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MouseEvent;
class Sprite;
class Stage;
}  // namespace rt

class ScrollQV : public rt::EventDispatcher {
    RT_OBJECT("ScrollQV")
public:
    /// Locks every scroller whose content the event passes until the next mouse-up.
    static inline const QString LOCK_SCROLL_TILL_MOUSE_UP = QStringLiteral("LOCK_SCROLL_TILL_MOUSE_UP");
    /// Lifts a temporary hold; listened for on the stage.
    static inline const QString UN_LOCK_SCROLL = QStringLiteral("UN_LOCK_SCROLL");
    /// Holds a scroller (its glide pauses) until mouse-up or UN_LOCK_SCROLL.
    static inline const QString THEMP_LOCK = QStringLiteral("THEMP_LOCK");

    /// `window` is in the parent's coordinates; `contentRect` in the content's own (none: the
    /// content measured from its origin to its bottom and right edges, so that what it draws
    /// above its origin adds no room at the end). A free axis measures again on every frame;
    /// revertY keeps the content's bottom at the window's bottom; stepSizes > 0 snaps the
    /// horizontal glide to pages of that width. The eighth argument has no effect.
    ScrollQV(rt::DisplayObject* content, const rt::Rectangle& window,
             const std::optional<rt::Rectangle>& contentRect = std::nullopt, bool freeScrollOnTarget_TD = false,
             bool freeScrollOnTarget_LR = false, bool acceptSetEfectOnMe = true, bool revertY = false,
             bool unused = false, double stepSizes = 0);
    ~ScrollQV() override;

    /// Stops the glide and shows the content at (x, y) from the window's corner; NaN keeps a
    /// coordinate as it is.
    void setPose(double x = NAN, double y = NAN);
    /// As setPose, in the parent's coordinates.
    void setAbsolutePose(double x = NAN, double y = NAN);
    /// Stops the glide and puts the content back at its first position.
    void reset();
    void stopFloat();
    /// A push from code: adds to the velocity.
    void stepSlide(double dx = 0, double dy = 0);
    /// Whether the content covers the window on both axes (or fits inside it), within 1 px.
    bool isInRange() const;
    /// Tears the scroller down: its mask, cover and bars leave the parent, its listeners go.
    void unLoad();

    /// Freezes the scroller (velocity 0, bars hidden). With unlockOnFirstClick every later press
    /// unlocks it first.
    void lock(bool unlockOnFirstClick = false);
    /// Lifts any lock.
    void unLock();
    /// Holds the scroller where it is; its velocity is kept for when it is unlocked.
    void thempLock();

    /// The entrance effect: scrollers set up while it is on fly in and spring back.
    static void showScrollEfect(bool on = true);
    static bool lastScrollEffect();

    // Tuning, per step.
    double mu = 0.94;                 // glide friction
    double minV = 4;                  // below this speed the stop factor applies too
    double slowDownToStopMu = 0.8;
    double mu2 = 0.4;                 // damping of the edge spring
    double floatBackSpeed_free = 10;  // the spring adds overshoot / 10 per step
    double minAvailableScroll = 20;   // release speed that adds a flick; bar fade threshold
    double minScrollToLock = 10;      // finger travel that takes the gesture, px on the stage
    double maxDelayToSave = 100;      // ms of recent motion that make the release speed
    double mouseWheelSpeed = 8;
    double stepMinSpeed = 5;          // page snapping takes over below this speed
    double stepVF = 10, stepVMu = 0.7;
    double stepVF2 = 10, stepVMu2 = 0.9;
    double acceptableDelta = 1;
    unsigned cursolCollor = 0;
    double cursolAlpha = 0.1;
    double currselW = 4, currselRound = 4, currselMargin = 1;
    double fadeInSpeed = 0.25, fadeOutSpeed = 0.1;
    double scrollEffectDelta = 100;

private:
    static inline const QString KILL_OLD_SCROLLER = QStringLiteral("KILL_OLD_SCROLLER");

    // set-up and tear-down
    void onAdded();
    void addedToStage(rt::Event& e);
    void setUpTheScroller();
    void setMask();
    double absoluteScale() const;
    void unLoadListener(rt::Event& e);

    // motion
    void startScroll(rt::MouseEvent& e);
    void updateAnimation(rt::MouseEvent& e);
    void frameStep(rt::Event& e);
    void scrollAnim(bool onFrame, bool noStop = false);
    void stopScrollListener(rt::Event& e);
    void stopScroll(const rt::Event* e);
    void slowDownFloat(double f, double m);
    void comeToRest();
    double restingY() const;
    double restingX() const;
    double nearestPageX() const;
    bool canScroll() const;
    void manageMouseWheel(rt::MouseEvent& e);
    void drawHorizontalBar();
    void drawVerticalBar();
    void placeContent();
    rt::Point pointer() const;

    // locks and nesting
    void lockTheScrollThillMouseUp(rt::Event& e);
    void lockTheScrollThempurarily(rt::Event& e);
    void unLockListener(rt::Event& e);
    void MouseLock();
    void MouseUnLock();
    bool MouseLockAvailable() const;
    void dispatchChildScrollLockerOn(rt::DisplayObjectContainer* container);

    rt::DisplayObject* content() const { return targ.unsafeGet(); }

    rt::WeakRef<rt::DisplayObject> targ;
    rt::WeakRef<rt::DisplayObjectContainer> targParent;
    rt::Rectangle maskRect;
    rt::Rectangle targetRect;
    rt::Point imageFirstPose;
    rt::Ref<rt::Sprite> scrollerMask;
    rt::Ref<rt::Sprite> mouseLocker;
    rt::Ref<rt::Sprite> curselTopDown;
    rt::Ref<rt::Sprite> curselLeftRight;
    double currselXArea = 0;
    double currselYArea = 0;
    double drawnWidth_ = NAN;   // the content size the bars were last drawn for
    double drawnHeight_ = NAN;
    double absScale = 1;

    double Vx = 0;
    double Vy = 0;
    bool isScrolling = false;
    std::optional<rt::Point> mousePose0;
    rt::Point mousePose;
    double mouseDownTime = NAN;
    std::vector<double> VxHistory;
    std::vector<double> VyHistory;
    std::vector<double> VDates;
    double VxRound = 0;
    double VyRound = 0;
    double stepV = 0;
    bool stepBack = false;
    bool scrollLock = false;
    bool UnlockOnFirstClick = false;
    bool unLockTopDown = true;
    bool unLockLeftRight = true;
    bool freeScrollOnTarget_TD;
    bool freeScrollOnTarget_LR;
    bool revertY;
    double stepSizes;
    bool acceptSetEfectOnMe;
    unsigned myTimeOutId = 0;

    static rt::WeakRef<rt::Stage> targStage;
    static bool ScrollEffect;
};
