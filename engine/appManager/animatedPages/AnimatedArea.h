#pragma once
// What the page and the menu areas share: the area's own timeline plays its content in (frame 1
// out of view, the last frame in view), one frame per frame tick, or holds at its last frame
// while the held clip plays its own entrance and exit. App::skipAnimations makes every phase
// complete in one tick.
#include <functional>

#include "AnimatedContainer.h"
#include "appManager/event/AppEvent.h"

class AnimatedArea : public rt::MovieClip {
    RT_OBJECT("appManager.animatedPages::AnimatedArea")
public:
    explicit AnimatedArea(const rt::Symbol* art) : rt::MovieClip(art) { stop(); }

protected:
    /// One tick of the out phase; true when it is complete and the swap is due.
    bool stepOut(AnimatedContainer& holder, bool selfAnimated);
    /// One tick of the in phase; the held clip hears once that it came in.
    void stepIn(AnimatedContainer& holder, bool selfAnimated);

    /// The swap, in the tick in which the out phase completed: the holder is emptied, the target
    /// loses its reload flag and becomes current (a refresh target takes the current event
    /// back), and the holder builds its content, except for a home target, which leaves it empty.
    template <class E>
    void swap(rt::Ref<E>& toEvent, rt::Ref<E>& current,
              const std::function<void(const rt::Ref<E>&)>& build) {
        gotoAndStop(rt::Value(1));
        build(nullptr);
        toEvent->reload = false;
        if (toEvent->myType == AppEvent::home) {
            current = toEvent;
            return;
        }
        if (toEvent->myType == AppEvent::refresh) toEvent = current;
        else current = toEvent;
        build(current);
    }
};
