#include "SearchPage.h"

#include "Constants.h"
#include "Lang.h"
#include "Obj.h"
#include "appManager/event/AppEventContent.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/search/FullSearchInput.h"
#include "delmora/pages/search/SearchEvent.h"
#include "delmora/pages/search/SimpleSearchInput.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/InboxModel.h"

SearchPage::SearchPage() : SearchPage(rt::Symbol::of<SearchPage>()) {}

SearchPage::SearchPage(const rt::Symbol* art) : PageContentBaseClass(art) {
    buttonContainerMC = Obj::get<rt::MovieClip>(QStringLiteral("button_container_mc"), this);
    simpleButtonMC = Obj::get<PopButton>(QStringLiteral("simple_mc"), buttonContainerMC.get());
    advancedButtonMC = Obj::get<PopButton>(QStringLiteral("advance_mc"), buttonContainerMC.get());
    searchFieldSimple = Obj::findThisClass<SimpleSearchInput>(this, true);
    searchFieldFull = Obj::findThisClass<FullSearchInput>(this, true);
    mailList = Obj::findThisClass<MailsList>(this, true);
    for (PopButton* button : {simpleButtonMC.get(), advancedButtonMC.get()}) {
        button->setMouseChildren(false);
        button->addEventListener(rt::MouseEvent::CLICK, this, &SearchPage::switchMode);
    }
    addEventListener(MailEvent::MAIL_SELECTED, this, &SearchPage::singleMailSelects);
    addEventListener(SearchEvent::NEW_LIST_RECEIVED, this, &SearchPage::newListLoaded);
}

SearchPage::~SearchPage() = default;

void SearchPage::setUp(const rt::Ref<PageData>&) {
    const rt::Rectangle area = Constants::pagesSize();
    buttonContainerMC->setX(area.width);
    // The chosen mode is the filled segment.
    simpleButtonMC->setUp(Lang::t(QStringLiteral("search_simple_mode")), rt::Value(0), lastSearchMode == 0 ? 1 : 3);
    advancedButtonMC->setUp(Lang::t(QStringLiteral("search_advanced_mode")), rt::Value(1), lastSearchMode == 1 ? 1 : 3);
    SearchForm* hidden = lastSearchMode == 1 ? static_cast<SearchForm*>(searchFieldSimple.get()) : searchFieldFull.get();
    SearchForm* shown = shownForm();
    hidden->setVisible(false);
    shown->setUp(area);
    shown->setVisible(true);
    placeList();
    mailList->setUp(false, false);
}

SearchForm* SearchPage::shownForm() const {
    if (lastSearchMode == 1) return searchFieldFull.get();
    return searchFieldSimple.get();
}

void SearchPage::placeList() {
    mailList->setX(0);
    mailList->setY(shownForm()->y() + shownForm()->height());
}

void SearchPage::switchMode(rt::MouseEvent& event) {
    const unsigned mode = event.currentTarget() == simpleButtonMC.get() ? 0 : 1;
    if (mode != lastSearchMode) {
        lastSearchMode = mode;
        setUp();
    }
}

void SearchPage::newListLoaded(SearchEvent& event) {
    if (event.pageIndex == 0) {
        listSource_ = rt::WeakRef<SearchForm>(event.targetAs<SearchForm>());
        const rt::Rectangle area = Constants::pagesSize();
        mailList->setUp(false, false);
        placeList();
        mailList->reset(area.width, area.height - mailList->y());
    }
    rt::WeakRef<SearchPage> self(this);
    mailList->addMailList(event.mails, event.itemCount, [self] {
        if (auto me = self.lock()) me->getNextItems();
    });
}

void SearchPage::getNextItems() {
    if (auto source = listSource_.lock()) source->getNextValues();
}

void SearchPage::singleMailSelects(MailEvent& event) {
    if (!event.mail) return;
    if (auto link = MailManager::getMailPage(event.mail)) dispatchEvent(rt::make<AppEventContent>(link));
}

RT_REGISTER_CLASS(SearchPage, "delmora.pages.search.SearchPage", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
