// The search page's simple form against the stand-in server: typing into its row through the
// native editor, the results four at a time with the next page asked when the list's end shows,
// a search that finds nothing, one the server refuses, a result opening its letter, leaving the
// page mid-search, and the mode kept for the next visit.
#include <gtest/gtest.h>

#include <memory>

#include "Constants.h"
#include "Lang.h"
#include "contents/Contents.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/search/SearchEvent.h"
#include "UnicodeStatic.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/support/SearchTestSupport.h"
#include "webService/types/InboxModel.h"

namespace {

using namespace searchtest;

/// In the subjects of more than four of the letters the demo position sees.
const QString report = QString::fromUtf16(u"گزارش");

struct SimpleSearchTest : SearchScreenTest {};

TEST_F(SimpleSearchTest, AWordFindsLettersFourAtATimeAndTheListsEndAsksForTheNextFour) {
    SimpleSearchInput* form = openSimpleSearch();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->visible());
    EXPECT_FALSE(searchPage()->searchFieldFull->visible());

    roottest::tap(form->searchButton.get());
    apptest::settle(10);
    EXPECT_EQ(lastSimpleRequest(*form), std::make_tuple(-1, -1, QString())) << "an empty row sends nothing";
    EXPECT_TRUE(form->searchButton->visible());

    // The pages as they arrive: on the phone four rows do not fill the screen, so the list's end
    // shows at once and the next page may follow before the test looks at the list.
    auto pages = std::make_shared<std::vector<std::pair<unsigned, int>>>();
    form->addEventListener(SearchEvent::NEW_LIST_RECEIVED, [pages](rt::Event& e) {
        const auto& page = static_cast<SearchEvent&>(e);
        pages->emplace_back(page.pageIndex, page.mails ? int(page.mails->length()) : 0);
    });
    poptest::typeInto(form->f_subject->contentTF.get(), report);
    EXPECT_EQ(form->f_subject->text(), report);
    roottest::tap(form->searchButton.get());
    EXPECT_EQ(lastSimpleRequest(*form), std::make_tuple(0, 4, report));
    EXPECT_TRUE(form->preLoaderMC->visible()) << "busy while the server looks";
    EXPECT_FALSE(form->searchButton->visible());
    ASSERT_TRUE(apptest::settleUntil([] { return !resultRows().empty(); })) << "the demo has reports";
    EXPECT_TRUE(form->searchButton->visible());
    EXPECT_FALSE(form->preLoaderMC->visible());
    const unsigned total = form->service_search->itemCount;
    ASSERT_GT(total, 4u) << "more than one page of them";
    ASSERT_FALSE(pages->empty());
    EXPECT_EQ(pages->front(), std::make_pair(0u, 4)) << "the first page holds four";

    scrollUntilPage(*form, 1);
    EXPECT_EQ(lastSimpleRequest(*form), std::make_tuple(1, 4, report)) << "the next page, same size and text";
    EXPECT_TRUE(apptest::settleUntil([] { return listedSubjects().size() > 4; }));
    ASSERT_EQ(pages->size(), 2u) << "two pages asked, two answered";
    EXPECT_EQ(pages->back().first, 1u);
    EXPECT_EQ(listedSubjects().size(), 4 + pages->back().second) << "the second page follows the first";
    QStringList codes;
    for (const auto& mail : searchPage()->mailList->myMails) {
        EXPECT_TRUE(mail->Subject.contains(report) || mail->LetterNumber.contains(report)) << mail->Subject.toStdString();
        codes << mail->LetterCode;
    }
    EXPECT_EQ(codes.removeDuplicates(), 0) << "page 1 follows page 0, nothing twice";
}

TEST_F(SimpleSearchTest, AWordNoLetterHoldsLeavesTheListEmptyAndTheServersRefusalIsShownInItsWords) {
    SimpleSearchInput* form = openSimpleSearch();
    ASSERT_TRUE(form);
    poptest::typeInto(form->f_subject->contentTF.get(), QString::fromUtf16(u"زرافه"));
    searchAndWait(*form);
    EXPECT_EQ(form->service_search->itemCount, 0u);
    EXPECT_TRUE(resultRows().empty());
    EXPECT_EQ(App::currentAppEvent->myID, Constants::link_jostejoo) << "the empty list's notice opens nothing";
    SearchPage* page = searchPage();
    EXPECT_TRUE(page->hintMC->visible()) << "the page says that nothing was found";
    EXPECT_EQ(page->hintTextTF->text(), UnicodeStatic::convert(Lang::t(QStringLiteral("no_matches_found")), true));
    EXPECT_GE(page->hintMC->y(), form->y() + form->height()) << "under the form";
    const rt::Rectangle hint = page->hintMC->getBounds(page);
    EXPECT_GE(hint.x, 0);
    EXPECT_LE(hint.x + hint.width, Constants::pagesSize().width + 1);

    // Letters found take the notice away.
    poptest::typeInto(form->f_subject->contentTF.get(), report);
    searchAndWait(*form);
    EXPECT_FALSE(resultRows().empty());
    EXPECT_FALSE(page->hintMC->visible());

    // A text longer than the server takes (200 characters): refused with a reason, which is shown as it came.
    soaptest::LogCapture log;
    poptest::typeInto(form->f_subject->contentTF.get(), QString(250, QChar(u'ب')));
    searchAndWait(*form);
    ASSERT_TRUE(PopMenu2::isOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: ") + QString::fromUtf16(u"متن جستجو بلندتر از اندازهٔ مجاز است.")));
    EXPECT_FALSE(log.contains(QStringLiteral("Hint: ") + Lang::t(QStringLiteral("no_internet")))) << "a refusal is no lost connection";
    EXPECT_TRUE(form->searchButton->visible()) << "the button is given back";
}

TEST_F(SimpleSearchTest, AResultOpensItsLetterAndLeavingThePageStopsTheSearch) {
    SimpleSearchInput* form = openSimpleSearch();
    ASSERT_TRUE(form);
    poptest::typeInto(form->f_subject->contentTF.get(), report);
    searchAndWait(*form);
    ASSERT_FALSE(resultRows().empty());
    const rt::Ref<InboxModel> first = searchPage()->mailList->myMails.front();
    roottest::tap(resultRows().front());
    ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == QStringLiteral("single_mails"); }));
    EXPECT_EQ(MailManager::getLastSelectedMail()->LetterCode, first->LetterCode);

    go(Constants::link_jostejoo);
    ASSERT_TRUE(apptest::settleUntil([] { return searchPage() != nullptr; }));
    apptest::settle(10);
    form = searchPage()->searchFieldSimple.get();
    rt::Ref<AdvancedStringSearchInbox> caller = form->service_search;
    int answered = 0;
    caller->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++answered; });
    poptest::typeInto(form->f_subject->contentTF.get(), report);
    roottest::tap(form->searchButton.get());
    ASSERT_EQ(std::get<0>(lastSimpleRequest(*form)), 0);
    // The page leaves the stage before the server answers, as at the end of a page change.
    rt::Ref<SearchPage> left(searchPage());
    left->parent()->removeChild(left.get());
    apptest::settle(60);
    EXPECT_EQ(answered, 0) << "no answer reaches a page that was left";
    EXPECT_TRUE(form->searchButton->visible());
}

TEST_F(SimpleSearchTest, TheModeIsKeptForTheNextVisitAndMoreRowsComeFromTheFormThatMadeTheList) {
    SimpleSearchInput* simple = openSimpleSearch();
    ASSERT_TRUE(simple);
    SearchPage* page = searchPage();
    // Spaces only: searched, and the server takes them for every letter, many pages of them.
    poptest::typeInto(simple->f_subject->contentTF.get(), QStringLiteral(" "));
    searchAndWait(*simple);
    ASSERT_GT(simple->service_search->itemCount, 20u);
    const int shownBefore = listedSubjects().size();
    const unsigned pageBefore = simple->pageIndex;

    roottest::tap(page->advancedButtonMC.get());
    apptest::settle(10);
    EXPECT_EQ(SearchPage::lastSearchMode, 1u);
    EXPECT_TRUE(page->searchFieldFull->visible());
    EXPECT_FALSE(simple->visible());
    EXPECT_EQ(listedSubjects().size(), shownBefore) << "the rows listed stay";
    EXPECT_GE(page->mailList->y(), page->searchFieldFull->y() + page->searchFieldFull->height() - 1) << "under the taller form";

    // The list's end asks the simple form, whose query made the list, not the advanced one.
    scrollUntilPage(*simple, pageBefore + 1);
    EXPECT_EQ(lastSimpleRequest(*simple), std::make_tuple(int(pageBefore) + 1, 4, QStringLiteral(" ")));
    EXPECT_EQ(lastAdvancedRequest(*page->searchFieldFull).second, nullptr);
    EXPECT_TRUE(apptest::settleUntil([&] { return listedSubjects().size() > shownBefore; }));

    go(Constants::link_mizKar);
    apptest::settle(20);
    go(Constants::link_jostejoo);
    ASSERT_TRUE(apptest::settleUntil([] { return searchPage() != nullptr; }));
    apptest::settle(10);
    EXPECT_TRUE(searchPage()->searchFieldFull->visible()) << "the next visit opens in the mode used last";
    EXPECT_FALSE(searchPage()->searchFieldSimple->visible());
}

TEST_F(SimpleSearchTest, BackFromALetterFoundShowsTheQueryAndTheLettersAsTheyWereAndOnlyThen) {
    SimpleSearchInput* form = openSimpleSearch();
    ASSERT_TRUE(form);
    // Spaces only: every letter, many pages of them; the list dragged well down.
    poptest::typeInto(form->f_subject->contentTF.get(), QStringLiteral(" "));
    searchAndWait(*form);
    const double x = stage->stageWidth() / 2.0;
    for (int i = 0; i < 3; ++i) {
        roottest::drag(stage.get(), rt::Point(x, stage->stageHeight() * 0.9), rt::Point(x, stage->stageHeight() * 0.55));
        apptest::settle(20);
    }
    ASSERT_TRUE(apptest::settleUntil([] { return listedSubjects().size() > 8; }));
    apptest::settle(60);
    const QStringList listed = listedSubjects();
    const unsigned pageIndex = form->pageIndex;
    const double scrolled = searchPage()->mailList->mailsList->y();
    ASSERT_LT(scrolled, -100) << "the list was scrolled";
    // The lowest row in sight opens.
    SingleMailItem* chosen = nullptr;
    for (SingleMailItem* row : resultRows())
        if (roottest::centreOf(row).y < stage->stageHeight() - 80) chosen = row;
    ASSERT_TRUE(chosen);
    const QString code = chosen->myMail->LetterCode;
    roottest::tap(chosen);
    ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == QStringLiteral("single_mails"); }));
    EXPECT_EQ(MailManager::getLastSelectedMail()->LetterCode, code);
    apptest::settle(20);

    roottest::key(rt::Keyboard::BACK);
    ASSERT_TRUE(apptest::settleUntil([] { return searchPage() && App::currentAppEvent->myID == Constants::link_jostejoo; }));
    apptest::settle(30);
    form = searchPage()->searchFieldSimple.get();
    EXPECT_EQ(form->f_subject->text(), QStringLiteral(" ")) << "the query as it was";
    EXPECT_EQ(listedSubjects(), listed) << "the letters as they were";
    EXPECT_EQ(searchPage()->mailList->mailsList->y(), scrolled) << "scrolled as it was";
    bool chosenInSight = false;
    for (SingleMailItem* row : resultRows())
        if (row->myMail->LetterCode == code) chosenInSight = roottest::centreOf(row).y > 0 && roottest::centreOf(row).y < stage->stageHeight();
    EXPECT_TRUE(chosenInSight) << "the letter opened is where it was";
    screenshot(QStringLiteral("/tmp/delmora-search-kept-%1.png").arg(rt::DeviceProfile::current().name));
    // The list goes on from where it stood, with the same query.
    scrollUntilPage(*form, pageIndex + 1);
    EXPECT_GT(std::get<0>(lastSimpleRequest(*form)), int(pageIndex));
    EXPECT_EQ(std::get<2>(lastSimpleRequest(*form)), QStringLiteral(" "));

    // Reached from the menu, the page starts anew.
    go(Constants::link_mizKar);
    apptest::settle(20);
    go(Constants::link_jostejoo);
    ASSERT_TRUE(apptest::settleUntil([] { return searchPage() != nullptr; }));
    apptest::settle(10);
    EXPECT_TRUE(searchPage()->searchFieldSimple->f_subject->text().isEmpty());
    EXPECT_TRUE(listedSubjects().isEmpty());
}

}  // namespace
