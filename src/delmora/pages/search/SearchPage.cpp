/*
 * Switches between two search forms and fills one shared list from the form whose search started
 * it. Results bubble up here as events: page 0 empties the list and records its form as the
 * source, later pages are appended, and the list's callback asks that source for more. Opening a
 * found letter first stores a snapshot of the page in a static, which the next setUp takes out and
 * either restores or drops.
 */
#include "SearchPage.h"

#include "Constants.h"
#include "Lang.h"
#include "Obj.h"
#include "UnicodeStatic.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/App.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/search/FullSearchInput.h"
#include "delmora/pages/search/SearchEvent.h"
#include "delmora/pages/search/SimpleSearchInput.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/core/Array.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/myWebService.h"
#include "webService/types/AdvancedSearchModel.h"
#include "webService/types/InboxModel.h"

/// The page as it was left for a letter it found.
struct SearchPage::Kept {
    // Compared on return together with the position, so letters listed for one user or position
    // are not shown under another.
    QString user;
    QString position;
    unsigned mode = 0;
    QStringList values;  // the shown form's rows
    rt::Ref<AdvancedSearchModel> query;
    /// Whether a search made the list, and whether that was the form not shown (the mode was
    /// switched after it).
    bool searched = false;
    // Example: a simple search, a switch to advanced, then a letter opened gives mode 1 with this
    // set, so on return the simple form is the source again.
    bool byHiddenForm = false;
    unsigned pageIndex = 0;  // of the form that made the list
    std::vector<rt::Ref<InboxModel>> mails;
    double total = 0;
    double listY = 0;
};

std::unique_ptr<SearchPage::Kept> SearchPage::kept_;

SearchPage::SearchPage() : SearchPage(rt::Symbol::of<SearchPage>()) {}

SearchPage::SearchPage(const rt::Symbol* art) : PageContentBaseClass(art) {
    buttonContainerMC = Obj::get<rt::MovieClip>(QStringLiteral("button_container_mc"), this);
    simpleButtonMC = Obj::get<PopButton>(QStringLiteral("simple_mc"), buttonContainerMC.get());
    advancedButtonMC = Obj::get<PopButton>(QStringLiteral("advance_mc"), buttonContainerMC.get());
    searchFieldSimple = Obj::findThisClass<SimpleSearchInput>(this, true);
    searchFieldFull = Obj::findThisClass<FullSearchInput>(this, true);
    mailList = Obj::findThisClass<MailsList>(this, true);
    hintMC = Obj::get<rt::MovieClip>(QStringLiteral("hint_mc"), this);
    hintTextTF = Obj::get<rt::TextField>(QStringLiteral("hint_txt"), hintMC.get());
    // The notice stands over the top of the list, so it must let presses through to what lies
    // beneath.
    hintMC->setMouseEnabled(false);
    hintMC->setMouseChildren(false);
    hintMC->setVisible(false);
    for (PopButton* button : {simpleButtonMC.get(), advancedButtonMC.get()}) {
        button->setMouseChildren(false);
        button->addEventListener(rt::MouseEvent::CLICK, this, &SearchPage::switchMode);
    }
    addEventListener(MailEvent::MAIL_SELECTED, this, &SearchPage::singleMailSelects);
    addEventListener(SearchEvent::NEW_LIST_RECEIVED, this, &SearchPage::newListLoaded);
}

SearchPage::~SearchPage() = default;

// Takes the snapshot out of the static whatever the outcome, so it serves one return at most. The
// rows are filled before showMode and the letters added after it, because restore works out the
// list's height from the position that showMode gives it.
void SearchPage::setUp(const rt::Ref<PageData>&) {
    // Only a back step (a change that leaves the history as it is) returns to the page kept.
    std::unique_ptr<Kept> kept = std::move(kept_);
    // The cast gives null when there is no current event or it is of another type; both count as a
    // fresh visit.
    const auto* arrival = dynamic_cast<const AppEventContent*>(App::currentAppEvent.get());
    if (kept && (!arrival || !arrival->SkipHistory || kept->user != myWebService::username() ||
                 kept->position != myWebService::employeePositionId()))
        kept.reset();
    if (kept) {
        lastSearchMode = kept->mode;
        FullSearchInput::searchModel = kept->query;
        // The values go in before the form is shown: showing it hands its row to the keyboard.
        shownForm()->setUp(Constants::pagesSize());
        // The form is already set up here, so the setUp call in showMode returns early and does
        // not lay out the refilled rows again.
        shownForm()->setValues(kept->values);
    }
    showMode();
    if (kept) restore(*kept);
}

void SearchPage::forgetKeptPage() { kept_.reset(); }

void SearchPage::showMode() {
    const rt::Rectangle area = Constants::pagesSize();
    buttonContainerMC->setX(area.width);
    // The chosen mode is the filled segment.
    simpleButtonMC->setUp(Lang::t(QStringLiteral("search_simple_mode")), rt::Value(0), lastSearchMode == 0 ? 1 : 3);
    advancedButtonMC->setUp(Lang::t(QStringLiteral("search_advanced_mode")), rt::Value(1), lastSearchMode == 1 ? 1 : 3);
    SearchForm* hidden = lastSearchMode == 1 ? static_cast<SearchForm*>(searchFieldSimple.get()) : searchFieldFull.get();
    SearchForm* shown = shownForm();
    // The form not in use may be hidden before it was ever laid out; it gets its setUp when its
    // mode is first shown.
    hidden->setVisible(false);
    shown->setUp(area);
    // Comes after setUp because the simple form brings up the keyboard only once it is set up, and
    // before placeList, which reads the form's height.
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
    // The list starts where the form ends: a form at y 100 with height 300 puts the list at 400
    // and the notice at 448.
    mailList->setY(shownForm()->y() + shownForm()->height());
    hintMC->setX((Constants::pagesSize().width - hintMC->width()) * 0.5);
    hintMC->setY(mailList->y() + 48);
}

void SearchPage::showNothingFound(bool shown) {
    hintMC->setVisible(shown);
    // Set in place: the words stand under the lens, where the art puts them.
    if (shown) hintTextTF->setText(UnicodeStatic::convert(Lang::t(QStringLiteral("no_matches_found")), true));
}

void SearchPage::keep() {
    auto kept = std::make_unique<Kept>();
    kept->user = myWebService::username();
    kept->position = myWebService::employeePositionId();
    kept->mode = lastSearchMode;
    kept->values = shownForm()->values();
    kept->query = FullSearchInput::searchModel;
    // If no search has made a list, or its form is gone, searched stays false and a return brings
    // back only the mode, the rows and the query.
    if (rt::Ref<SearchForm> source = listSource_.lock()) {
        kept->searched = true;
        kept->byHiddenForm = source.get() != shownForm();
        // Taken from the source, not from the shown form: with three pages listed it is 2, so the
        // next request after a return asks for page 3.
        kept->pageIndex = source->pageIndex;
    }
    kept->mails = mailList->myMails;
    kept->total = mailList->totalMails;
    kept->listY = mailList->mailsList->y();
    kept_ = std::move(kept);
}

void SearchPage::restore(const Kept& kept) {
    if (!kept.searched) return;
    SearchForm* source = shownForm();
    if (kept.byHiddenForm)
        source = source == searchFieldFull.get() ? static_cast<SearchForm*>(searchFieldSimple.get()) : searchFieldFull.get();
    // Must be back before the list can ask for more, since getNextValues counts on from it.
    source->pageIndex = kept.pageIndex;
    listSource_ = rt::WeakRef<SearchForm>(source);
    const rt::Rectangle area = Constants::pagesSize();
    mailList->reset(area.width, area.height - mailList->y());
    auto letters = rt::make<rt::Vector>(InboxModel::staticClassName());
    for (const auto& mail : kept.mails) letters->push(rt::Value(mail));
    // The page owns the list and the list keeps the callback, so a strong reference here would be
    // a cycle that keeps both alive.
    rt::WeakRef<SearchPage> self(this);
    mailList->addMailList(letters, kept.total, [self] {
        if (auto me = self.lock()) me->getNextItems();
    });
    // Comes last, because the list needs its letters before it has anything to scroll over.
    mailList->scrollTo(kept.listY);
}

void SearchPage::switchMode(rt::MouseEvent& event) {
    const unsigned mode = event.currentTarget() == simpleButtonMC.get() ? 0 : 1;
    // A press on the segment already chosen stops here, since showMode would set the list up anew
    // and lose the letters shown.
    if (mode != lastSearchMode) {
        lastSearchMode = mode;
        showMode();
    }
}

void SearchPage::newListLoaded(SearchEvent& event) {
    // Only a first page starts a new list. Later pages skip this block and are added below the
    // letters already there.
    if (event.pageIndex == 0) {
        showNothingFound(false);  // the list says so again if it stays empty
        listSource_ = rt::WeakRef<SearchForm>(event.targetAs<SearchForm>());
        const rt::Rectangle area = Constants::pagesSize();
        mailList->setUp(false, false);
        // Places the list before reset, whose height is what remains of the page below the list's
        // y.
        placeList();
        mailList->reset(area.width, area.height - mailList->y());
    }
    rt::WeakRef<SearchPage> self(this);
    mailList->addMailList(event.mails, event.itemCount, [self] {
        if (auto me = self.lock()) me->getNextItems();
    });
}

void SearchPage::getNextItems() {
    // Does nothing when no search has made a list or its form no longer exists.
    if (auto source = listSource_.lock()) source->getNextValues();
}

void SearchPage::singleMailSelects(MailEvent& event) {
    // The list's word that its first page came empty.
    if (!event.mail) {
        showNothingFound(true);
        return;
    }
    if (auto link = MailManager::getMailPage(event.mail)) {
        // The state is read before the event goes out, as handling it may take this page down. A
        // letter without a page never gets here, so no snapshot is made for it.
        keep();
        dispatchEvent(rt::make<AppEventContent>(link));
    }
}

RT_REGISTER_CLASS(SearchPage, "delmora.pages.search.SearchPage", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
