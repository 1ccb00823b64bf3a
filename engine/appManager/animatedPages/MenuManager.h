#pragma once
// The menu area: the twin of the page area for the top menu of the current page. It changes
// only when the page record's menuType changes, so a menu shared by consecutive pages stays on
// screen untouched, and it tells the root which menu is current (MENU_READY, MENU_DELETED).
#include "AnimatedArea.h"

class AppEventContent;
class MenuContainer;

class MenuManager : public AnimatedArea {
    RT_OBJECT("appManager.animatedPages::MenuManager")
public:
    MenuManager();
    explicit MenuManager(const rt::Symbol* art);

    rt::Ref<AppEventContent> myCurrentEvent;
    rt::Ref<AppEventContent> toEvent;
    rt::Ref<MenuContainer> menuContainer;

    static bool animateInternalPages;
    static void activatePageAnimation() { animateInternalPages = true; }

    /// Sets the target (null: no menu) and runs one step at once, so that a menu-type change
    /// reports the removal of the old menu before the page area's next tick.
    void setUp(const rt::Ref<AppEventContent>& event);
    void anim();
    /// Stops the frame steps and lets go of the page changes held (the area lives as long as its
    /// root; a program that replaces its root stops the old one's areas). A page change keeps the
    /// object it was dispatched on, often the root that holds this area: kept, the two would
    /// keep each other alive once the root is dropped.
    void unLoad();

private:
    // The out phase reported the menu deleted; if the change is taken back before the swap, the
    // menu still held is reported ready again so that the root and the next page know it.
    bool deletionReported_ = false;
};
