#pragma once
// The holder of the current top menu inside the menu area: it builds the menu from the class
// named by the page record's menuType, hands it the record and announces it to the root.
#include "AnimatedContainer.h"

class AppEventContent;

class MenuContainer : public AnimatedContainer {
    RT_OBJECT("appManager.animatedPages::MenuContainer")
public:
    MenuContainer();
    explicit MenuContainer(const rt::Symbol* art);

    /// Removes the menu held (reporting MENU_DELETED); with an event, builds that page's menu and
    /// reports MENU_READY.
    void setUp(const rt::Ref<AppEventContent>& event = nullptr);

    rt::Ref<rt::MovieClip> currentMenu;
    /// The last build of a menu completed.
    bool thisPageHasMenu = false;

protected:
    rt::MovieClip* held() const override { return currentMenu.get(); }

private:
    void buildMenu(const rt::Ref<AppEventContent>& event);
};
