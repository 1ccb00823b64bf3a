// A letter box opened through the page engine against the stand-in office server on the virtual
// clock: the request each kind of folder makes, pages of ten as the list is scrolled, the reply
// cache used for a first page until a letter is opened or the list is pulled, an empty box and a
// folder no request serves; opening a letter onto its own page with the read flag; the side
// menu's entries opening their boxes.
#include <gtest/gtest.h>

#include <vector>

#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/OpenedMail.h"
#include "sliderMenu/SliderManager.h"
#include "src/support/BoxScreenSupport.h"
#include "src/support/MenuTestSupport.h"
#include "webService/webCallers/GetArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetSentInboxByFolderReq.h"

using boxtest::settle;
using boxtest::settleUntil;

namespace {

struct LetterBox : boxtest::BoxScreenTest {
    /// Drags the list up by most of the screen, as a finger scrolls.
    void scrollUp() {
        const double h = Constants::pagesSize().height;
        const rt::Point top = list().localToGlobal(rt::Point(100, h * 0.15)), bottom = list().localToGlobal(rt::Point(100, h * 0.85));
        roottest::drag(stage.get(), bottom, top, 10);
        settle(40);
    }
};

TEST_F(LetterBox, InboxPagesTenLettersAtATimeAsTheListScrolls) {
    openBox(QStringLiteral("box_inbox"));
    const double total = list().totalMails;
    ASSERT_GT(total, 20) << "the demo inbox fills more than two pages";
    settle(20);
    settleUntil([] { return !box()->myPreLoader->visible(); });  // a page still on its way arrives
    const unsigned pages = box()->mailIndex;
    ASSERT_GE(pages, 1u);
    EXPECT_EQ(list().myMails.size(), 10u * pages);
    EXPECT_LE(list().shownMail, 10u * pages);
    EXPECT_FALSE(box()->myPreLoader->visible());
    EXPECT_FALSE(box()->openedMail) << "the full-screen box has no letter view to lay over its rows";

    for (int i = 0; i < 12 && box()->mailIndex == pages; ++i) scrollUp();
    ASSERT_EQ(box()->mailIndex, pages + 1) << "scrolling to the end asks for the next page";
    EXPECT_EQ(box()->InboxMailLoader->myParam->at(3).toNumber(), pages) << "the zero-based index of the page asked";
    EXPECT_FALSE(box()->InboxMailLoader->justLoadOffline()) << "later pages always ask the server";
    const size_t expected = std::min<size_t>(10 * (pages + 1), size_t(total));
    settleUntil([&] { return list().myMails.size() >= expected; });  // the page asked arrives
    EXPECT_EQ(list().myMails.size(), expected);
    EXPECT_EQ(pageShown(), QStringLiteral("box_inbox")) << "scrolling opens no letter";
}

// Pulled down, the rows follow the finger and uncover the sign; let go short of the sign's height
// they spring back, let go with the whole sign in view the list holds it with a busy mark and the
// box comes again from the server.
TEST_F(LetterBox, PullingTheListDownFollowsTheFingerAndLettingGoPastTheSignReloadsWithABusyMark) {
    openBox(QStringLiteral("box_inbox"));
    settleUntil([] { return !box()->myPreLoader->visible(); });
    const double sign = -list().refresherMC->y();
    const rt::Point from = list().localToGlobal(rt::Point(384, 200));
    auto busyMark = [] { return Obj::findThisClass<PreLoaderDM>(list().refresherMC.get()); };
    ASSERT_TRUE(busyMark());
    EXPECT_FALSE(busyMark()->visible());

    struct Case {
        double pull;
        bool reloads;
    };
    for (const Case c : {Case{sign * 0.6, false}, Case{sign * 2, true}}) {
        SCOPED_TRACE(c.pull);
        const rt::WeakRef<MainMailLoader> before = MainMailLoader::ME;
        stage->sendMouseDown(from.x, from.y);
        // Once the scroller has taken the gesture (a few pixels of travel), every step of the
        // finger moves the rows as far.
        std::vector<double> ys;
        for (int i = 1; i <= 10; ++i) {
            stage->sendMouseMove(from.x, from.y + c.pull * i / 10);
            settle(1);
            ys.push_back(list().mailsList->y());
        }
        for (size_t i = ys.size() - 5; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], c.pull / 10, 0.5) << "the rows follow the finger";
        EXPECT_GE(ys.back(), c.pull - 20) << "they lag it by no more than the travel that takes the gesture";
        settle(6);
        EXPECT_EQ(box(), before.lock().get()) << "nothing reloads while the finger holds the list";
        stage->sendMouseUp(from.x, from.y + c.pull);
        settle(2);
        if (!c.reloads) {
            settle(60);
            EXPECT_EQ(box(), before.lock().get());
            EXPECT_NEAR(list().mailsList->y(), 0, 0.5) << "the rows spring back";
            continue;
        }
        EXPECT_TRUE(busyMark()->visible()) << "a busy mark in the sign";
        look(QStringLiteral("boxes-refreshing"));
        EXPECT_NEAR(list().mailsList->y(), sign, 0.5) << "the sign stays in view";
        EXPECT_FALSE(MainMailLoader::useOldDatas) << "the box asks the server, not the cache";
        ASSERT_TRUE(settleUntil([&] { return box() && box() != before.lock().get() && box()->mailIndex > 0; })) << "the box comes again";
        EXPECT_FALSE(box()->InboxMailLoader->justLoadOffline());
        EXPECT_FALSE(busyMark()->visible()) << "the new list shows its arrow again";
    }
}

// Scrolled to its end, the list shows its last row at the bottom of the page once every letter
// is shown; while letters are still to come it keeps the room of the next page's busy mark.
TEST_F(LetterBox, TheListEndsAtItsLastRowOnceEveryLetterIsShown) {
    openBox(QStringLiteral("box_inbox"));
    settleUntil([] { return !box()->myPreLoader->visible(); });
    box()->InboxMailLoader->cansel();
    auto letters = [](int n) {
        auto list = rt::make<rt::Vector>(InboxModel::staticClassName());
        for (int i = 0; i < n; ++i) list->push(rt::Value(boxtest::letter(QStringLiteral("نامهٔ %1").arg(i), 7000 + unsigned(i))));
        return list;
    };
    const double page = Constants::pagesSize().height;
    for (const double total : {12.0, 40.0}) {
        SCOPED_TRACE(total);
        list().reset(Constants::pagesSize().width, page);
        list().addMailList(letters(12), total, [] {});
        settle(10);
        for (int i = 0; i < 6; ++i) scrollUp();
        settle(60);
        const SingleMailItem* last = nullptr;
        for (int i = 0; i < list().mailsList->numChildren(); ++i)
            if (auto* row = dynamic_cast<SingleMailItem*>(list().mailsList->getChildAt(i)); row && row->I == 11) last = row;
        ASSERT_TRUE(last) << "every row built";
        const double lastBottom = last->getBounds(&list()).bottom();
        const bool allShown = total == 12;
        EXPECT_NEAR(lastBottom, allShown ? page : page - MailsList::detectorRoom, 1)
            << (allShown ? "no room under the last letter" : "room for the next page's busy mark");
    }
}

TEST_F(LetterBox, EachKindOfFolderAsksItsOwnList) {
    struct Case {
        const char* id;
        std::function<WebServiceCaller*(MainMailLoader&)> caller;
        bool firstView;
        bool noReadFlag;
    };
    const Case cases[] = {
        {"box_inbox", [](MainMailLoader& b) { return b.InboxMailLoader.get(); }, false, false},
        {"box_sent", [](MainMailLoader& b) { return b.SentMailLoader.get(); }, true, true},
        {"box_archive", [](MainMailLoader& b) { return b.AllArchiveLoader.get(); }, false, false},
    };
    for (const Case& c : cases) {
        openBox(QString::fromLatin1(c.id));
        WebServiceCaller* asked = c.caller(*box());
        ASSERT_TRUE(asked->myParam) << c.id;
        const rt::Value folder = asked->myParam->at(2);
        EXPECT_TRUE(folder.isNull()) << c.id << ": a folder of id 0 asks with null";
        EXPECT_GE(asked->myParam->at(3).toNumber(), box()->mailIndex - 1) << c.id << ": the last page asked";
        EXPECT_LE(asked->myParam->at(3).toNumber(), box()->mailIndex) << c.id;
        EXPECT_EQ(asked->myParam->at(4).toNumber(), 10) << c.id;
        EXPECT_EQ(SingleMailInterFace::showFirstViewDate, c.firstView) << c.id;
        EXPECT_EQ(box()->dontSendReadFlag, c.noReadFlag) << c.id;
    }
}

TEST_F(LetterBox, EmptyBoxSaysSoAndAWrongFolderAsksNothing) {
    openBox(QStringLiteral("box_inbox"));
    // The demo files nothing into a position's first personal archive.
    unsigned first = 0;
    for (const rt::Value& v : WebManager::data_personalArchive()->data->items())
        if (auto* f = v.as<Folder>(); f && (first == 0 || f->Id < first)) first = f->Id;
    ASSERT_NE(first, 0u);
    addBoxRecord(QStringLiteral("box_empty"), QStringLiteral("Personalbaygani_0_%1").arg(first));
    openBox(QStringLiteral("box_empty"));
    EXPECT_EQ(box()->PersonalArchiveLoader->myParam->at(2).toNumber(), first) << "asked with the folder's id";
    EXPECT_TRUE(box()->hintMC->visible());
    EXPECT_FALSE(list().visible());
    EXPECT_FALSE(box()->hintTextTF->text().isEmpty());

    go(QStringLiteral("box_wrong"));
    ASSERT_TRUE(settleUntil([] { return pageShown() == QStringLiteral("box_wrong") && box(); }));
    settle(10);
    EXPECT_EQ(box()->mailIndex, 0u);
    EXPECT_FALSE(box()->InboxMailLoader->myParam || box()->DraftMailLoader->myParam) << "a draft referral type is no folder";
    EXPECT_TRUE(box()->myPreLoader->visible());
}

TEST_F(LetterBox, OpeningAnUnreadLetterShowsItsPageAndMarksItRead) {
    openBox(QStringLiteral("box_inbox"));
    SingleMailItem* unread = nullptr;
    for (SingleMailItem* row : rows())
        if (!unread && !row->myMail->isRed) unread = row;
    ASSERT_TRUE(unread) << "the demo inbox has unread letters";
    rt::Ref<InboxModel> letter = unread->myMail;
    ASSERT_TRUE(openRow(*unread));
    SingleMail* page = letterPage();
    EXPECT_EQ(page->openMail->myMail, letter) << "the list's letter, not fetched again";
    EXPECT_FALSE(page->service_getInboxModel);
    EXPECT_FALSE(page->myPreLoader->visible());
    EXPECT_EQ(page->openMail->mode, 1u);
    EXPECT_FALSE(MainMailLoader::useOldDatas) << "the box asks the server when it comes back";
    ASSERT_TRUE(settleUntil([&] {
        auto kept = onServer(letter->LetterCode);
        return kept && !kept->FirstViewDateTimeStandard().isEmpty();
    })) << "the read flag reached the server";

    // Back in the box: its first page asked the server, and the next box may use the cache again.
    menuComesIn();
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    ASSERT_TRUE(settleUntil([] { return pageShown() == QStringLiteral("box_inbox") && box() && box()->mailIndex > 0; }));
    EXPECT_TRUE(onServer(letter->LetterCode)) << "the letter is still there";
}

TEST_F(LetterBox, LetterOfTheSentBoxSendsNoReadFlag) {
    openBox(QStringLiteral("box_sent"));
    ASSERT_FALSE(rows().empty());
    ASSERT_TRUE(openRow(*rows()[0]));
    EXPECT_FALSE(letterPage()->openMail->readFlag->myParam) << "no read flag for a letter sent";
    EXPECT_TRUE(letterPage()->openMail->myMail->isLoadedFromSentBox);
}

// A box laid out beside its rows, rather than over the whole page, shows the letter tapped in a
// view of its own over the list, hidden until then, instead of opening the letter's page.
TEST_F(LetterBox, ABoxBesideItsRowsShowsTheTappedLetterInItsOwnView) {
    struct SideBySide {
        bool was = Constants::config_fullScreenMailList;
        SideBySide() { Constants::config_fullScreenMailList = false; }
        ~SideBySide() { Constants::config_fullScreenMailList = was; }
    } sideBySide;
    openBox(QStringLiteral("box_inbox"));
    OpenedMail* view = box()->openedMail.get();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(MainMailLoader::mailBoxMC.lock().get(), view);
    EXPECT_GT(box()->getChildIndex(view), box()->getChildIndex(&list())) << "the view lies over the rows";
    ASSERT_FALSE(rows().empty());
    const rt::Ref<InboxModel> letter = rows()[0]->myMail;
    tapAt(*rows()[0], 384);
    settle(20);
    EXPECT_EQ(pageShown(), QStringLiteral("box_inbox")) << "the letter opens on no page of its own";
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(view->myMail, letter);
}

// The way a user reaches a box: the side menu's inbox entry, then one of its folders.
struct BoxFromSideMenu : menutest::SideMenuTest {
    static MainMailLoader* box() { return boxtest::BoxScreenTest::box(); }
    /// A box page newer than `before`, its first page arrived or its hint shown.
    static bool boxShown(const rt::WeakRef<MainMailLoader>& before) {
        return settleUntil([&] { return box() && box() != before.lock().get() && (box()->mailIndex > 0 || box()->hintMC->visible()); }) &&
               boxtest::BoxScreenTest::atRest(*box());
    }
};

TEST_F(BoxFromSideMenu, TheInboxEntryAndAFolderEntryOpenTheirBoxes) {
    auto root = startInside();
    openSideMenu(*root);
    rt::WeakRef<MainMailLoader> before(box());
    roottest::tap(menutest::entry(Constants::link_kartabl));
    ASSERT_TRUE(boxShown(before)) << "the inbox entry opens the inbox";
    EXPECT_EQ(App::currentAppEvent->myID, Constants::link_kartabl);
    EXPECT_FALSE(SliderManager::isOpen());
    ASSERT_TRUE(MainMailLoader::cashedFolder);
    EXPECT_TRUE(MainMailLoader::cashedFolder->isEmployeeFolder);
    EXPECT_EQ(MainMailLoader::cashedFolder->Type, Constants::folder_Kartabl);
    EXPECT_GT(box()->myMailLoader->shownMail, 0u) << "its letters are shown";

    // A referral-type folder under the inbox: the box of letters received with that type.
    openSideMenu(*root);
    const std::vector<DynamicMenuElement*> folders = menutest::subEntries(Constants::link_kartabl);
    ASSERT_FALSE(folders.empty());
    DynamicMenuElement* folder = folders.front();
    before = box();
    roottest::tap(folder);
    ASSERT_TRUE(boxShown(before)) << "a folder entry opens its box";
    EXPECT_EQ(App::currentAppEvent->myID, folder->myLinkData->id);
    const rt::Ref<Folder> asked = WebManager::getFolderFromUnicID(folder->myLinkData->id);
    ASSERT_TRUE(asked);
    EXPECT_EQ(MainMailLoader::cashedFolder->Id, asked->Id);
    ASSERT_TRUE(box()->InboxReferLoader->myParam) << "received letters of one referral type";
    EXPECT_EQ(box()->InboxReferLoader->myParam->at(2).toNumber(), asked->Id);
}

}  // namespace
