/*
 * Decides on each tick whether the target still matches the page shown, and steps the area out or
 * in accordingly. Because setUp only stores the target, the last request before a tick is the one
 * acted on. When stepOut returns true, the swap rebuilds the holder, and answered records the
 * target so that the same object is not taken for a new request.
 */
#include "PageManager.h"

#include "PageContainer.h"
#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

bool PageManager::animateInternalPages = false;

PageManager::PageManager() : PageManager(rt::Symbol::of<PageManager>()) {}

PageManager::PageManager(const rt::Symbol* art) : AnimatedArea(art) {
    pageContainer = Obj::findThisClass<PageContainer>(this, true);
    if (pageContainer) pageContainer->stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &PageManager::anim);
}

void PageManager::setUp(const rt::Ref<AppEvent>& event) { toEvent = event; }

void PageManager::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &PageManager::anim);
    myCurrentEvent = rt::make<AppEvent>();
    toEvent = rt::make<AppEvent>();
    answered = myCurrentEvent;
}

void PageManager::anim() {
    if (!pageContainer) return;
    const bool selfAnimated = animateInternalPages && pageContainer->hadSelfAnim();
    // A new request for the page that is leaving turns it back, unless it is done with its work.
    const bool askedAgain = toEvent.get() != answered.get();
    // A home target counts as a change on every tick, so the area is not stepped in until another
    // target is set. Refresh and reload end with the swap, which replaces the target or clears its
    // flag.
    const bool change = toEvent->myType == AppEvent::home || toEvent->myID != myCurrentEvent->myID ||
                        toEvent->myType == AppEvent::refresh || toEvent->reload ||
                        (askedAgain && !pageContainer->pageComesBack());
    if (!change) {
        // Page A is leaving for B when A is requested again: the IDs match, so A turns back in
        // here if pageComesBack allows it, and is rebuilt otherwise.
        answered = toEvent;
        stepIn(*pageContainer, selfAnimated);
        return;
    }
    if (!stepOut(*pageContainer, selfAnimated)) return;
    swap<AppEvent>(toEvent, myCurrentEvent, [this](const rt::Ref<AppEvent>& e) { pageContainer->setUp(e); });
    // Read after the swap, which puts the current event in place of a refresh target.
    answered = toEvent;
}

RT_REGISTER_CLASS(PageManager, "appManager.animatedPages.PageManager", "rt.display.MovieClip")
