/*
 * Finds the page's parts in its art, centres them across the page width and fills them from the
 * dashboard request that WebManager holds. The constructor listens and loads, setUp places the
 * parts, makes the scroller and loads once more, and showUnreadCounts draws the first reply that
 * arrives. Both setUp and showUnreadCounts end in updateArea, which fits the touch area to the new
 * content height. The request belongs to WebManager and not to the page, so unLoad has to take the
 * page's listeners off it.
 */
#include "MizKaar2.h"

#include "Constants.h"
#include "ItemsLists.h"
#include "Lang.h"
#include "SokhanRooz.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/MenuEvent.h"
#include "appManager/pageManager/History.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/DynamicLogo.h"
#include "delmora/pages/loginPage/LoginItem.h"
#include "delmora/pages/news/NewsBanner.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "webService/types/DashboardItemModel.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webServiceManager/WebManager.h"

namespace {
// Takes the first of the children found under the name. The plain container type is enough, as the
// callers use only position, size, visibility and children.
rt::DisplayObjectContainer* firstNamed(const char* name, const rt::DisplayObjectContainer* page) {
    return Obj::getAllChilds(QString::fromLatin1(name), page).front().get();
}
}  // namespace

MizKaar2::MizKaar2() : MizKaar2(rt::Symbol::of<MizKaar2>()) {}

MizKaar2::MizKaar2(const rt::Symbol* art) : PageContentBaseClass(art) {
    auto& dashboard = *WebManager::data_dashboardLoader();
    // Listening comes before load(), so even an answer given at once finds its listeners.
    dashboard.addEventListener(rt::Event::COMPLETE, this, &MizKaar2::showUnreadCounts);
    dashboard.addEventListener(rt::Event::UNLOAD, this, &MizKaar2::reloadDashboard);
    dashboard.load();

    unReadList = Obj::findThisClass<ItemsLists>(this, true);
    logoMC = Obj::findThisClass<DynamicLogo>(this, true);
    loginItem = Obj::findThisClass<LoginItem>(this, true);
    scrollContainerMC = Obj::get<rt::MovieClip>(QStringLiteral("scroll_container_mc"), this);
    titleMC = firstNamed("list_title_mc", this);
    backGroundMC = firstNamed("background_mc", this);
    myPreLoaderMC = firstNamed("preLoader_mc", this);
    sokhanMC = Obj::findThisClass<SokhanRooz>(this, true);
    newsMC = Obj::findThisClass<NewsBanner>(this, true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MizKaar2::unLoad);

    if (titleMC) {
        if (auto* heading = Obj::get<TitleText>(QStringLiteral("title_mc"), titleMC.get()))
            heading->setUp(Lang::t(QStringLiteral("workbench_counters")));
    }
}

void MizKaar2::setUp(const rt::Ref<PageData>&) {
    const double W = Constants::pagesSize().width;
    // Each part is centred by its own width: on a page 768 wide, a part 700 wide goes to x = 34.
    // Parts that were not found are skipped.
    for (rt::DisplayObject* part : {static_cast<rt::DisplayObject*>(logoMC.get()), static_cast<rt::DisplayObject*>(loginItem.get()),
                                    static_cast<rt::DisplayObject*>(unReadList.get()), static_cast<rt::DisplayObject*>(sokhanMC.get()),
                                    static_cast<rt::DisplayObject*>(newsMC.get())})
        if (part) part->setX((W - part->width()) * 0.5);
    if (backGroundMC) {
        backGroundMC->setX((W - backGroundMC->width()) * 0.5);
        // The title takes the card's new x, so the card must be placed first.
        if (titleMC) titleMC->setX(backGroundMC->x());
    }
    // Placed by its origin, with no width taken off, unlike the parts above.
    if (myPreLoaderMC) myPreLoaderMC->setX(W * 0.5);
    if (scrollContainerMC) scrollContainerMC->setX(0);
    if (loginItem) {
        // With its children deaf to the mouse, the whole card answers a tap as one button.
        loginItem->setMouseChildren(false);
        loginItem->setButtonMode(true);
        loginItem->setUp2(WebManager::getSelectedPosition2(), false);
        loginItem->addEventListener(rt::MouseEvent::CLICK, this, &MizKaar2::backToLoginPage);
    }
    if (logoMC) logoMC->updateImage(nullptr);
    if (scrollContainerMC)
        scrollMC = rt::make<ScrollQV>(scrollContainerMC.get(), Constants::pagesSize(), std::nullopt, true, false, true, false,
                                      false, 0);
    // If no reply has come yet, the constructor's COMPLETE listener is still on, so whichever load
    // answers first draws the counters.
    WebManager::data_dashboardLoader()->load();
    updateArea();
}

void MizKaar2::menuIsReady(MenuEvent&) { rt::trace(QStringLiteral("MizKaar2: the menu is ready")); }

void MizKaar2::showUnreadCounts() {
    auto& dashboard = *WebManager::data_dashboardLoader();
    // Taken off before anything is drawn: setUp loads the same request again, and a further reply
    // would otherwise build the list anew.
    dashboard.removeEventListener(rt::Event::COMPLETE, this, &MizKaar2::showUnreadCounts);
    auto page = rt::make<PageData>();
    page->links1 = rt::make<rt::Vector>();
    // Without data the list gets an empty set of links, and the card is still fitted and the
    // indicator hidden.
    if (dashboard.data) {
        for (int i = 0; i < dashboard.data->length(); ++i) {
            auto link = rt::make<LinkData>();
            // The model travels as the link's dynamic data, where UnreadElement2::setUp looks for
            // it.
            link->dynamicData = dashboard.data->at(i);
            page->links1->push(rt::Value(link));
        }
    }
    const double h0 = backGroundMC ? backGroundMC->height() : 0;
    double grown = 0;
    if (unReadList) {
        unReadList->setUp(page);
        if (backGroundMC) {
            // The list's height counts only after its setUp. A card at y 300 and 250 high, with a
            // list at y 400 that is 500 high, becomes 400 - 300 + 500 = 600, so grown is 350. A
            // short list makes grown negative and pulls the parts below up.
            backGroundMC->setHeight(unReadList->y() - backGroundMC->y() + unReadList->height());
            grown = backGroundMC->height() - h0;
        }
    }
    if (myPreLoaderMC) myPreLoaderMC->setVisible(false);
    if (sokhanMC) sokhanMC->setY(sokhanMC->y() + grown);
    if (newsMC) newsMC->setY(newsMC->y() + grown);
    updateArea();
}

void MizKaar2::reloadDashboard() { WebManager::data_dashboardLoader()->reLoad(20000); }

void MizKaar2::updateArea() {
    if (!scrollContainerMC) return;
    rt::Graphics* g = scrollContainerMC->graphics();
    g->clear();
    // Measured after clear(): the old rectangle would count as content and each call would add
    // another 50, as in 800, 850, 900.
    const double contentHeight = scrollContainerMC->height();
    g->beginFill(0, 0);
    g->drawRect(0, 0, Constants::pagesSize().width, contentHeight + 50);
    g->endFill();
}

void MizKaar2::backToLoginPage(rt::MouseEvent&) {
    // With no earlier page in the history nothing is dispatched and the tap has no effect.
    if (rt::Ref<AppEventContent> back = History::lastPage()) dispatchEvent(back);
}

// COMPLETE is removed here too, for a page left before its first reply. If UNLOAD stayed on, a
// later failure would still ask for a reload on behalf of this page. The request itself is not
// cancelled, since it is shared.
void MizKaar2::unLoad() {
    auto& dashboard = *WebManager::data_dashboardLoader();
    dashboard.removeEventListener(rt::Event::UNLOAD, this, &MizKaar2::reloadDashboard);
    dashboard.removeEventListener(rt::Event::COMPLETE, this, &MizKaar2::showUnreadCounts);
}

RT_REGISTER_CLASS(MizKaar2, "delmora.pages.mizKaar.MizKaar2", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
