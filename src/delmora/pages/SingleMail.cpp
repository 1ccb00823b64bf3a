/*
 * Shows one letter and decides when its page may be left. The constructor prepares a hidden letter
 * view and a preloader; setUp then takes the letter from MailManager's memory or requests it by
 * code, and both ways end in setUp2. Once the menu is ready, its buttons are tied to the view and
 * the engine is handed a function that asks this page for permission. The answer is a
 * LET_PAGE_CHANGE event, and staying silent keeps the page. The static lastMode carries the shown
 * tab from one page object to the next.
 */
#include "delmora/pages/SingleMail.h"

#include "Constants.h"
#include "Hints.h"
#include "Obj.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/MenuEvent.h"
#include "appManager/event/PageControllEvent.h"
#include "appManager/pageManager/History.h"
#include "contents/PageData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/menus/InboxMenu1.h"
#include "delmora/pages/LetterHooks.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/MainMailLoader.h"
#include "delmora/pages/OpenedMail.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Function.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/GetInboxModel.h"

SingleMail::SingleMail() : SingleMail(rt::Symbol::of<SingleMail>()) {}

SingleMail::SingleMail(const rt::Symbol* art) : PageContentBaseClass(art) {
    openMail = Obj::findThisClass<OpenedMail>(this);
    // Hidden until its letter is known, then faded in (the art places it shown).
    openMail->setVisible(false);
    openMail->mode = lastMode;
    openMail->setUp(Constants::pagesSize());
    MainMailLoader::mailBoxMC = openMail;
    myPreLoader = Obj::findThisClass<PreLoaderDM>(this);
    myPreLoader->setX(Constants::pagesSize().width * 0.5);
    myPreLoader->setY(Constants::pagesSize().height * 0.5);
    addEventListener(MailEvent::MAIL_SELECTED, this, &SingleMail::singleMailSelects);
}

void SingleMail::setUp(const rt::Ref<PageData>& pageData) {
    letterCode = pageData->content;
    // A remembered letter ends the work here: no request is made and service_getInboxModel stays
    // null, which is why unLoad tests it.
    if (auto remembered = MailManager::getLastSelectedMail(letterCode)) {
        setUp2(remembered);
        return;
    }
    service_getInboxModel = rt::makePart<GetInboxModel>(this, true, false);
    // The listeners go on before load, so an answer that comes at once is still heard.
    service_getInboxModel->addEventListener(rt::Event::COMPLETE, this, &SingleMail::inboxLoaded);
    service_getInboxModel->addEventListener(rt::Event::UNLOAD, this, &SingleMail::noNet);
    service_getInboxModel->load(letterCode);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &SingleMail::unLoad);
}

void SingleMail::menuIsReady(MenuEvent& event) {
    // With another kind of menu the cast gives null: the buttons are skipped, but the permission
    // function below is still handed over.
    myMenu = dynamic_cast<InboxMenu1*>(event.menuTarget.get());
    // The closures outlive this call inside the buttons and the engine. A weak reference lets them
    // do nothing once the page is gone, and keeps them from holding it alive.
    rt::WeakRef<SingleMail> self(this);
    if (myMenu) {
        auto bind = [self](rt::MovieClip* button, void (*act)(SingleMail&)) {
            button->addEventListener(rt::MouseEvent::CLICK, [self, act](rt::Event&) {
                if (auto page = self.lock()) act(*page);
            });
        };
        bind(myMenu->button_moreMC.get(), [](SingleMail& p) { p.func_moreOptionsOnThisMail(); });
        bind(myMenu->button_attachMC.get(), [](SingleMail& p) { p.openMail->func_showAttaches(); });
        bind(myMenu->button_erjaatMC.get(), [](SingleMail& p) { p.openMail->func_showReffers(); });
        bind(myMenu->button_erjaMC.get(), [](SingleMail& p) { p.openMail->func_erjaThisMail(); });
    }
    // A call without an argument, or with one that is not an AppEvent, gets no answer, so no
    // LET_PAGE_CHANGE follows from it.
    auto permit = rt::Function::of([self](const rt::Args& args) {
        auto page = self.lock();
        auto* change = args.size() > 0 ? args[0].as<AppEvent>() : nullptr;
        if (page && change) page->getPageControllPermition(*change);
        return rt::Value();
    }, 1);
    dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::PREVENT_PAGE_CHANGING, permit, this));
}

void SingleMail::setUp2(const rt::Ref<InboxModel>& mail) {
    myPreLoader->setVisible(false);
    // A null letter is passed on to the view with the sent-box flag false; the test only guards
    // the read of the flag.
    openMail->setUp2(mail, mail && mail->isLoadedFromSentBox);
}

void SingleMail::inboxLoaded() { setUp2(service_getInboxModel->data); }

void SingleMail::noNet() {
    Hints::noInternet();
    leaveBack();
}

void SingleMail::unLoad() {
    if (service_getInboxModel) service_getInboxModel->cansel();
}

std::function<void()> SingleMail::deleteCallback() {
    rt::WeakRef<SingleMail> self(this);
    return [self] {
        if (auto page = self.lock()) page->onDeleted();
    };
}

void SingleMail::func_moreOptionsOnThisMail(rt::MouseEvent*) {
    // The same actions as the view's more button, in the letter menu's own pop-up.
    auto content = MainMailLoader::whatTodoPopMenuContent(openMail->myMail, deleteCallback(), QStringLiteral(""), 16, 17);
    if (myMenu) myMenu->popUp(content, &MainMailLoader::onMoreButtonSelects);
}

void SingleMail::singleMailSelects(MailEvent& event) {
    if (event.action == MailEvent::action_erja_this_mail) {
        // The hook may be unset, in which case a refer request does nothing. Actions other than
        // these two are ignored here.
        if (LetterHooks::erja) LetterHooks::erja(event.mail, [] {});
    } else if (event.action == MailEvent::action_select_what_to_do) {
        MainMailLoader::selectWhatToDoWithThisEmail(event.mail, deleteCallback());
    }
}

void SingleMail::onDeleted() { leaveBack(); }

void SingleMail::leaveBack() {
    // The flag stands only while the event is dispatched, so a permission asked during it is not
    // taken for a back press. Without it, a page on another tab would go back to its contents
    // instead of leaving.
    leaving_ = true;
    dispatchEvent(History::lastPage());
    leaving_ = false;
}

void SingleMail::getPageControllPermition(AppEvent& event) {
    const bool refresh = AppEvent::isRefereshEvent(event);
    const auto* content = dynamic_cast<const AppEventContent*>(&event);
    const bool backPress = content && content->backStep && !leaving_;
    if (openMail->mode != 1 && backPress) {
        openMail->func_showMailContent();
        // Returning without LET_PAGE_CHANGE is the refusal: the back press is spent on switching
        // the tab.
        return;
    }
    // Stored before the permission goes out, because the next page reads it in its constructor.
    // Leaving from tab 3 stores 3 for a refresh and 1 for any other change.
    lastMode = refresh ? openMail->mode : 1;
    dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::LET_PAGE_CHANGE));
}

RT_REGISTER_CLASS(SingleMail, "delmora.pages.SingleMail", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
