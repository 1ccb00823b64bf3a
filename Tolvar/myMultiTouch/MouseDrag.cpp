#include "Tolvar/myMultiTouch/MouseDrag.h"

#include <cmath>
#include <vector>

#include "Tolvar/utils/NullReference.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

double MouseDrag::mouseDragDelta = 0.5;

namespace {
rt::WeakRef<rt::Stage> myStage;
bool listening = false;
std::vector<std::optional<rt::Rectangle>> myRect;
std::vector<MouseDrag::Callback> nextFunc;
std::vector<MouseDrag::Callback> prevFunc;
double mouseFirstX = NAN;
double dragTime = NAN;
}  // namespace

// The stage listeners.
class SwipeWatcher : public rt::Object {
public:
    static SwipeWatcher* instance() {
        static rt::Ref<SwipeWatcher> w = [] {
            auto made = rt::make<SwipeWatcher>();
            rt::LiveObjects::lasting(made.get());  // one for the whole run
            return made;
        }();
        return w.get();
    }
    void pressed(rt::MouseEvent&) { MouseDrag::mouseDragStarted(); }
    void released(rt::MouseEvent&) { MouseDrag::mouseDragStopd(); }
};

void MouseDrag::setUp(rt::Stage* stage, double speedThreshold) {
    // A stage that is gone can tell nothing more: the next one takes its place.
    if (!listening || !myStage.lock()) {
        tolvar::requireObject(stage);
        listening = true;
        myStage.reset(stage);
        myRect.clear();
        nextFunc.clear();
        prevFunc.clear();
        stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, SwipeWatcher::instance(), &SwipeWatcher::pressed);
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, SwipeWatcher::instance(), &SwipeWatcher::released);
    }
    mouseDragDelta = speedThreshold;
}

void MouseDrag::addFunctions(Callback next, Callback previous, const std::optional<rt::Rectangle>& area) {
    nextFunc.push_back(std::move(next));
    prevFunc.push_back(std::move(previous));
    myRect.push_back(area);
}

void MouseDrag::reset() {
    myRect.clear();
    nextFunc.clear();
    prevFunc.clear();
}

void MouseDrag::mouseDragStarted() {
    mouseFirstX = rt::Stage::pointerPosition(myStage.unsafeGet()).x;
    dragTime = rt::getTimer();
}

void MouseDrag::mouseDragStopd() {
    const rt::Point at = rt::Stage::pointerPosition(myStage.unsafeGet());
    const double dx = at.x - mouseFirstX;
    dragTime = rt::getTimer() - dragTime;
    // A press and release within the same millisecond count as lasting one: the speed stays a
    // number instead of an infinity that would make any twitch a swipe.
    const double speed = dx / std::max(1.0, dragTime);
    if (!(std::fabs(speed) >= mouseDragDelta)) return;
    // Callbacks may register or reset; the walk serves the registrations present at release.
    const auto areas = myRect;
    const auto nexts = nextFunc;
    const auto prevs = prevFunc;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i] && !areas[i]->containsPoint(at)) continue;
        if (speed > mouseDragDelta) {
            if (prevs[i]) prevs[i]();
        } else if (speed < -mouseDragDelta) {
            if (nexts[i]) nexts[i]();
        }
    }
}
