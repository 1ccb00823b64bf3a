/*
 * Loads reminders page by page into a scrolling list, first with isFinalLoading false and then,
 * from page 0 again, with it true. setUp starts the first request; remindListLoaded appends each
 * answer, counts the page and decides whether to go on, switch to the second pass or stop. Later
 * requests come from the list itself through canGetMore. RemindManager keeps the records behind
 * the rows, so a tapped link can be traced back to its reminder and on to its letter.
 */
#include "ReminderList.h"

#include "Constants.h"
#include "Obj.h"
#include "Layout/DynamicLinks.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "delmora/pages/ServerRefusal.h"
#include "delmora/pages/remind/RemindManager.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "webService/types/InboxModel.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/NotifyModel.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webServiceManager/WebManager.h"

ReminderList::ReminderList() : ReminderList(rt::Symbol::of<ReminderList>()) {}

ReminderList::ReminderList(const rt::Symbol* art) : PageContentBaseClass(art) {
    // Whenever the page is built the notifications of the open reminders are brought up to date.
    WebManager::updateReminderNotification();
    const rt::Rectangle page = Constants::pagesSize();
    menuBackMC = Obj::get<rt::MovieClip>(QStringLiteral("menu_mc"), this);
    addButtomMC = Obj::get<rt::MovieClip>(QStringLiteral("add_mc"), this);
    myPreLoader = Obj::get<rt::MovieClip>(QStringLiteral("preLoader_mc"), this);
    myList = Obj::findThisClass<DynamicLinks>(this, true);

    menuBackMC->setWidth(page.width);
    addButtomMC->setX(page.width);
    addButtomMC->setButtonMode(true);
    // With its children deaf to the mouse, the button takes a click on any of its inner parts as
    // one target.
    addButtomMC->setMouseChildren(false);
    addButtomMC->addEventListener(rt::MouseEvent::CLICK, this, &ReminderList::addNewRemind);
    myPreLoader->setX(page.width / 2);
    myPreLoader->setY(page.height / 2);

    myList->changeDeltaXY(NAN, 0);
    myList->setWidth(page.width);
    // The list gets what is left below its top edge: a page 1000 high with the list at y 120
    // leaves 880.
    myList->setHeight(page.height - myList->y());
    myList->addEventListener(AppEvent::PAGE_CHANGES, this, &ReminderList::controllSelectedNotify);
}

void ReminderList::setUp(const rt::Ref<PageData>& pageData) {
    RemindManager::setUp();
    // Without a first entry in links2 this stays null, and a tap on a row then opens nothing.
    if (pageData && pageData->links2 && pageData->links2->length() > 0) singleMailLink = pageData->links2->at(0).ref<LinkData>();
    pageIndex = 0;
    total = 1000;
    isFinalLoading = false;
    // Held by the list and heard without holding it: the list and its caller must not keep each
    // other alive after the page is gone.
    service_getReminds = rt::makePart<GetEmployeePositionReminder>(this, true, false);
    // Both listeners must be in place before loadMore sends the first request.
    service_getReminds->addEventListener(rt::Event::COMPLETE, this, &ReminderList::remindListLoaded);
    service_getReminds->addEventListener(rt::Event::UNLOAD, this, &ReminderList::noNet);
    loadMore();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ReminderList::unLoad);
}

// pageIndex rises when an answer arrives, not here, so it names the page still to be fetched.
void ReminderList::loadMore() { service_getReminds->load(int(pageIndex), int(pageSize), isFinalLoading); }

// With 45 items and 20 a page, the count reaches 20, 40 and then 60; 60 >= 45 ends the pass after
// the third answer. A total of 0 ends it after the first.
void ReminderList::remindListLoaded() {
    myPreLoader->setVisible(false);
    total = int(service_getReminds->itemCount);
    pageIndex += 1;
    // The list is set up on the first answer and not again for the second pass, so the later rows
    // join the earlier ones. Its callback holds the page weakly, since the page owns the list.
    if (linkNotStarted) {
        auto empty = rt::make<PageData>();
        empty->links1 = rt::make<rt::Vector>();
        myList->setUp(empty);
        rt::WeakRef<ReminderList> self(this);
        myList->canGetMore([self] { if (auto me = self.lock()) me->loadMore(); }, rt::make<PreLoaderDM>());
        linkNotStarted = false;
    }
    // addMore both stores the records and makes the links; a row added without it could not be
    // found by getNotify.
    myList->addLink(RemindManager::addMore(service_getReminds->data));
    // Multiplying as double keeps the product from wrapping and the comparison with the signed
    // total from turning unsigned.
    if (double(pageIndex) * pageSize >= total) {
        if (isFinalLoading) {
            myList->noMoreLinks();
        } else {
            // The open reminders are all shown: the done ones follow when the list asks for more.
            pageIndex = 0;
            total = 1000;
            isFinalLoading = true;
        }
    }
}

// A failed page request, even a later one, shows the reason and leaves the page if there is one to
// go back to.
void ReminderList::noNet() {
    ServerRefusal::show(*service_getReminds);
    if (auto back = AppEventContent::lastPage()) dispatchEvent(back);
}

void ReminderList::unLoad() {
    if (service_getReminds) service_getReminds->cansel();
}

// The row's link carries a reminder number, not a page id, so its event is stopped here. A new
// event with the letter's link goes out from the page itself, which does not reach this listener
// on the list.
void ReminderList::controllSelectedNotify(AppEventContent& event) {
    event.stopImmediatePropagation();
    if (!event.linkData) return;
    rt::Ref<NotifyModel> notify = RemindManager::getNotify(*event.linkData);
    if (auto link = RemindManager::remindMailLink(*notify, singleMailLink)) dispatchEvent(rt::make<AppEventContent>(link));
}

void ReminderList::addNewRemind(rt::MouseEvent&) {
    DynamicMainMenu::activateNotificationPopUp();
    rt::WeakRef<ReminderList> self(this);
    // The callback sits in a static of RemindManager and can outlive the page; the weak reference
    // then makes it do nothing.
    RemindManager::remindEmail(nullptr, [self] { if (auto me = self.lock()) me->onRemindSent(); });
}

void ReminderList::onRemindSent() { dispatchEvent(AppEvent::refreshEvent()); }

RT_REGISTER_CLASS(ReminderList, "delmora.pages.remind.ReminderList", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
