#pragma once
// The side menus: up to four panels, one per screen edge, slid in by a drag from the edge or by
// a call, and out again. Either the panel moves over the page, or the panel stays and the whole
// application root slides aside to uncover it; either way the panel's timeline can follow how
// far it is open. One menu at most is open at a time.
//
//   SliderManager::setMenu(menu, 600, SliderManager::RIGHT_MENU, true, false);  // on every resize
//   SliderManager::lock();                                                      // home page: no drags
//   SliderManager::openMenu();
//
// A press in the 35-unit strip along an edge starts a drag; on release the menu stays open only
// when it was pulled out at least half its width (and an open one shuts when pushed in by more
// than half). While open, a press anywhere a drag could start continues the drag; a press that
// starts none and misses the open menu closes it. A press beside the open menu belongs to the
// menu alone: nothing under the finger hears it, its moves, its release or its click. Every
// frame each menu (or the root) closes half the distance to its place.
#include <QString>
#include <cstdint>

#include "runtime/core/Ref.h"
#include "runtime/display/Point.h"

namespace rt {
class DisplayObject;
class MouseEvent;
class MovieClip;
class Stage;
}  // namespace rt

class SliderManager {
public:
    /// Registration also where the device has touch input; nothing changes it.
    static bool debugVersion;
    static inline const QString TOP_MENU = QStringLiteral("topMenu");
    static inline const QString BOTTOM_MENU = QStringLiteral("bottomMenu");
    static inline const QString LEFT_MENU = QStringLiteral("leftMenu");
    static inline const QString RIGHT_MENU = QStringLiteral("rightMenu");
    /// The width of the edge strip in which a drag starts, in stage units.
    static double resolution;
    /// Each frame closes 1 / animSpeed of the remaining distance.
    static uint32_t animSpeed;

    /// Registers `menu` on the edge `side`; `width` is both its travel and the full scale of its
    /// opening. Its position now is its closed place. With manageFrames its timeline follows the
    /// opening; with moveStage the root slides and the menus stay. Registering the same edge
    /// again replaces menu, width and closed place.
    static void setMenu(rt::MovieClip* menu, double width, const QString& side = LEFT_MENU, bool manageFrames = true,
                        bool moveStage = true);
    /// Unlocks and opens `side`; without one, the registered edge last in the order left, right,
    /// top, bottom.
    static void openMenu(const QString& side = QString());
    /// Closes; with instant everything is at its closed place when the call returns.
    static void hide(bool instant = false);
    static bool isOpen();
    /// Unlocks; closes `side` when it is open, else opens it.
    static void switchMenu(const QString& side = LEFT_MENU);
    /// No drags start or end while locked; the menus still ease to their places.
    static void lock(bool closeFirst = true);
    static void unLock();
    /// Keeps the object at its present place on the screen while the root slides.
    static void doNotActOnThisObject(rt::DisplayObject* object);

    /// Forgets every menu, the stage and the state, as before the first registration.
    static void reset();

private:
    static void takePressBesideMenu(rt::MouseEvent& e);
    static void checkDrag(rt::MouseEvent& e);
    static void stopDrag(rt::MouseEvent& e);
    static void anim();
    static void intialize(rt::DisplayObject* root);
    static void addGetSlider(const QString& side, rt::MovieClip* menu, double width);
    static rt::MovieClip* menuOf(const QString& side);
    static double widthOf(const QString& side);
    static rt::Point homeOf(const QString& side);
};
