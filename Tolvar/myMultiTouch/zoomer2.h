#pragma once
// Pinch zoom and pan of pictures. Any number of sprites can be registered, each with the
// rectangle it must keep covered; one set of stage-wide touch listeners drives them all. Every
// frame the gesture's centre and finger distance are measured, the touched sprite's target
// offset and scale follow them (the point under the fingers stays in place), and its position
// eases half-way to the target; the scale is applied at once.
//
//   zoomer2::zoomAct(picture, rt::Rectangle(0, 0, 320, 480), onZoom, onZoomEnd);
//
// The first registration switches the runtime to raw touch points and listens on that sprite's
// stage; a sprite registered on another stage moves the listening there. A sprite leaving the
// stage is forgotten.
#include <QString>
#include <cmath>
#include <functional>

namespace rt {
class Rectangle;
class Sprite;
}  // namespace rt

class zoomer2 {
public:
    using Callback = std::function<void()>;

    static inline const QString EVENT_ZOOM_STARTS = QStringLiteral("zoomStarted");
    static inline const QString EVENT_ZOOM_STOPED = QStringLiteral("zoomingStoped");

    /// Easing divisor: the position moves this fraction of the way to its target per frame.
    static double animV;
    static double minZoom;
    /// The ceiling of sprites registered without one.
    static double maxZoom;
    static bool XmoveActive;
    static bool YmoveActive;
    static bool scaleActivate;

    /// Registers the sprite (again: same place in the order, offsets and scale start over from
    /// where it is now). `onZoomed` runs after every pan step and scale change, `onZoomEnded`
    /// when a gesture ends. With MoveOnlyWithTwoFinger one finger does not pan. NaN maxZoom takes
    /// the default ceiling.
    static void zoomAct(rt::Sprite* sprite, const rt::Rectangle& area, Callback onZoomed = {}, Callback onZoomEnded = {},
                        bool MoveOnlyWithTwoFinger = false, double maxZoom = NAN);
    /// Puts a registered sprite back at its first position with scale 1.
    static void resetZoom(rt::Sprite* sprite);
    /// Forgets a sprite.
    static void unLoaded(rt::Sprite* sprite);
    static void LockTarget(rt::Sprite* sprite);
    static void unLockTarget(rt::Sprite* sprite);
    /// Switches horizontal panning (and scaling) for every sprite.
    static void deactiveXMoving(bool pan = false, bool scale = false);
    static void deactiveYMoving(bool pan = false, bool scale = false);
    /// Whether the device delivers touch events.
    static bool isSupport();

private:
    friend class ZoomWatcher;
    static int finedIndex(const rt::Sprite* sprite);
    static void lockTargetChange(rt::Sprite* sprite, bool locked);
};
