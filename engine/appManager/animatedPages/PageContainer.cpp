/*
 * Replaces one page clip with another. setUp first runs removePage, which undoes what the last
 * build attached (child, scroller and root listener), and then buildPage, which creates the page,
 * adds it, gives it its record and links it to the menu. Exceptions from either are traced and go
 * no further.
 */
#include "PageContainer.h"

#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/MenuEvent.h"
#include "appManager/mains/App.h"
#include "appManager/mains/AppWithContent.h"
#include "contents/PageData.h"
#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/media/System.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

PageContainer::PageContainer() : PageContainer(rt::Symbol::of<PageContainer>()) {}

PageContainer::PageContainer(const rt::Symbol* art) : AnimatedContainer(art) {}

void PageContainer::setUp(const rt::Ref<AppEvent>& event) {
    try {
        removePage();
        if (event) buildPage(event);
    } catch (const std::exception& e) {
        // The old page is gone by the time a build can fail. A page whose own setUp throws stays
        // held and displayed, but the menu step after it is skipped.
        rt::trace(QStringLiteral("Page is not generated : ") + QString::fromUtf8(e.what()));
    }
}

void PageContainer::removePage() {
    // buildPage attaches the scroller and the root listener only after it has set currentPage, so
    // without a page there is nothing to undo.
    if (!currentPage) return;
    rt::trace(QStringLiteral("delete current page"));
    removeChild(currentPage.get());
    if (scrollerMC) {
        scrollerMC->unLoad();
        scrollerMC = nullptr;
    }
    currentPage = nullptr;
    // readFrames leaves middleFrame alone for a clip of one frame without labels. If a 10 from the
    // previous page stayed here, such a page would count as animating itself.
    middleFrame = finishFrame = 0;
    rt::System::gc();
    rt::System::gc();
    // The listener comes off the object it was added to, since root() may give another one or null
    // by now. The reference is weak, so it does not keep a dropped root alive.
    if (auto r = menuListenerRoot_.lock()) r->removeEventListener(MenuEvent::MENU_READY, this, &PageContainer::menuIsReady);
    menuListenerRoot_ = nullptr;
}

void PageContainer::buildPage(const rt::Ref<AppEvent>& event) {
    auto* content = dynamic_cast<AppEventContent*>(event.get());
    if (!content) throw rt::TypeError(QStringLiteral("the page change carries no page record"), 1009);
    const rt::Ref<PageData> pageData = content->pageData;
    const rt::ClassInfo* pageClass = Obj::generateClass(event->myType);
    rt::trace(QStringLiteral("myEvent.myType : ") + event->myType);
    // An unknown page type leaves the holder empty without an exception.
    if (!pageClass) return;
    rt::Ref<rt::Object> made = pageClass->create();
    auto* page = dynamic_cast<rt::MovieClip*>(made.get());
    if (!page) throw rt::TypeError(event->myType + QStringLiteral(" is no movie clip"), 1034);
    currentPage = page;
    pageReadyDispatched = false;
    readFrames(page);
    rt::trace(QStringLiteral("*** currentPage added to stage"));
    addChild(page);
    if (pageData->scrollAble) {
        // Both sizes are needed. 800 by 1200 passes that rectangle and false for the flag after
        // it; 800 by 0 counts as unsized and passes no rectangle and true.
        const bool sized = pageData->scrollWidth != 0 && pageData->scrollHeight != 0;
        scrollerMC = rt::make<ScrollQV>(
            page, AppWithContent::contentRect(),
            sized ? std::optional<rt::Rectangle>(rt::Rectangle(0, 0, pageData->scrollWidth, pageData->scrollHeight))
                  : std::nullopt,
            !sized, false, pageData->scrollEffect, false, false, 0);
    }
    if (auto* contract = dynamic_cast<DisplayPageInterface*>(page)) {
        rt::trace(QStringLiteral("This page can get values"));
        contract->setUp(pageData);
    } else {
        rt::trace(QStringLiteral("Static page calls"));
    }
    // A menu that is already current is passed to the page at once. Otherwise the page waits for
    // MENU_READY at the root; without a root there is nothing to listen on.
    if (App::currentMenu()) {
        page->dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_READY, App::currentMenu()));
    } else if (auto* r = root()) {
        r->addEventListener(MenuEvent::MENU_READY, this, &PageContainer::menuIsReady);
        menuListenerRoot_ = r;
    }
}

bool PageContainer::pageComesBack() const {
    // A page without the interface gives a null contract and may come back; so does an empty
    // holder, as the cast of a null pointer is null.
    const auto* contract = dynamic_cast<const DisplayPageInterface*>(currentPage.get());
    return !contract || contract->comesBackAsItIs();
}

void PageContainer::menuIsReady(MenuEvent&) {
    if (currentPage) currentPage->dispatchEvent(rt::make<MenuEvent>(MenuEvent::MENU_READY, App::currentMenu()));
}

RT_REGISTER_CLASS(PageContainer, "appManager.animatedPages.PageContainer", "rt.display.MovieClip")
