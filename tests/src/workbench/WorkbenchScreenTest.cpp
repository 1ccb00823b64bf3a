// The workbench drawn with fixed data at both profiles and compared with its checked-in pictures,
// and its failed dashboard asked again only after 20 seconds. The server's replies are handed
// over by the test.
#include "Tolvar/Obj.h"
#include "Constants.h"
#include "WorkbenchElementTest.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "delmora/pages/mizKaar/ItemsLists.h"
#include "delmora/pages/mizKaar/MizKaar.h"
#include "delmora/pages/mizKaar/MizKaar2.h"
#include "delmora/pages/mizKaar/SokhanRooz.h"
#include "delmora/pages/mizKaar/UnreadElement.h"
#include "delmora/pages/mizKaar/UnreadList.h"
#include "delmora/displayElements/PopNumber.h"
#include "delmora/pages/news/NewsBanner.h"
#include "delmora/pages/news/NewsBannerContent.h"
#include "runtime/text/TextField.h"
#include "src/support/AppScreenTestSupport.h"
#include "src/support/SoapTestSupport.h"
#include "webService/myWebService.h"
#include "webService/types/AnnouncementModel.h"
#include "webService/types/DashboardItemModel.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetAnnouncement.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetDayTips.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webServiceManager/WebManager.h"

using workbenchtest::reply;

namespace {

// Null before the application exists and while no workbench is found, so callers can poll it with
// tickUntil and must check the answer before use.
MizKaar2* workbench() { return App::ME ? Obj::findThisClass<MizKaar2>(App::ME, true) : nullptr; }

// Values run 12, 3, 6, 9, 12, 15, 18, and ImageIndex starts at 1. Above five counters the names
// repeat, so a name does not identify a row.
rt::Ref<rt::Vector> counters(unsigned count = 4) {
    auto list = rt::make<rt::Vector>();
    const char16_t* names[] = {u"نامه‌های خوانده‌نشده", u"پیش‌نویس‌ها", u"یادآوری‌های باز", u"نامه‌های پیگیری", u"نامه‌های امروز"};
    for (unsigned i = 0; i < count; ++i) {
        auto item = rt::make<DashboardItemModel>();
        item->ImageIndex = i + 1;
        item->Name = QString::fromUtf16(names[i % 5]);
        item->Value = i == 0 ? 12 : i * 3;
        list->push(rt::Value(item));
    }
    return list;
}

rt::Ref<rt::Vector> announcements() {
    auto list = rt::make<rt::Vector>();
    const char16_t* titles[] = {u"اهدای خون داوطلبانه", u"جلسه عمومی کارکنان", u"به‌روزرسانی سامانه مکاتبات"};
    for (int i = 0; i < 3; ++i) {
        auto a = rt::make<AnnouncementModel>();
        a->Title = QString::fromUtf16(titles[i]);
        a->Brief = QString::fromUtf16(u"واحد سیار انتقال خون روز دوشنبه از ساعت ۹ تا ۱۳ در محوطه ساختمان مرکزی مستقر است.");
        a->StartDateStandard = QStringLiteral("1405/02/1%1").arg(i);
        list->push(rt::Value(a));
    }
    return list;
}

struct WorkbenchScreen : apptest::AppScreenTest {
    // The list is stored before position 0 is selected, because the selection is an index into it.
    // Both are in place before a test calls start().
    void SetUp() override {
        AppScreenTest::SetUp();
        auto positions = rt::make<GetUserEmployeePositionReq>();
        positions->data = rt::make<rt::Vector>();
        auto p = rt::make<EmployeePositionModel>();
        p->FullName = QString::fromUtf16(u"علی رضایی-مدیر مالی");
        p->EmployeePositionId = QStringLiteral("7");
        positions->data->push(rt::Value(p));
        WebManager::data_employeeList = positions;
        WebManager::setSelectedPosition(0);
    }
    // WebManager's fields are static and would carry this test's employee, picture and name into
    // the next one. The page is taken off first, while this data still exists, and the base class
    // is torn down last.
    void TearDown() override {
        leaveWorkbench();
        WebManager::data_employeeList = nullptr;
        WebManager::cashed_positiot = nullptr;
        WebManager::cash_selected_position = -1;
        WebManager::user_image.clear();
        WebManager::user_full_name.clear();
        AppScreenTest::TearDown();
    }
    /// The workbench taken off the stage, as a page change takes it: its requests, timers and
    /// scroller stop (a stage dropped with its pages tells them nothing).
    static void leaveWorkbench() {
        // Without a workbench only the tick runs, so TearDown may call this again after a test has
        // already left the page.
        if (MizKaar2* w = workbench()) Obj::remove(w);
        roottest::tick();
    }
    /// The application started and the workbench opened, with the server's replies given.
    MizKaar2* openWithFixedData() {
        start();
        go(Constants::link_mizKar);
        roottest::tickUntil([] { return workbench() != nullptr; });
        MizKaar2* w = workbench();
        if (!w) return nullptr;
        // The dashboard loader is reached through WebManager, not through the page. It is
        // cancelled only after the reply, when the counters have been delivered.
        reply(*WebManager::data_dashboardLoader(), counters());
        WebManager::data_dashboardLoader()->cansel();
        reply(*w->sokhanMC->service_get_sokhan, rt::Array::of({rt::Value(QString::fromUtf16(u"کار امروز را به فردا مسپار."))}));
        reply(*w->newsMC->service_getAnonce, announcements());
        // At 30 ticks a second this is two seconds, enough for the tip's text to reach full alpha
        // before a picture is taken.
        roottest::tick(60);
        return w;
    }
};

TEST_F(WorkbenchScreen, LooksAsCheckedInAtBothProfiles) {
    // Each pass runs the application from start to unload, so the second device does not inherit
    // the first one's stage or pages.
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        MizKaar2* w = openWithFixedData();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->myPreLoaderMC->visible());
        // These two checks come before the comparison so that a page still loading or fading is
        // reported as such, not merely as a picture that differs.
        EXPECT_EQ(w->sokhanMC->textMC->alpha(), 1);
        compareWithGolden(QStringLiteral("workbench-") + profile.name);
        // The page goes before the application is unloaded, since workbench() finds it through
        // App::ME.
        leaveWorkbench();
        App::ME->unLoad();
        resetEngine();
    }
}

TEST_F(WorkbenchScreen, AnEmptyDashboardFitsTheCardToTheEmptyListAndHidesTheBusyIndicator) {
    start();
    go(Constants::link_mizKar);
    roottest::tickUntil([] { return workbench() != nullptr; });
    MizKaar2* w = workbench();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->myPreLoaderMC->visible()) << "turning while the counters load";
    // Measured before the reply, as the later check compares shifts rather than fixed positions.
    const double tipBefore = w->sokhanMC->y();
    const double cardBefore = w->backGroundMC->height();
    // No tick follows the reply, so the list, the card and the tip must all be laid out while it
    // is being handled.
    reply(*WebManager::data_dashboardLoader(), rt::make<rt::Vector>());
    EXPECT_TRUE(w->unReadList->linksInterfaceStorage.empty());
    EXPECT_FALSE(w->myPreLoaderMC->visible());
    EXPECT_NEAR(w->backGroundMC->y() + w->backGroundMC->height(), w->unReadList->y() + w->unReadList->height(), 0.5);
    // The change in y must equal the change in height: a card 50 shorter puts the tip 50 higher,
    // which keeps the gap between them.
    EXPECT_NEAR(w->sokhanMC->y() - tipBefore, w->backGroundMC->height() - cardBefore, 0.5) << "the tip follows the card up";
    EXPECT_LE(w->backGroundMC->y() + w->backGroundMC->height(), w->sokhanMC->y());
}

TEST_F(WorkbenchScreen, MoreCountersPushTheTipAndTheAnnouncementsDown) {
    start();
    go(Constants::link_mizKar);
    roottest::tickUntil([] { return workbench() != nullptr; });
    MizKaar2* w = workbench();
    ASSERT_TRUE(w);
    const double newsBefore = w->newsMC->y();
    const double cardBefore = w->backGroundMC->height();
    reply(*WebManager::data_dashboardLoader(), counters(7));
    EXPECT_EQ(w->unReadList->linksInterfaceStorage.size(), 7u) << "every row made at once";
    EXPECT_NEAR(w->newsMC->y() - newsBefore, w->backGroundMC->height() - cardBefore, 0.5);
    EXPECT_GT(w->backGroundMC->height(), cardBefore);
    EXPECT_GT(w->scrollContainerMC->getBounds(w->scrollContainerMC.get()).bottom(), w->newsMC->y() + w->newsMC->height())
        << "the whole content, and the area under it, takes touches";
}

// The dashboard's failure is asked again after 20 seconds, not at once: against a server that
// refuses everything, the second failure comes only after that wait.
TEST_F(WorkbenchScreen, AFailedDashboardIsAskedAgainOnlyAfterTwentySeconds) {
    soaptest::RefusingServer dead;
    // The address is changed before start(), so the first dashboard request already goes to the
    // refusing server.
    myWebService::resetConnectin(dead.address());
    start();
    int failures = 0;
    auto& dashboard = *WebManager::data_dashboardLoader();
    // Listening starts before the page opens, so that its first failure is counted.
    const auto heard = dashboard.addEventListener(rt::Event::UNLOAD, [&](rt::Event&) { ++failures; });
    go(Constants::link_mizKar);
    ASSERT_TRUE(testenv::pumpUntil([&] {
        roottest::tick();
        return failures > 0;
    }, 20000)) << "the first request fails";
    const int failedAt = rt::getTimer();
    // Asked again at once, the dashboard would fail again within a few seconds, over and over.
    for (int i = 0; i < 19 * 30; ++i) {
        roottest::tick();
        // The loop's 19 * 30 ticks are 19 seconds at 30 a second. Settling once in each of them
        // gives a request sent too early the chance to fail and be counted.
        if (i % 30 == 0) soaptest::settle(5);
    }
    EXPECT_EQ(failures, 1) << "not asked again within 19 seconds";
    ASSERT_TRUE(testenv::pumpUntil([&] {
        roottest::tick();
        return failures == 2;
    }, 20000)) << "asked again after 20 seconds, and failing again";
    // The wait above only sets an upper limit. This sets the lower one, so a retry after 19.5
    // seconds fails here.
    EXPECT_GE(rt::getTimer() - failedAt, 20000);
    // The listener holds a reference to the local failures, while the loader stays reachable
    // through WebManager, so it must be removed before the test returns.
    dashboard.removeEventListener(rt::Event::UNLOAD, heard);
    dashboard.cansel();
}

// ---- the older workbench page -------------------------------------------------------------------

TEST_F(WorkbenchScreen, TheOlderPageShowsTheNameTheUnreadBadgeAndAStripOfCounters) {
    // Set before the page is made, as its layout depends on this size: half of 768 is the 384
    // expected for the container.
    Constants::setPagesSize(rt::Rectangle(0, 0, 768, 936));
    WebManager::user_full_name = QString::fromUtf16(u"علی رضایی");
    auto old = rt::ClassRegistry::create(QStringLiteral("delmora.pages.mizKaar.MizKaar")).cast<MizKaar>();
    ASSERT_TRUE(old && old->nameTF && old->unReadNum && old->unReadList && old->containerMC);
    stage->addChild(old.get());
    old->setUp(nullptr);
    EXPECT_EQ(old->containerMC->x(), 384);
    EXPECT_FALSE(old->nameTF->text().isEmpty());
    EXPECT_EQ(old->unReadList->alpha(), 0);
    auto& dashboard = *WebManager::data_dashboardLoader();
    // Put in by hand, because the list of counters does not carry this total, and before the
    // reply, so that it is there when the page reacts.
    dashboard.UnreadCount = 12;
    reply(dashboard, counters(5));
    roottest::tick(80);
    EXPECT_EQ(old->unReadNum->currentNum, 12u);
    EXPECT_EQ(old->unReadList->alpha(), 1) << "faded in";
    ASSERT_EQ(old->unReadList->itemsContainer->numChildren(), 5);
    double x = 0;
    for (int i = 0; i < 5; ++i) {
        auto* element = dynamic_cast<UnreadElement*>(old->unReadList->itemsContainer->getChildAt(i));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->x(), x) << "left to right, 2 apart";
        EXPECT_EQ(element->currentFrame(), i + 1);
        // counters(5) is built anew, but its values are fixed, so they match those sent: 12, 3, 6,
        // 9, 12.
        EXPECT_EQ(element->unReads->currentNum, counters(5)->at(i).ref<DashboardItemModel>()->Value);
        // The next element's expected left edge: after a first one 100 wide, the second must stand
        // at 102.
        x += element->width() + 2;
    }
    // A picture the art does not have shows its last one.
    auto far = rt::make<UnreadElement>(QStringLiteral("x"), 1, 40);
    EXPECT_EQ(far->currentFrame(), far->totalFrames());
    stage->removeChild(old.get());
    dashboard.cansel();
}

}  // namespace
