/*
 * Compares the menuType of the target with that of the current event on each tick and takes one
 * step towards agreement. While they differ the area steps out, and when stepOut returns true the
 * swap rebuilds the holder and makes the target current; while they agree, a menu that was built
 * is stepped in.
 */
#include "MenuManager.h"

#include "MenuContainer.h"
#include "Tolvar/Obj.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/MenuEvent.h"
#include "contents/PageData.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

bool MenuManager::animateInternalPages = false;

MenuManager::MenuManager() : MenuManager(rt::Symbol::of<MenuManager>()) {}

MenuManager::MenuManager(const rt::Symbol* art)
    : AnimatedArea(art), myCurrentEvent(rt::make<AppEventContent>(nullptr)), toEvent(rt::make<AppEventContent>(nullptr)) {
    menuContainer = Obj::findThisClass<MenuContainer>(this, true);
    if (menuContainer) menuContainer->stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &MenuManager::anim);
}

void MenuManager::setUp(const rt::Ref<AppEventContent>& event) {
    toEvent = event ? event : rt::make<AppEventContent>(nullptr);
    anim();
}

void MenuManager::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &MenuManager::anim);
    // Empty events take the place of the old ones instead of null, because anim reads pageData
    // from both without a check.
    myCurrentEvent = rt::make<AppEventContent>(nullptr);
    toEvent = rt::make<AppEventContent>(nullptr);
}

void MenuManager::anim() {
    if (!menuContainer) return;
    const bool selfAnimated = animateInternalPages && menuContainer->hadSelfAnim();
    if (toEvent->pageData->menuType == myCurrentEvent->pageData->menuType) {
        if (!menuContainer->thisPageHasMenu) return;
        if (deletionReported_ && menuContainer->currentMenu) {
            deletionReported_ = false;
            menuContainer->dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_READY, menuContainer->currentMenu, true));
        }
        stepIn(*menuContainer, selfAnimated);
        return;
    }
    // Goes out on each tick of the out phase, so listeners have to accept it repeatedly. The
    // holder sends it once more when the swap removes its menu.
    dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_DELETED, nullptr, true));
    deletionReported_ = true;
    if (!stepOut(*menuContainer, selfAnimated)) return;
    // Cleared before the swap because buildMenu announces the new menu itself; left set, the next
    // tick would announce it a second time.
    deletionReported_ = false;
    swap<AppEventContent>(toEvent, myCurrentEvent,
                          [this](const rt::Ref<AppEventContent>& e) { menuContainer->setUp(e); });
}

RT_REGISTER_CLASS(MenuManager, "appManager.animatedPages.MenuManager", "rt.display.MovieClip")
