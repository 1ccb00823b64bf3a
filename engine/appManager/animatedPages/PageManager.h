#pragma once
// The page area: on every frame tick it decides from its target and the page shown whether to
// change, plays the old page out, swaps in the page of the target and plays it in. setUp only
// sets the target.
#include "AnimatedArea.h"

class PageContainer;

class PageManager : public AnimatedArea {
    RT_OBJECT("appManager.animatedPages::PageManager")
public:
    PageManager();
    explicit PageManager(const rt::Symbol* art);

    /// The event of the page shown or being shown, and the target.
    rt::Ref<AppEvent> myCurrentEvent = rt::make<AppEvent>();
    rt::Ref<AppEvent> toEvent = rt::make<AppEvent>();
    rt::Ref<PageContainer> pageContainer;
    /// The last target the area has answered, by building its page or by turning the page shown
    /// back in for it; a target set after it is a new request.
    rt::Ref<AppEvent> answered = myCurrentEvent;

    /// Pages that carry their own entrance and exit play them while the area holds in view.
    static bool animateInternalPages;
    static void activatePageAnimation() { animateInternalPages = true; }

    void setUp(const rt::Ref<AppEvent>& event);
    void anim();
    /// Stops the frame steps and lets go of the page changes held (the area lives as long as its
    /// root; a program that replaces its root stops the old one's areas). A page change keeps the
    /// object it was dispatched on, often the root that holds this area: kept, the two would
    /// keep each other alive once the root is dropped.
    void unLoad();
};
