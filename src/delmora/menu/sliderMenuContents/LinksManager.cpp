#include "LinksManager.h"

#include <cmath>

#include "Constants.h"
#include "DynamicMenuElement.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Parts.h"
#include "sliderMenu/SliderManager.h"

double LinksManager::animSpeed = Constants::sliderMenu_anim_speed;

LinksManager::LinksManager() { mySprite = rt::makePart<rt::Sprite>(this); }

void LinksManager::dropEmptyGroupOfLast() {
    if (subMenuY == 0 && !submenus.empty()) submenus.back() = nullptr;
}

void LinksManager::addMenu(DynamicMenuElement* menu, double y) {
    dropEmptyGroupOfLast();
    currentSubMenu = rt::make<rt::Sprite>();
    YN = y;
    currentSubMenu->setY(y);
    menu->setY(y);
    subMenuY = 0;
    lastMenu = menu;
    maskMC = rt::make<rt::Sprite>();
    masks.push_back(maskMC);
    menus.emplace_back(menu);
    submenuItems.emplace_back();
    submenus.push_back(currentSubMenu);
    menuPose0.push_back(y);
    menuPose.push_back(y);
    maskHeight.push_back(0);
    menu->addEventListener(AppEvent::PAGE_CHANGES, this, &LinksManager::checkSubmenus);
}

void LinksManager::addSubMenu(DynamicMenuElement* menu) {
    if (subMenuY == 0) {
        if (!lastMenu || !lastMenu->parent()) throw rt::Error(QStringLiteral("You have to add menu to stage befro addSubMenus"));
        lastMenu->parent()->addChild(currentSubMenu.get());
        lastMenu->parent()->addChild(maskMC.get());
    }
    submenuItems.back().emplace_back(menu);
    currentSubMenu->addChild(menu);
    menu->setY(subMenuY);
    subMenuY = int(subMenuY + menu->height());
    menu->addEventListener(AppEvent::PAGE_CHANGES, this, &LinksManager::closeSliderMenu);
}

void LinksManager::startAnimation() {
    dropEmptyGroupOfLast();
    for (size_t i = 0; i < submenus.size(); ++i) {
        if (!submenus[i]) continue;
        rt::Graphics* g = masks[i]->graphics();
        g->beginFill(0x000000, 1);
        g->drawRect(0, 0, submenus[i]->width(), 100);
        g->endFill();
        submenus[i]->setMask(masks[i].get());
        masks[i]->setHeight(0);
    }
    resetMaskAndPose();
    animating_ = true;
    mySprite->addEventListener(rt::Event::ENTER_FRAME, this, &LinksManager::anim);
}

void LinksManager::unLoad() {
    if (animating_) mySprite->removeEventListener(rt::Event::ENTER_FRAME, this, &LinksManager::anim);
    animating_ = false;
    for (auto& menu : menus) menu->removeEventListener(AppEvent::PAGE_CHANGES, this, &LinksManager::checkSubmenus);
    for (auto& group : submenuItems)
        for (auto& item : group) item->removeEventListener(AppEvent::PAGE_CHANGES, this, &LinksManager::closeSliderMenu);
}

DynamicMenuElement* LinksManager::getMainMenu(unsigned index) const { return index < menus.size() ? menus[index].get() : nullptr; }

DynamicMenuElement* LinksManager::getLink(unsigned mainIndex, unsigned subIndex) const {
    if (mainIndex >= submenuItems.size() || subIndex >= submenuItems[mainIndex].size()) return nullptr;
    return submenuItems[mainIndex][subIndex].get();
}

void LinksManager::hide(unsigned mainIndex, unsigned subIndex) {
    if (DynamicMenuElement* item = getLink(mainIndex, subIndex)) item->setVisible(false);
    openThisMenu(-1);
}

void LinksManager::show(unsigned mainIndex, unsigned subIndex) {
    if (DynamicMenuElement* item = getLink(mainIndex, subIndex)) item->setVisible(true);
    openThisMenu(-1);
}

void LinksManager::openThisMenu(int index) {
    if (index != -1) lastOpenedMenuIndex = index;
    else index = lastOpenedMenuIndex;
    if (index < 0 || size_t(index) >= menus.size()) return;
    const auto& group = submenuItems[size_t(index)];
    double y = group.empty() ? 0 : group.front()->y();
    double total = 0;
    for (const auto& item : group) {
        item->setY(y);
        if (!item->visible()) continue;
        y += item->height();
        total += item->height();
    }
    maskHeight[size_t(index)] = total;
    for (size_t k = size_t(index) + 1; k < menus.size(); ++k) menuPose[k] = menuPose0[k] + total;
}

void LinksManager::resetMaskAndPose() {
    lastOpenedMenuIndex = -1;
    for (size_t i = 0; i < menus.size(); ++i) {
        menuPose[i] = menuPose0[i];
        if (submenus[i]) maskHeight[i] = 0;
    }
}

void LinksManager::checkSubmenus(AppEventContent& event) {
    const bool hasSubLinks = event.linkData && event.linkData->subLinks && event.linkData->subLinks->length() > 0;
    if (hasSubLinks) {
        int i = -1;
        for (size_t k = 0; k < menus.size(); ++k)
            if (menus[k].get() == event.target()) i = int(k);
        const bool wasOpen = i != -1 && i == lastOpenedMenuIndex;
        resetMaskAndPose();
        if (i != -1 && !wasOpen) openThisMenu(i);
    } else {
        SliderManager::hide(false);
        resetMaskAndPose();
    }
    if (Constants::close_slidermenu_on_any_page_selects) SliderManager::hide(false);
}

void LinksManager::closeSliderMenu() { SliderManager::hide(false); }

namespace {

// One step of the ease towards `to`. The last half unit is taken at once: an entry comes to rest,
// and a menu at rest no longer changes the screen on every frame.
double easeTowards(double from, double to) {
    return std::abs(to - from) < 0.5 ? to : from + (to - from) / LinksManager::animSpeed;
}

}  // namespace

void LinksManager::anim() {
    for (size_t i = 0; i < menus.size(); ++i) {
        DynamicMenuElement* menu = menus[i].get();
        menu->setY(easeTowards(menu->y(), menuPose[i]));
        if (!submenus[i]) continue;
        const double under = menu->y() + menu->height();
        submenus[i]->setY(under);
        masks[i]->setY(under);
        // A height is read back through the mask's scale, give or take a rounding: a mask at its
        // height is left alone.
        const double m = masks[i]->height();
        if (std::abs(maskHeight[i] - m) > 1e-6) masks[i]->setHeight(easeTowards(m, maskHeight[i]));
    }
}
