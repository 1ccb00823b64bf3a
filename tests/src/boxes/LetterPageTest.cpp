// The single-letter page: its tabs from the tab bar, the back key that first returns to the
// contents and then leaves while any other way out is taken at once, the history after every way
// of leaving, a letter fetched by its code when the page is not the one the box remembered, and
// the page's refer and more buttons.
#include <gtest/gtest.h>

#include "delmora/pages/MailMenuButtons.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/MailYaddasht.h"
#include "delmora/pages/BodyDisplay.h"
#include "delmora/pages/BodyManager.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "delmora/pages/MailContents.h"
#include "src/support/BoxScreenSupport.h"
#include "src/support/MenuTestSupport.h"

using boxtest::settle;
using boxtest::settleUntil;

namespace {

struct LetterPage : boxtest::BoxScreenTest {
    [[nodiscard]] bool openFirstLetter() {
        openBox(QStringLiteral("box_inbox"));
        if (rows().empty() || !openRow(*rows()[0])) return false;
        menuComesIn();
        return true;
    }
    static OpenedMail& view() { return *letterPage()->openMail; }
    void tapTab(rt::MovieClip* button) {
        roottest::tap(button);
        settle(4);
    }
    /// The tab bar's button of a tab (1 contents, 2 notes, 3 referrals, 6 attachments).
    static rt::MovieClip* tabButton(unsigned mode) {
        MailMenuButtons& bar = *view().mailButtonsMC;
        switch (mode) {
        case 2: return bar.yaddashtButton.get();
        case 3: return bar.erjaatButton.get();
        case 6: return bar.attachesButton.get();
        default: return bar.viewMailMC.get();
        }
    }
    static QStringList historyIds() {
        QStringList ids;
        if (History::history)
            for (const auto& link : *History::history) ids << link->id;
        return ids;
    }
    /// Whether the page shown is the one the history ends with, and the back key then steps to
    /// the entry before it.
    ::testing::AssertionResult historyFollowsThePageShown() {
        const QStringList ids = historyIds();
        if (ids.isEmpty() || ids.last() != pageShown())
            return ::testing::AssertionFailure() << "shown " << pageShown().toStdString() << ", history " << ids.join(u' ').toStdString();
        if (ids.size() < 2) return ::testing::AssertionSuccess();
        const QString before = ids[ids.size() - 2];
        roottest::key(rt::Keyboard::BACK);
        if (!settleUntil([&] { return pageShown() == before; }))
            return ::testing::AssertionFailure() << "the next back key stayed on " << pageShown().toStdString() << ", history "
                                                 << ids.join(u' ').toStdString();
        return ::testing::AssertionSuccess();
    }
    /// The top menu's clip of that name, once the menu shows it.
    static rt::MovieClip* topMenuButton(const QString& name) {
        rt::MovieClip* found = nullptr;
        settleUntil([&] {
            auto* menu = dynamic_cast<rt::DisplayObjectContainer*>(App::currentMenu());
            found = menu ? Obj::get<rt::MovieClip>(name, menu) : nullptr;
            return found && found->stage() && boxtest::BoxScreenTest::atRest(*found);
        });
        return found;
    }
    /// The caption of a letter action in the more-actions window, as the page table names it.
    static QString actionTitle(const QString& id) {
        const rt::Ref<PageData> page = Contents::getPage(Constants::link_more_on_mail);
        if (page && page->links1)
            for (const rt::Value& v : page->links1->items())
                if (auto* link = v.as<LinkData>(); link && link->id == id) return link->name;
        return {};
    }
    /// The title bar's back arrow, once it shows.
    rt::MovieClip* backArrow() {
        rt::MovieClip* found = nullptr;
        settleUntil([&] {
            found = nullptr;
            for (const auto& o : Obj::getChildIn(QStringLiteral("backButtonDispatcher"), root.get()))
                if (o->stage() && Obj::getVisible(o.get()) && o->alpha() == 1) found = o.get();
            return found != nullptr;
        });
        return found;
    }
    /// Starts again: the application anew, signed in, the inbox and its first letter on the tab.
    /// Through the workbench, the side menu builds itself (and loads the folder lists) first, as a
    /// user meets it.
    [[nodiscard]] bool openFirstLetterAfresh(unsigned mode, bool throughWorkbench) {
        if (root) {
            restart();
            History::clear();
        }
        if (throughWorkbench) {
            root = apptest::ServedAppTest::startSignedIn();  // through the sign-in form
            roottest::tap(page()->enterMC.get());
            if (!settleUntil([] { return menutest::countsShown(); })) return false;
            settle(30);
        }
        if (!openFirstLetter()) return false;
        if (mode != 1) tapTab(tabButton(mode));
        return view().mode == mode;
    }
};

TEST_F(LetterPage, TabsShowTheirPanel) {
    ASSERT_TRUE(openFirstLetter());
    OpenedMail& v = view();
    struct Case {
        rt::MovieClip* button;
        unsigned mode;
        const char* title;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {v.mailButtonsMC->yaddashtButton.get(), 2, "title_taddasht", [&] { return v.mailYaddashts->visible(); }},
        {v.mailButtonsMC->erjaatButton.get(), 3, "title_erjaat", [&] { return v.mailRefers->visible(); }},
        {v.mailButtonsMC->attachesButton.get(), 6, "title_attaches", [&] { return !v.mailCOntentsMC->visible(); }},
        {v.mailButtonsMC->viewMailMC.get(), 1, "title_showingmail", [&] { return v.mailCOntentsMC->visible(); }},
    };
    for (const Case& c : cases) {
        tapTab(c.button);
        EXPECT_EQ(v.mode, c.mode) << c.title;
        EXPECT_TRUE(c.shown()) << c.title;
        EXPECT_EQ(v.mailCOntentsMC->mailBody->hide, c.mode != 1) << "the body's native view follows the contents tab";
    }
}

TEST_F(LetterPage, BackKeyFirstReturnsToTheContentsThenLeaves) {
    ASSERT_TRUE(openFirstLetter());
    tapTab(view().mailButtonsMC->erjaatButton.get());
    ASSERT_EQ(view().mode, 3u);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    settle(6);
    EXPECT_EQ(pageShown(), QStringLiteral("single_mails")) << "the first back press stays on the letter";
    EXPECT_EQ(view().mode, 1u);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    ASSERT_TRUE(settleUntil([] { return pageShown() == QStringLiteral("box_inbox"); }));
    EXPECT_EQ(SingleMail::lastMode, 1u);
}

// However the letter is left, the history ends with the page then shown, so the next back key
// steps on from there. Only a back press on a tab other than the letter's text stays, once, to
// show the text; any other way out is taken at the first attempt.
TEST_F(LetterPage, EveryWayOfLeavingALetterLeavesTheHistoryEndingWithThePageShown) {
    struct Case {
        const char* how;
        unsigned tab;
        std::function<void(LetterPage&)> leave;
        QString shown;
        bool sideMenu = false;  // the application entered through the workbench, its side menu built
    };
    const QString box = QStringLiteral("box_inbox"), letter = QStringLiteral("single_mails");
    const Case cases[] = {
        {"the back key", 1, [](LetterPage&) { roottest::key(rt::Keyboard::BACK); }, box},
        {"the back key twice from the referrals", 3,
         [](LetterPage&) {
             roottest::key(rt::Keyboard::BACK);
             settle(6);
             EXPECT_EQ(pageShown(), QStringLiteral("single_mails")) << "the first press shows the letter's text";
             EXPECT_EQ(view().mode, 1u);
             roottest::key(rt::Keyboard::BACK);
         },
         box},
        {"the title bar's back arrow twice from the attachments", 6,
         [](LetterPage& t) {
             roottest::tap(t.backArrow());
             settle(6);
             EXPECT_EQ(view().mode, 1u);
             roottest::tap(t.backArrow());
         },
         box},
        {"the menu's home button from the notes", 2, [](LetterPage&) { roottest::tap(topMenuButton(QStringLiteral("home"))); },
         QStringLiteral("home")},
        {"the side menu's workbench from the referrals", 3,
         [](LetterPage& t) { EXPECT_TRUE(menutest::SideMenuTest::openEntry(*t.root, Constants::link_mizKar)); },
         Constants::link_mizKar, true},
        {"the refer button from the attachments", 6, [](LetterPage&) { roottest::tap(view().mailButtonsMC->erjaButton.get()); },
         QStringLiteral("erja_full_page")},
        {"the letter deleted from the attachments", 6,
         [](LetterPage&) {
             roottest::tap(view().mailButtonsMC->moreButton.get());
             settle(12);
             ASSERT_TRUE(choose(largeColumn(), actionTitle(Constants::action_delete)));
             ASSERT_TRUE(choose(smallColumn(), t("yes")));
         },
         box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(openFirstLetterAfresh(c.tab, c.sideMenu));
        ASSERT_EQ(historyIds().last(), letter);
        c.leave(*this);
        EXPECT_TRUE(settleUntil([&] { return pageShown() == c.shown; })) << "shows " << pageShown().toStdString();
        settle(20);
        EXPECT_TRUE(historyFollowsThePageShown());
    }
}

TEST_F(LetterPage, AnotherLetterCodeIsFetchedFromTheServer) {
    openBox(QStringLiteral("box_inbox"));
    ASSERT_GE(rows().size(), 2u);
    const rt::Ref<InboxModel> remembered = rows()[0]->myMail, other = rows()[1]->myMail;
    ASSERT_TRUE(MailManager::getMailPage(remembered));
    auto page = Contents::getPage(QStringLiteral("single_mails"));
    page->content = other->LetterCode;
    Contents::addSinglePageData(page);
    go(QStringLiteral("single_mails"));
    ASSERT_TRUE(settleUntil([] { return letterPage() && letterPage()->openMail->myMail; }));
    EXPECT_TRUE(letterPage()->service_getInboxModel) << "asked the server";
    EXPECT_EQ(view().myMail->LetterCode, other->LetterCode);
    EXPECT_NE(view().myMail, other) << "a letter of its own, not the list's";
}

TEST_F(LetterPage, ReferAndMoreReachThePage) {
    ASSERT_TRUE(openFirstLetter());
    QStringList referred;
    LetterHooks::erja = [&](const rt::Ref<InboxModel>& m, std::function<void()>) { referred << m->LetterCode; };
    roottest::tap(view().mailButtonsMC->erjaButton.get());
    settle(2);
    EXPECT_EQ(referred, QStringList{view().myMail->LetterCode});

    roottest::tap(view().mailButtonsMC->moreButton.get());
    settle(12);
    ASSERT_TRUE(PopMenu1::isOpen());
    EXPECT_TRUE(poptest::buttonTitled(largeColumn(), t("back")));
    ASSERT_TRUE(choose(largeColumn(), Lang::t(QStringLiteral("back"))));
    EXPECT_FALSE(PopMenu1::isOpen());
}

TEST_F(LetterPage, SigningOutEndsTheBodyStillOnItsWay) {
    ASSERT_TRUE(openFirstLetter());
    ASSERT_FALSE(BodyManager::myLetterCode.isEmpty()) << "the body was asked for";
    WebManager::logOut();
    settle(4);
    EXPECT_TRUE(BodyManager::myLetterCode.isEmpty());
    EXPECT_FALSE(BodyManager::pdfControllerTimer && BodyManager::pdfControllerTimer->running()) << "no status poll after the sign-out";
    rt::Clock::advance(3000);
    settle(20);
    EXPECT_FALSE(PopMenu2::isOpen()) << "no refusal of a dead ticket shown";
}

}  // namespace
