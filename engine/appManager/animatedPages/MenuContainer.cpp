/*
 * Replaces one menu clip with another. setUp takes the old menu off the display list and reports
 * it deleted, then buildMenu creates the new one, fills it and reports it ready. An exception on
 * the way ends in the trace and in thisPageHasMenu, not with the caller.
 */
#include "MenuContainer.h"

#include "Tolvar/Obj.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/MenuEvent.h"
#include "contents/PageData.h"
#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/media/System.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

MenuContainer::MenuContainer() : MenuContainer(rt::Symbol::of<MenuContainer>()) {}

MenuContainer::MenuContainer(const rt::Symbol* art) : AnimatedContainer(art) {}

void MenuContainer::setUp(const rt::Ref<AppEventContent>& event) {
    try {
        if (currentMenu) {
            rt::trace(QStringLiteral("delete current page"));
            removeChild(currentMenu.get());
            currentMenu = nullptr;
            middleFrame = finishFrame = 0;
            rt::System::gc();
            rt::System::gc();
            // Sent once the holder is empty, so a listener that looks at currentMenu no longer
            // finds the old menu.
            dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_DELETED, nullptr, true));
        }
        if (event) buildMenu(event);
    } catch (const std::exception& e) {
        rt::trace(QStringLiteral("Page is not generated : ") + QString::fromUtf8(e.what()));
        // While this is false, MenuManager::anim returns before stepIn, so the area is not played
        // in.
        thisPageHasMenu = false;
    }
}

void MenuContainer::buildMenu(const rt::Ref<AppEventContent>& event) {
    const rt::Ref<PageData> pageData = event->pageData;
    const rt::ClassInfo* menuClass = Obj::generateClass(pageData->menuType);
    rt::trace(QStringLiteral("Menu type : ") + pageData->menuType + QStringLiteral(" >>>>> ") +
              (menuClass ? menuClass->name : QStringLiteral("null")));
    // A menuType that yields no class means a page without a menu; the holder stays empty and
    // nothing is thrown.
    if (!menuClass) {
        thisPageHasMenu = false;
        return;
    }
    // menu below is a plain pointer, so made has to live until currentMenu holds the object.
    rt::Ref<rt::Object> made = menuClass->create();
    auto* menu = dynamic_cast<rt::MovieClip*>(made.get());
    if (!menu) throw rt::TypeError(pageData->menuType + QStringLiteral(" is no movie clip"), 1034);
    currentMenu = menu;
    pageReadyDispatched = false;
    readFrames(menu);
    thisPageHasMenu = true;
    rt::trace(QStringLiteral("*** currentPage added to stage"));
    addChild(menu);
    if (auto* contract = dynamic_cast<DisplayPageInterface*>(menu)) {
        rt::trace(QStringLiteral("This menu can get values"));
        contract->setUp(pageData);
    } else {
        rt::trace(QStringLiteral("Static menu calls"));
    }
    // Comes after the record was handed over, so listeners receive a menu that is already filled.
    // If the menu's setUp throws, this event is not sent.
    dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_READY, menu, true));
}

RT_REGISTER_CLASS(MenuContainer, "appManager.animatedPages.MenuContainer", "rt.display.MovieClip")
