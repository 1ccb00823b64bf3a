/*
 * Slides menus in from the four edges of the stage, by drag or by call. Calls and presses set
 * shared state, chiefly which edge is open and where a drag began; anim reads it every frame and
 * moves the menus, or the whole root in moveStage mode, toward the place it asks for. A press goes
 * to checkDrag, which picks an edge, and its release to stopDrag, which keeps that edge open or
 * closes it. Capture listeners take a press beside an open menu before the page hears it. The
 * first setMenu needs a menu on the stage, because that installs the listeners.
 */
#include "sliderMenu/SliderManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/system/Log.h"
#include "sliderMenu/SliderButtonSwitcher.h"

using rt::Point;
using rt::Ref;

bool SliderManager::debugVersion = true;
double SliderManager::resolution = 35;
// Divides the distance still to go in each anim step, so it must not be 0; at 1 a single step
// arrives.
uint32_t SliderManager::animSpeed = 2;

namespace {

struct Slider {
    Ref<rt::MovieClip> menu;
    // How far the menu travels from `home` when fully open, along x for left and right, along y
    // for top and bottom. It must not be negative, or std::clamp in anim gets its bounds reversed.
    double width = NAN;
    Point home;
};

/// The manager's state; `initialised` once the stage listeners are in place.
struct State {
    bool initialised = false;
    std::vector<QString> allPose;
    Ref<rt::Stage> myStage;
    Ref<rt::DisplayObject> myRoot;
    std::vector<Ref<rt::DisplayObject>> excludesList;
    std::vector<Point> excludesPose;
    Slider l, r, t, b;
    bool manageMenusFrames = false;
    bool lock_flag = false;
    /// The open or dragged edge: empty when closed; null when opened with no edge registered,
    /// which still counts as open.
    QString currentDraggingPose = QStringLiteral("");
    // Where the pointer would have been with the menu closed, so pointer minus this is the
    // distance pulled out; unset while no drag is under way.
    std::optional<Point> mouseFirstPose;
    bool moveStage = false;
    /// The press under way began outside the open menu: it moves or closes the menu only.
    bool pressTaken = false;
    /// That press was released; its click, if one follows, is still the menu's.
    bool releaseTaken = false;
    rt::EventDispatcher::Handle downHandle = 0, upHandle = 0, frameHandle = 0;
    rt::EventDispatcher::Handle takeDownHandle = 0, takeMoveHandle = 0, takeUpHandle = 0, takeClickHandle = 0;
};

State& st() {
    static State s;
    return s;
}

Slider* sliderOf(const QString& side) {
    State& s = st();
    if (side == SliderManager::LEFT_MENU) return &s.l;
    if (side == SliderManager::RIGHT_MENU) return &s.r;
    if (side == SliderManager::TOP_MENU) return &s.t;
    if (side == SliderManager::BOTTOM_MENU) return &s.b;
    return nullptr;
}

// The text must be empty but not null, because isOpen takes a null one as open.
void close() { st().currentDraggingPose = QStringLiteral(""); }

rt::MouseEvent* asMouse(rt::Event& e) { return dynamic_cast<rt::MouseEvent*>(&e); }

// The priority of the stage listener that decides whether a press belongs to the open menu.
constexpr int kFirstOnTheStage = 1000;

}  // namespace

// ---- registration --------------------------------------------------------------------------------

void SliderManager::setMenu(rt::MovieClip* menu, double width, const QString& side, bool manageFrames, bool moveStage) {
    if (!menu) return;
    // Both flags are shared by all edges, so the latest call decides for every registered menu.
    st().moveStage = moveStage;
    st().manageMenusFrames = manageFrames;
    if (manageFrames) menu->stop();
    if (!debugVersion && rt::Multitouch::supportsTouchEvents()) return;
    intialize(menu->root());
    addGetSlider(side, menu, width);
}

void SliderManager::intialize(rt::DisplayObject* root) {
    State& s = st();
    if (s.initialised) return;
    if (!root || !root->stage()) {
        rt::Log::write(QStringLiteral("SliderManager: a menu must be on the stage when it is registered"));
        return;
    }
    // Set only after the stage check, so a failed first attempt can be repeated by a later
    // setMenu.
    s.initialised = true;
    s.allPose = {LEFT_MENU, TOP_MENU, RIGHT_MENU, BOTTOM_MENU};
    s.myRoot = root;
    s.myStage = root->stage();
    s.downHandle = s.myStage->addEventListener(rt::MouseEvent::MOUSE_DOWN, [](rt::Event& e) {
        if (auto* m = dynamic_cast<rt::MouseEvent*>(&e)) checkDrag(*m);
    });
    s.upHandle = s.myStage->addEventListener(rt::MouseEvent::MOUSE_UP, [](rt::Event& e) {
        if (auto* m = dynamic_cast<rt::MouseEvent*>(&e)) stopDrag(*m);
        // A release over nothing reaches the stage only here, never on the way down.
        st().pressTaken = false;
    });
    s.frameHandle = s.myStage->addEventListener(rt::Event::ENTER_FRAME, [](rt::Event&) { anim(); });
    // Heard before anything under the finger, and before whatever else listens on the stage: a
    // press beside the open menu is the menu's alone.
    s.takeDownHandle = s.myStage->addEventListener(rt::MouseEvent::MOUSE_DOWN, [](rt::Event& e) {
        if (auto* m = asMouse(e)) takePressBesideMenu(*m);
    }, true, kFirstOnTheStage);
    // The page hears no moves of a taken press; anim reads the pointer from the stage itself, so
    // the menu still follows.
    s.takeMoveHandle = s.myStage->addEventListener(rt::MouseEvent::MOUSE_MOVE, [](rt::Event& e) {
        if (st().pressTaken) e.stopPropagation();
    }, true);
    s.takeUpHandle = s.myStage->addEventListener(rt::MouseEvent::MOUSE_UP, [](rt::Event& e) {
        State& state = st();
        if (!state.pressTaken) return;
        if (auto* m = asMouse(e)) stopDrag(*m);
        state.pressTaken = false;
        state.releaseTaken = true;
        e.stopPropagation();
    }, true);
    s.takeClickHandle = s.myStage->addEventListener(rt::MouseEvent::CLICK, [](rt::Event& e) {
        if (!st().releaseTaken) return;
        st().releaseTaken = false;
        e.stopPropagation();
    }, true);
}

void SliderManager::addGetSlider(const QString& side, rt::MovieClip* menu, double width) {
    Slider* slider = sliderOf(side);
    if (!slider || !menu) return;
    slider->menu = menu;
    slider->width = width;
    // Has to be read while the menu is closed: registering a side again makes its position at that
    // moment the new closed place.
    slider->home = Point(menu->x(), menu->y());
}

rt::MovieClip* SliderManager::menuOf(const QString& side) {
    Slider* slider = sliderOf(side);
    return slider ? slider->menu.get() : nullptr;
}

double SliderManager::widthOf(const QString& side) {
    Slider* slider = sliderOf(side);
    return slider ? slider->width : 0;
}

Point SliderManager::homeOf(const QString& side) {
    Slider* slider = sliderOf(side);
    return slider ? slider->home : Point();
}

void SliderManager::doNotActOnThisObject(rt::DisplayObject* object) {
    if (!st().initialised || !object) {
        rt::Log::write(QStringLiteral("SliderManager.doNotActOnThisObject: no menu is registered yet"));
        return;
    }
    st().excludesList.emplace_back(object);
    st().excludesPose.emplace_back(object->x(), object->y());
}

void SliderManager::reset() {
    State& s = st();
    if (s.myStage) {
        // The handles are part of the state, so the listeners must go before it is replaced.
        s.myStage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, s.downHandle);
        s.myStage->removeEventListener(rt::MouseEvent::MOUSE_UP, s.upHandle);
        s.myStage->removeEventListener(rt::Event::ENTER_FRAME, s.frameHandle);
        s.myStage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, s.takeDownHandle, true);
        s.myStage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, s.takeMoveHandle, true);
        s.myStage->removeEventListener(rt::MouseEvent::MOUSE_UP, s.takeUpHandle, true);
        s.myStage->removeEventListener(rt::MouseEvent::CLICK, s.takeClickHandle, true);
    }
    s = State();
    resolution = 35;
    animSpeed = 2;
}

// ---- calls ---------------------------------------------------------------------------------------

void SliderManager::openMenu(const QString& side) {
    unLock();
    st().mouseFirstPose.reset();
    if (!side.isNull()) {
        st().currentDraggingPose = side;
        return;
    }
    QString chosen;  // null: none registered
    // There is no break, so the last registered edge in this order wins: with left and right
    // registered, the right one opens.
    for (const QString& edge : {LEFT_MENU, RIGHT_MENU, TOP_MENU, BOTTOM_MENU})
        if (menuOf(edge)) chosen = edge;
    st().currentDraggingPose = chosen;
}

void SliderManager::hide(bool instant) {
    if (!st().initialised) return;
    st().mouseFirstPose.reset();
    close();
    if (!instant) return;
    // With a divisor of 1 the step lands exactly on the closed place, so one anim call finishes
    // the move; the usual speed is then put back.
    const uint32_t speed = animSpeed;
    animSpeed = 1;
    anim();
    animSpeed = speed;
}

bool SliderManager::isOpen() {
    const QString& pose = st().currentDraggingPose;
    return pose.isNull() || !pose.isEmpty();
}

void SliderManager::switchMenu(const QString& side) {
    unLock();
    st().mouseFirstPose.reset();
    // Asking twice for the same side opens and then closes it. Qt compares null and empty texts as
    // equal, so without the isEmpty test a null side given while closed would count as a repeat.
    if (st().currentDraggingPose == side && !side.isEmpty()) close();
    else st().currentDraggingPose = side;
}

void SliderManager::lock(bool closeFirst) {
    if (closeFirst) hide(false);
    // The flag holds back presses and releases but not anim, so a closing movement still finishes.
    st().lock_flag = true;
}

void SliderManager::unLock() { st().lock_flag = false; }

// ---- dragging ------------------------------------------------------------------------------------

void SliderManager::checkDrag(rt::MouseEvent& e) {
    State& s = st();
    if (s.lock_flag) return;
    Point first(e.stageX, e.stageY);
    const double rootX = s.myRoot->mouseX();
    const double rootY = s.myRoot->mouseY();
    const QString& cur = s.currentDraggingPose;

    if (s.l.menu) {
        const bool open = cur == LEFT_MENU;
        const bool starts = s.moveStage ? ((!open && rootX < resolution) || (open && rootX > 0))
                                        : ((!open && e.stageX < resolution) || (open && e.stageX > s.l.menu->x()));
        if (starts) {
            // An open menu is taken up where it stands.
            if (open) first.x -= s.moveStage ? s.myRoot->x() : s.l.menu->x();
            // With width 200 and the closed place at x 0, an open menu stands at 200. A press at
            // 250 is stored as 50, and 250 - 50 = 200 keeps the menu where it is until the pointer
            // moves.
            s.mouseFirstPose = first;
            s.currentDraggingPose = LEFT_MENU;
            return;
        }
    }
    if (s.r.menu) {
        const bool open = cur == RIGHT_MENU;
        const double x = s.moveStage ? rootX : e.stageX;
        if ((!open && x > s.r.menu->x() - resolution) || (open && x < s.r.menu->x() + resolution)) {
            // Mirrored for the right edge: with width 200, a press at 350 is stored as 550, and
            // 350 - 550 = -200 is the fully open offset.
            if (open) {
                if (s.moveStage) first.x -= s.myRoot->x();
                else first.x += s.r.width;
            }
            s.mouseFirstPose = first;
            s.currentDraggingPose = RIGHT_MENU;
            return;
        }
    }
    if (s.t.menu && e.stageY < resolution && cur != TOP_MENU) {
        s.mouseFirstPose = first;
        s.currentDraggingPose = TOP_MENU;
        return;
    }
    if (s.b.menu && e.stageY > s.b.menu->y() - resolution && cur != BOTTOM_MENU) {
        s.mouseFirstPose = first;
        s.currentDraggingPose = BOTTOM_MENU;
        return;
    }
    // Without a start point stopDrag ignores the release, and anim holds an open menu at full
    // width instead of following the pointer.
    s.mouseFirstPose.reset();
    if (!isOpen()) return;
    rt::MovieClip* menu = menuOf(cur);
    if (menu && !menu->hitTestPoint(rootX, rootY, false)) close();
}

void SliderManager::takePressBesideMenu(rt::MouseEvent& e) {
    State& s = st();
    // Cleared on each press, so flags left by an earlier one whose release was not heard cannot
    // swallow this one's events.
    s.pressTaken = false;
    s.releaseTaken = false;
    if (s.lock_flag || !isOpen()) return;
    rt::MovieClip* menu = menuOf(s.currentDraggingPose);
    if (!menu || menu->hitTestPoint(e.stageX, e.stageY, false)) return;
    // The menu button stays the button that closes the menu, wherever it stands.
    for (auto* o = dynamic_cast<rt::DisplayObject*>(e.target()); o; o = o->parent())
        if (dynamic_cast<SliderButtonSwitcher*>(o)) return;
    // The page beside an open menu is only a place to push it back from: the press drags or
    // closes the menu, and neither it nor its release or click reaches what lies under it.
    s.pressTaken = true;
    // Stopping the event keeps the stage's plain press listener from hearing it, so checkDrag has
    // to be called here.
    checkDrag(e);
    e.stopPropagation();
}

void SliderManager::stopDrag(rt::MouseEvent& e) {
    State& s = st();
    if (!s.mouseFirstPose || s.lock_flag) return;
    const QString cur = s.currentDraggingPose;
    const double w = widthOf(cur);
    const double dx = e.stageX - s.mouseFirstPose->x;
    const double dy = e.stageY - s.mouseFirstPose->y;
    // A menu released at least half out stays open: with width 200, a left menu stays at dx 100
    // and closes at 99, a right one stays at -100. A mere tap on a closed edge has dx 0 and closes
    // it again.
    if ((cur == LEFT_MENU && dx < w / 2) || (cur == RIGHT_MENU && dx > -w / 2) ||
        ((cur == TOP_MENU || cur == BOTTOM_MENU) && std::abs(dy) < w / 2))
        close();
    s.mouseFirstPose.reset();
}

// ---- every frame ---------------------------------------------------------------------------------

void SliderManager::anim() {
    State& s = st();
    if (!s.initialised) return;
    // A release the menu took without a click after it: the next click is somebody else's.
    s.releaseTaken = false;
    const QString cur = s.currentDraggingPose;
    const double w = menuOf(cur) ? widthOf(cur) : 0;

    // Where the open edge wants its menu (or the root), from its closed place.
    Point p;
    const Point pointer(s.myStage->mouseX(), s.myStage->mouseY());
    if (cur == LEFT_MENU || cur == RIGHT_MENU) {
        // A drag follows the pointer; otherwise the offset is the full width. The clamp stops the
        // menu at both ends: with width 200, a pointer 260 from the start still gives 200.
        p.x = s.mouseFirstPose ? pointer.x - s.mouseFirstPose->x : (cur == LEFT_MENU ? w : -w);
        p.x = cur == LEFT_MENU ? std::clamp(p.x, 0.0, w) : std::clamp(p.x, -w, 0.0);
    } else if (cur == TOP_MENU || cur == BOTTOM_MENU) {
        p.y = s.mouseFirstPose ? pointer.y - s.mouseFirstPose->y : (cur == TOP_MENU ? w : -w);
        p.y = cur == TOP_MENU ? std::clamp(p.y, 0.0, w) : std::clamp(p.y, -w, 0.0);
    }

    rt::DisplayObject* root = s.myRoot.get();
    if (s.moveStage) {
        // Each frame covers 1/animSpeed of what is left: at 2, a move from 0 to 200 passes 100,
        // 150 and 175, slowing toward the end.
        root->setX(root->x() + (p.x - root->x()) / animSpeed);
        root->setY(root->y() + (p.y - root->y()) / animSpeed);
    }
    if (s.manageMenusFrames || !s.moveStage) {
        const double d = std::hypot(root->x(), root->y());
        for (const QString& side : s.allPose) {
            rt::MovieClip* menu = menuOf(side);
            if (!menu) continue;
            if (s.manageMenusFrames) {
                int frame = 1;
                if (side == cur) {
                    const int n = menu->totalFrames();
                    // The share of the full opening, at most 1, taken from the root's actual place
                    // when the root moves and from the wanted offset otherwise. At 90 of 200 with
                    // 10 frames, ceil(4.5) shows frame 5; a share of 0 shows frame 1, since frames
                    // count from 1.
                    const double f = std::min(1.0, (s.moveStage ? d : p.length()) / widthOf(side));
                    frame = f > 0 ? std::min(n, int(std::ceil(f * n))) : 1;
                }
                menu->gotoAndStop(frame);
            }
            if (!s.moveStage) {
                const Point home = homeOf(side);
                const Point target = side == cur ? home.add(p) : home;
                menu->setX(menu->x() + (target.x - menu->x()) / animSpeed);
                menu->setY(menu->y() + (target.y - menu->y()) / animSpeed);
            }
        }
    }
    for (size_t i = 0; i < s.excludesList.size(); ++i) {
        // Shifts the object against the root: recorded at 10 with the root at 200, it goes to
        // -190, so a direct child of an unscaled root stays at 10 on the stage. A position set
        // elsewhere lasts only until the next frame.
        s.excludesList[i]->setX(s.excludesPose[i].x - root->x());
        s.excludesList[i]->setY(s.excludesPose[i].y - root->y());
    }
}
