#pragma once
// Lays out and animates the side menu's entries: a column of top-level entries, each of which
// may own a group of sub-entries that opens under it behind a growing mask while the entries
// below slide down. One group at most is open; tapping its entry again closes it. Sub-entries can
// be hidden one by one (empty referral types) and the open group closes up without gaps.
//
// The menu makes a new manager for every build: addMenu for each top-level entry (then adds the
// entry to its own container), addSubMenu for each of that entry's sub-entries, and finally
// startAnimation. Every movement eases a quarter of the way per frame. unLoad stops a manager
// that a newer one replaces.
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt {
class Sprite;
}
class AppEventContent;
class DynamicMenuElement;

class LinksManager : public rt::EventDispatcher {
    RT_OBJECT("delmora.menu.sliderMenuContents::LinksManager")
public:
    LinksManager();

    /// The easing divisor of every movement.
    static double animSpeed;

    void addMenu(DynamicMenuElement* menu, double y);
    /// A sub-entry of the entry added last, which must already be on a display list.
    void addSubMenu(DynamicMenuElement* menu);
    void startAnimation();
    /// Stops the frame handler and lets go of the entries.
    void unLoad();

    DynamicMenuElement* getMainMenu(unsigned index) const;
    /// Null when there is no such sub-entry.
    DynamicMenuElement* getLink(unsigned mainIndex, unsigned subIndex) const;
    void hide(unsigned mainIndex, unsigned subIndex);
    void show(unsigned mainIndex, unsigned subIndex);
    /// Opens entry `index`'s group (targets only); -1 re-stacks the group opened last.
    void openThisMenu(int index = -1);
    /// Closes every group (targets only).
    void resetMaskAndPose();

    void checkSubmenus(AppEventContent& event);
    void closeSliderMenu();
    void anim();

    /// Index of the open entry, -1 when none is open.
    int lastOpenedMenuIndex = 0;
    /// Target height of each group's mask and target y of each entry.
    std::vector<double> maskHeight;
    std::vector<double> menuPose;
    std::vector<double> menuPose0;
    std::vector<rt::Ref<rt::Sprite>> submenus;
    std::vector<rt::Ref<rt::Sprite>> masks;

private:
    void dropEmptyGroupOfLast();

    rt::Ref<rt::Sprite> mySprite;
    std::vector<rt::Ref<DynamicMenuElement>> menus;
    std::vector<std::vector<rt::Ref<DynamicMenuElement>>> submenuItems;
    double YN = 0;
    rt::Ref<rt::Sprite> currentSubMenu;
    rt::Ref<DynamicMenuElement> lastMenu;
    int subMenuY = 0;
    rt::Ref<rt::Sprite> maskMC;
    bool animating_ = false;
};
