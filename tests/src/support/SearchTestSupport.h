#pragma once
// The letter search page against the stand-in office server: opened from the workbench, its two
// forms, the result rows its list has built, and what each form last asked of the server.
//
//   struct MyTest : searchtest::SearchScreenTest {};
//   TEST_F(MyTest, Something) {
//       SimpleSearchInput* form = openSimpleSearch();
//       poptest::typeInto(form->f_subject->contentTF.get(), word);
//       roottest::tap(form->searchButton.get());
//       ASSERT_TRUE(apptest::settleUntil([] { return !searchtest::resultRows().empty(); }));
//   }
#include "Obj.h"
#include "PopMenu2.h"
#include "appManager/mains/App.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/SingleMailItem.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "delmora/pages/search/FullSearchInput.h"
#include "delmora/pages/search/SearchPage.h"
#include "delmora/pages/search/SimpleSearchInput.h"
#include "popForm/PopButton.h"
#include "runtime/core/Array.h"
#include "src/support/ServedAppTestSupport.h"
#include "src/support/SmallWindowChoices.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "webService/types/AdvancedSearchModel.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/AdvancedSearchInbox.h"
#include "webService/webCallers/AdvancedStringSearchInbox.h"

namespace searchtest {

inline SearchPage* searchPage() { return App::ME ? Obj::findThisClass<SearchPage>(App::ME, true) : nullptr; }

/// The result rows the list has built, top first.
inline std::vector<SingleMailItem*> resultRows() {
    std::vector<SingleMailItem*> out;
    if (SearchPage* page = searchPage(); page && page->mailList->mailsList)
        for (int i = 0; i < page->mailList->mailsList->numChildren(); ++i)
            if (auto* row = dynamic_cast<SingleMailItem*>(page->mailList->mailsList->getChildAt(i))) out.push_back(row);
    return out;
}

/// The subjects of the letters listed so far.
inline QStringList listedSubjects() {
    QStringList out;
    if (SearchPage* page = searchPage())
        for (const auto& mail : page->mailList->myMails) out << mail->Subject;
    return out;
}

/// The simple form's last request: page, size and text; (-1, -1, "") before one.
inline std::tuple<int, int, QString> lastSimpleRequest(const SimpleSearchInput& form) {
    if (!form.service_search->myParam) return {-1, -1, QString()};
    const auto& p = *form.service_search->myParam;
    return {int(p.at(2).toNumber()), int(p.at(3).toNumber()), p.at(4).toString()};
}

/// The advanced form's last request: its page and the query record it sent.
inline std::pair<int, AdvancedSearchModel*> lastAdvancedRequest(const FullSearchInput& form) {
    if (!form.service_search->myParam) return {-1, nullptr};
    const auto& p = *form.service_search->myParam;
    return {int(p.at(2).toNumber()), p.at(4).as<AdvancedSearchModel>()};
}

struct SearchScreenTest : apptest::ServedAppTest, apptest::SmallWindowChoices {
    void SetUp() override {
        apptest::ServedAppTest::SetUp();
        SearchPage::lastSearchMode = 0;
        SearchPage::forgetKeptPage();
    }
    void TearDown() override {
        apptest::settle(4);
        apptest::ServedAppTest::TearDown();
    }
    /// On the workbench, then on the search page in the mode given, settled.
    SearchPage* openSearch(unsigned mode) {
        startOnWorkbench();
        PopMenu2::close();
        apptest::settle(4);
        SearchPage::lastSearchMode = mode;
        go(QStringLiteral("jostejoo"));
        EXPECT_TRUE(apptest::settleUntil([] { return searchPage() != nullptr; })) << "the search page opens";
        apptest::settle(20);
        return searchPage();
    }
    SimpleSearchInput* openSimpleSearch() {
        SearchPage* page = openSearch(0);
        return page ? page->searchFieldSimple.get() : nullptr;
    }
    FullSearchInput* openAdvancedSearch() {
        SearchPage* page = openSearch(1);
        return page ? page->searchFieldFull.get() : nullptr;
    }
    /// Taps search and settles until the form gives its button back.
    static void searchAndWait(SearchForm& form) {
        roottest::tap(form.searchButton.get());
        EXPECT_TRUE(apptest::settleUntil([&] { return form.searchButton->visible(); })) << "the search ends";
        apptest::settle(10);
        // A list whose end is in sight asks for the next page by itself (four rows do not fill the
        // phone's screen); the search is over once that page is in too.
        EXPECT_TRUE(apptest::settleUntil([] {
            SearchPage* page = searchPage();
            return !page || !page->mailList->preLoaderMC->visible();
        })) << "the list's own next page arrives";
    }
    /// Drags the list up until the form asks for page `page` (or gives up).
    void scrollUntilPage(SearchForm& form, unsigned page) {
        const double x = stage->stageWidth() / 2.0;
        for (int i = 0; i < 12 && form.pageIndex < page; ++i) {
            roottest::drag(stage.get(), rt::Point(x, stage->stageHeight() * 0.9), rt::Point(x, stage->stageHeight() * 0.55));
            apptest::settle(20);
        }
    }
};

}  // namespace searchtest
