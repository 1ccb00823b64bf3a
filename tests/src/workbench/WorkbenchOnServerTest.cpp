// The workbench after sign-in against the stand-in office server, driven as a user drives it on
// the virtual clock: the demo position's counters, the logo, the tip of the day, the
// announcements and the news page, the position card going back; screens at both profiles.
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "delmora/displayElements/DynamicLogo.h"
#include "delmora/pages/loginPage/LoginItem.h"
#include "delmora/pages/mizKaar/ItemsLists.h"
#include "delmora/pages/mizKaar/MizKaar2.h"
#include "delmora/pages/mizKaar/SokhanRooz.h"
#include "delmora/pages/mizKaar/UnreadElement2.h"
#include "delmora/pages/news/NewPage.h"
#include "delmora/pages/news/NewsBanner.h"
#include "delmora/pages/news/NewsBannerContent.h"
#include "delmora/pages/news/NewsSlider.h"
#include "delmora/pages/news/NewsSliderElement.h"
#include "runtime/display/Bitmap.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/text/TextField.h"
#include "src/support/ServedAppTestSupport.h"
#include "webService/types/AnnouncementModel.h"
#include "webService/types/DashboardItemModel.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetAnnouncement.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetDayTips.h"

using apptest::settle;
using apptest::settleUntil;

namespace {

// The page is searched for under the application's root on each call, so it can be polled while
// pages change. It is null before the application exists and while another page is shown. The
// pointer does not own the page and must not be kept past a page change.
MizKaar2* workbench() { return App::ME ? Obj::findThisClass<MizKaar2>(App::ME, true) : nullptr; }
NewPage* newsPage() { return App::ME ? Obj::findThisClass<NewPage>(App::ME, true) : nullptr; }

struct WorkbenchOnServer : apptest::ServedAppTest {
    void TearDown() override {
        // The pages leave first, while the stage they must be removed from still exists.
        leavePages();
        ServedAppTest::TearDown();
    }
    /// The pages taken off the stage, as a page change takes them: their requests, timers and
    /// scrollers stop (a stage dropped with its pages tells them nothing).
    static void leavePages() {
        // Either page may be absent, depending on where a test ended, so both are looked up and
        // checked.
        if (MizKaar2* w = workbench()) Obj::remove(w);
        if (NewPage* n = newsPage()) Obj::remove(n);
        roottest::tick();
    }
    /// On the workbench with its counters, saying, first announcement and logo shown.
    MizKaar2* openWorkbench() {
        startOnWorkbench();
        // The hidden busy indicator is the sign that the counters are there. EXPECT is used
        // because GoogleTest's fatal assertions cannot stand in a function that returns a value; a
        // failure comes back as null, which the callers assert on.
        EXPECT_TRUE(settleUntil([] { return workbench() && !workbench()->myPreLoaderMC->visible(); })) << "the counters arrive";
        MizKaar2* w = workbench();
        if (!w) return nullptr;
        // The parts arrive by separate requests in no fixed order, so they are waited for
        // together. The check of lastNew comes before its use, as there is no announcement until
        // the list has arrived.
        EXPECT_TRUE(settleUntil([w] {
            return w->sokhanMC->textMC->alpha() == 1 && w->newsMC->lastNew && w->newsMC->lastNew->alpha() == 1 &&
                   !w->newsMC->lastNew->image->isLoading() && w->logoMC->lastBitmap;
        })) << "the saying, the first announcement with its picture and the logo show: saying " << w->sokhanMC->textMC->alpha()
            << ", announcement " << (w->newsMC->lastNew ? w->newsMC->lastNew->alpha() : -1) << ", picture loading "
            << (w->newsMC->lastNew && w->newsMC->lastNew->image->isLoading()) << ", logo " << bool(w->logoMC->lastBitmap);
        return w;
    }
    // The copy holds references to the rows, so a list taken before a reload can still be compared
    // with the one after it, object by object.
    static std::vector<rt::Ref<LinkItem>> rows(MizKaar2* w) { return w->unReadList->linksInterfaceStorage; }
    /// The finger slides the page until the object stands in the middle of the screen, and the
    /// page comes to rest.
    void scrollToMiddle(MizKaar2* w, const rt::DisplayObject* object) {
        const rt::Point from(stage->stageWidth() / 2.0, stage->stageHeight() * 0.75);
        // The distance from the object's centre to the middle of the screen is how far the finger
        // has to move up. On a stage 1000 high an object at 800 gives 300, and the finger goes
        // from 750 to 450.
        const double by = roottest::centreOf(object).y - stage->stageHeight() / 2.0;
        roottest::drag(stage.get(), from, rt::Point(from.x, from.y - by), 10);
        // NAN equals nothing, not even itself, so the first look can never count as rest; two
        // looks in a row at the same position are needed.
        double last = NAN;
        settleUntil([&] {
            const double y = w->scrollContainerMC->y();
            const bool still = y == last;
            last = y;
            return still;
        });
        settle(10);
    }
};

TEST_F(WorkbenchOnServer, TheDemoPositionsCountersAreDrawnOnceOnACardFittedToThem) {
    MizKaar2* w = openWorkbench();
    ASSERT_TRUE(w);
    // The loader is shared by the whole application, so its data is the same list the page was
    // filled from.
    auto& dashboard = *WebManager::data_dashboardLoader();
    ASSERT_TRUE(dashboard.data);
    const auto shown = rows(w);
    ASSERT_EQ(shown.size(), size_t(dashboard.data->length()));
    ASSERT_EQ(shown.size(), 4u) << "unread, drafts, open reminders, follow-ups";
    for (size_t i = 0; i < shown.size(); ++i) {
        auto* row = dynamic_cast<UnreadElement2*>(shown[i].get());
        ASSERT_TRUE(row);
        const auto item = dashboard.data->at(int(i)).ref<DashboardItemModel>();
        // The row must hold the very model object of the reply, not an equal one.
        EXPECT_EQ(row->item, item) << "in the server's order";
        EXPECT_EQ(row->currentFrame(), int(item->ImageIndex)) << "its own picture";
        EXPECT_EQ(row->nameMC->text(), UnicodeStatic::convert(item->Name, true));
        EXPECT_EQ(row->totalMC->text(), UnicodeStatic::convert(UnicodeStatic::arabicNumber(QString::number(item->Value)), true));
        // Of the four rows, those at 0, 1 and 2 have a line and the one at 3 has none.
        EXPECT_EQ(row->myLineMC->visible(), i + 1 < shown.size()) << "a line under every counter but the last";
    }
    const double cardBottom = w->backGroundMC->y() + w->backGroundMC->height();
    EXPECT_NEAR(cardBottom, w->unReadList->y() + w->unReadList->height(), 0.5) << "the card ends with the list";
    EXPECT_LT(cardBottom, w->sokhanMC->y()) << "the tip under the card";
    EXPECT_LT(w->sokhanMC->y() + w->sokhanMC->height(), w->newsMC->y()) << "the announcements under the tip";

    // Another completion of the shared request (a menu's reload) draws nothing again.
    int completions = 0;
    // The listener refers to the local counter and is therefore removed as soon as the reload is
    // done.
    const auto counted = dashboard.addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completions; });
    dashboard.load();
    ASSERT_TRUE(settleUntil([&] { return completions == 1; }));
    dashboard.removeEventListener(rt::Event::COMPLETE, counted);
    const auto after = rows(w);
    ASSERT_EQ(after.size(), shown.size());
    // Comparing references shows that no row was rebuilt; rows made anew with the same content
    // would fail.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], shown[i]) << "the same rows";
}

TEST_F(WorkbenchOnServer, ACounterTapDoesNothingAndThePositionCardGoesBackToThePositions) {
    MizKaar2* w = openWorkbench();
    ASSERT_TRUE(w);
    roottest::tap(rows(w)[0].get());
    // Twenty frames give an unwanted page change time to show itself before the checks.
    settle(20);
    EXPECT_EQ(App::currentAppEvent->myID, Constants::link_mizKar);
    EXPECT_EQ(workbench(), w);

    // The position is the part of the full name after the first dash, without spaces around it: "A
    // - B" gives "B". A name without a dash gives an empty text, since value(1) returns an empty
    // string past the end.
    EXPECT_EQ(w->loginItem->sematTF->text(),
              UnicodeStatic::convert(WebManager::getSelectedPosition2()->FullName.split(QLatin1Char('-')).value(1).trimmed(), true))
        << "the chosen position";
    roottest::tap(w->loginItem.get());
    // From here on `w` points to a page that has been left and must not be used.
    EXPECT_TRUE(settleUntil([] { return page() != nullptr && workbench() == nullptr; })) << "back on the position view";
    EXPECT_TRUE(settleUntil([] { return pageAtRest(); }));
    EXPECT_EQ(page()->currentFrame(), page()->totalFrames());
}

TEST_F(WorkbenchOnServer, TheLogoTheSayingAndTheAnnouncementsComeFromTheServer) {
    MizKaar2* w = openWorkbench();
    ASSERT_TRUE(w);
    // The company's logo, wider than tall, fitted to the whole width of its box.
    EXPECT_NEAR(w->logoMC->lastBitmap->width(), w->logoMC->W, 0.5);
    // The width already fills the box, so the height can just be bounded: its value depends on the
    // shape of the server's picture.
    EXPECT_LE(w->logoMC->lastBitmap->height(), w->logoMC->H + 0.5);

    // The workbench picks its saying at random, so the test fetches the list with a request of its
    // own and accepts whichever of them is shown.
    auto sayings = rt::make<GetDayTips>(true);
    ASSERT_TRUE(soaptest::run(*sayings, [&] { sayings->load(10); }));
    QStringList shapes;
    // The sayings are put through a paragraph made by name, so they are compared in the form the
    // field holds after setUp().
    auto probe = rt::ClassRegistry::create(QStringLiteral("TipTextParag")).cast<TextParag>();
    for (int i = 0; i < sayings->data->length(); ++i) {
        probe->setUp(sayings->data->at(i).toString());
        shapes << probe->myTextTF->text();
    }
    EXPECT_TRUE(shapes.contains(w->sokhanMC->textMC->myTextTF->text())) << "one of the server's sayings";

    NewsBanner& banner = *w->newsMC;
    const int count = banner.service_getAnonce->data->length();
    EXPECT_GE(count, 3);
    EXPECT_EQ(banner.newSlider->items.size(), size_t(count)) << "a dot per announcement";
    // This holds while less than one rotation period has passed since the list arrived; a longer
    // wait before it would find the second announcement.
    EXPECT_EQ(banner.lastNew->myNew, banner.service_getAnonce->data->at(0).ref<AnnouncementModel>());
}

TEST_F(WorkbenchOnServer, AnAnnouncementOpensOnTheNewsPageWithAndWithoutItsPicture) {
    MizKaar2* w = openWorkbench();
    ASSERT_TRUE(w);
    const auto news = w->newsMC->service_getAnonce->data;
    // The search does not stop at a hit, so it ends with the last announcement without a picture.
    // The -1 for none and a 0 for the first both fail the assertion after it, because the loop
    // below needs two different places.
    int without = -1;
    for (int i = 0; i < news->length(); ++i)
        if (news->at(i).ref<AnnouncementModel>()->ImageUrl.isEmpty()) without = i;
    ASSERT_GT(without, 0) << "the demo has one announcement without a picture, not the first";

    for (int index : {0, without}) {
        SCOPED_TRACE(index);
        // The workbench is looked up again on each turn: the turn before went to the news page and
        // back, and `w` may no longer be valid.
        MizKaar2* shown = workbench();
        ASSERT_TRUE(shown);
        NewsBanner& banner = *shown->newsMC;
        // The dots' places on the stage are read after this, as scrolling moves them.
        scrollToMiddle(shown, &banner);
        if (index) {
            // The finger slides along the dots to that one's.
            auto& dots = banner.newSlider->items;
            const rt::Point from = dots[0]->localToGlobal(rt::Point(0, 0));
            const rt::Point to = dots[size_t(index)]->localToGlobal(rt::Point(0, 0));
            roottest::drag(stage.get(), from, to, 12);
            // The cross-fade ends within these frames, well before the next rotation could change
            // the choice.
            settle(25);
        }
        const auto model = banner.service_getAnonce->data->at(index).ref<AnnouncementModel>();
        // A wrong announcement is caught before the tap, so a failure on the news page is not
        // mistaken for one of the slide.
        ASSERT_EQ(banner.lastNew->myNew->AnnouncementId, model->AnnouncementId);
        roottest::tap(banner.lastNew.get());
        ASSERT_TRUE(settleUntil([] { return newsPage() != nullptr && App::currentAppEvent->myID == QStringLiteral("news_page_id"); }));
        NewPage* p = newsPage();
        EXPECT_EQ(p->title->text(), UnicodeStatic::convert(model->Title, true));
        EXPECT_EQ(p->image->visible(), index == 0);
        if (index == 0) {
            EXPECT_TRUE(settleUntil([p] { return p->image->newBitmap && !p->image->isLoading(); })) << "its picture shows";
            settle(25);
            screenshot(QStringLiteral("/tmp/delmora-news-page-iphone.png"));
        } else {
            // The left margin is taken from the paragraph itself and counted twice, so the check
            // holds for whichever page size is in use: 768 wide with a margin of 24 gives 720.
            EXPECT_EQ(p->parag->width(), Constants::pagesSize().width - 2 * p->parag->x()) << "the whole width";
            settle(10);
            screenshot(QStringLiteral("/tmp/delmora-news-page-nopicture-iphone.png"));
        }
        // The back key returns to the workbench.
        roottest::key(rt::Keyboard::BACK);
        // Both conditions are needed, as one page arriving does not prove that the other has gone.
        ASSERT_TRUE(settleUntil([] { return workbench() != nullptr && newsPage() == nullptr; }));
        // The next turn uses the counters' page and lastNew at once, so it must not begin before
        // the announcement is there.
        ASSERT_TRUE(settleUntil([] { return !workbench()->myPreLoaderMC->visible() && workbench()->newsMC->lastNew; }));
        settle(25);
    }
}

TEST_F(WorkbenchOnServer, ScreensAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        // The profile is chosen before the application starts, so the pages are laid out for that
        // screen from the beginning.
        useProfile(profile);
        MizKaar2* w = openWorkbench();
        ASSERT_TRUE(w);
        settle(25);
        screenshot(QStringLiteral("/tmp/delmora-workbench-%1.png").arg(profile.name));
        scrollToMiddle(w, w->newsMC.get());
        screenshot(QStringLiteral("/tmp/delmora-workbench-scrolled-%1.png").arg(profile.name));
        roottest::tap(w->newsMC->lastNew.get());
        // The picture has to be loaded before the screenshot; newsPage() is null during the change
        // and is checked first.
        ASSERT_TRUE(settleUntil([] { return newsPage() && newsPage()->image->newBitmap && !newsPage()->image->isLoading(); }));
        settle(25);
        screenshot(QStringLiteral("/tmp/delmora-news-page-%1.png").arg(profile.name));
        // The order matters: the pages leave while their stage exists, then the application is
        // unloaded, then the engine is reset. The sign-in is forgotten last, so the next profile
        // starts as a new user would. The base fixture's TearDown() follows for the last profile
        // as usual.
        leavePages();
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

}  // namespace
