// The single-letter page: its tabs from the tab bar, the back key that first returns to the
// contents and then leaves, a letter fetched by its code when the
// page is not the one the box remembered, and the page's refer and more buttons.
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
