// The application's main class on the shipped art and page table: its start-up order, the sizes
// it derives from the stage, the side menu it keeps locked at home, and the home screen and a page
// with a title and a menu on both device profiles compared with checked-in pictures
// (DELMORA_UPDATE_GOLDEN=1 writes them anew after a deliberate change).
#include <gtest/gtest.h>


#include "Constants.h"
#include "DelmoraMain.h"
#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "Tolvar/Unicode.h"
#include "appManager/pageManager/History.h"
#include "contents/LinkData.h"
#include "dataManager/SavedDatas2.h"
#include "delmora/menu/DelmoraBackMenuManager.h"
#include "popForm/PopMenuContent.h"
#include "webServiceManager/WebManager.h"
#include "Tolvar/stageManager/StageManager.h"
#include "appManager/animatedPages/PageContainer.h"
#include "appManager/animatedPages/PageManager.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "contents/displayElements/ContentNameDispatcher.h"
#include "runtime/display/StageWindow.h"
#include "runtime/system/ClassRegistry.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "support/RootTestPages.h"
#include "runtime/core/Error.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/TestEnv.h"

namespace {

// A letter page of the test pages' kind: a card with the letter's text, its title in the top bar
// and a search button as its menu.
const QString kLetterPage = QString::fromUtf16(
    u"<page id=\"letter\"><type>tests.TextPage</type><title>جلسهٔ هماهنگی</title><menutype>tests.Menu</menutype>"
    u"<content>نامهٔ شمارهٔ ۱۲۴۵ دربارهٔ برگزاری جلسهٔ هماهنگی واحدهای استانی در روز دوشنبه ساعت ده صبح "
    u"در سالن اجتماعات ساختمان مرکزی است. از همهٔ مدیران درخواست می‌شود گزارش عملکرد سه ماه گذشته را "
    u"همراه خود بیاورند.</content></page>");

// A second page of the same kind, one step deeper.
const QString kNotePage = QString::fromUtf16(
    u"<page id=\"note\"><type>tests.TextPage</type><title>یادداشت</title>"
    u"<content>پیگیری نتیجهٔ جلسه با واحد مالی.</content></page>");

const unsigned kEscape = rt::StageWindow::keyCodeFor(Qt::Key_Escape);

QString poptestBack() { return QString::fromUtf8("بازگشت"); }

struct DelmoraMainTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        writeShippedData(kLetterPage + kNotePage);
    }
    void compareWithGolden(const char* name) { AppScreenTest::compareWithGolden(QLatin1String(name)); }
    /// From the home screen, a tap on a link to the letter page, and the page settled.
    rt::Ref<DelmoraMain> openLetter() {
        roottest::loadPageArt();
        auto root = start();
        auto link = rt::ClassRegistry::create(QStringLiteral("ContentNameDispatcher_1")).cast<ContentNameDispatcher>();
        link->setName(QStringLiteral("letter"));
        link->setX(264);
        link->setY(600);
        root->addChild(link.get());
        roottest::tap(link.get());
        root->removeChild(link.get());
        roottest::tick(40);
        return root;
    }
};

}  // namespace

TEST_F(DelmoraMainTest, StartsOnTheHomeStateWithThePageAreaUnderTheTopBar) {
    auto root = start();
    ASSERT_TRUE(root);
    EXPECT_TRUE(App::isInHome());
    ASSERT_TRUE(root->topMenuAreaMC);
    ASSERT_TRUE(root->pageContanierMC);
    EXPECT_EQ(root->pageContanierMC->y(), root->topMenuAreaMC->height());
    EXPECT_EQ(root->pageContanierMC->localToGlobal(rt::Point(0, 0)).y,
              root->topMenuAreaMC->localToGlobal(rt::Point(0, root->topMenuAreaMC->height())).y)
        << "on the screen the page area starts where the top bar ends";
    EXPECT_EQ(Constants::pagesSize().height, Constants::stageSize.height - root->topMenuAreaMC->height());
    EXPECT_EQ(Constants::stageSize.width, StageManager::stageRect().width);
    EXPECT_FALSE(SliderManager::isOpen()) << "the side menu is closed at home";
}

TEST_F(DelmoraMainTest, TheHomeScreenOnAPhone) {
    auto root = start();
    EXPECT_FALSE(root->sliderButtonMC->visible()) << "the side menu is out of reach at home: no menu button";
    compareWithGolden("home-iphone");
}

TEST_F(DelmoraMainTest, TheHomeScreenOnATablet) {
    useProfile(rt::DeviceProfile::ipad());
    start();
    compareWithGolden("home-ipad");
}

TEST_F(DelmoraMainTest, ALinkOnTheHomeScreenOpensAPageWithItsTitleAndMenu) {
    auto root = openLetter();
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("letter"));
    auto* page = root->pageContanierMC->pageContainer->currentPage.get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->className(), QStringLiteral("tests::TextPage"));
    EXPECT_FALSE(root->titleManager->myTitle->text().isEmpty());
    ASSERT_TRUE(App::currentMenu());
    EXPECT_EQ(App::currentMenu()->className(), QStringLiteral("tests::Menu"));
    EXPECT_TRUE(root->sliderButtonMC->visible());
    EXPECT_EQ(root->sliderButtonMC->alpha(), 1) << "the menu button has faded in";
    compareWithGolden("letter-iphone");
}

TEST_F(DelmoraMainTest, ThePageWithItsTitleAndMenuOnATablet) {
    useProfile(rt::DeviceProfile::ipad());
    openLetter();
    compareWithGolden("letter-ipad");
}

TEST_F(DelmoraMainTest, EscapeStepsBackHomeAndClosesTheSideMenuOnTheWay) {
    auto root = openLetter();
    roottest::tap(root->sliderButtonMC.get());
    EXPECT_TRUE(SliderManager::isOpen()) << "the menu button opens the side menu away from home";
    EXPECT_FALSE(roottest::key(kEscape)) << "the application takes the back key with an earlier page";
    EXPECT_FALSE(SliderManager::isOpen());
    EXPECT_TRUE(App::isInHome());
    EXPECT_FALSE(root->sliderButtonMC->visible());
    roottest::tick(40);
    EXPECT_FALSE(root->pageContanierMC->pageContainer->currentPage);
    EXPECT_TRUE(root->titleManager->myTitle->text().isEmpty());
    EXPECT_TRUE(roottest::key(kEscape)) << "at home the key is left to the platform";
}

TEST_F(DelmoraMainTest, TheSideMenuIsDraggedOpenFromTheRightEdgeOnAPageButNotAtHome) {
    openLetter();
    const rt::Point edge(760, 600), pulled(360, 600);
    roottest::drag(stage.get(), edge, pulled);
    EXPECT_TRUE(SliderManager::isOpen()) << "pulled out more than half its width";
    EXPECT_FALSE(roottest::key(kEscape));
    roottest::tick(40);
    roottest::drag(stage.get(), edge, pulled);
    EXPECT_FALSE(SliderManager::isOpen()) << "locked at home";
}

TEST_F(DelmoraMainTest, ABrokenPageTableStopsStartUpWithAMessage) {
    writeData(QStringLiteral("<pages>"));
    try {
        stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        FAIL() << "start-up must stop";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Data/data.xml")));
    }
}

TEST_F(DelmoraMainTest, ADescriptorWithoutArbitraryLoadsStopsStartUp) {
    auto* application = rt::NativeApplication::nativeApplication();
    const QString descriptor = application->applicationDescriptorText();
    application->setApplicationDescriptorText(QStringLiteral("<application><id>x</id></application>"));
    EXPECT_THROW(stage->createMainTimeline(QStringLiteral("DelmoraMain")), rt::Error);
    application->setApplicationDescriptorText(descriptor);
}

// On a desktop system a descriptor for Android without hardware acceleration stops start-up with
// the message that says what to add, as the other descriptor checks do.
TEST_F(DelmoraMainTest, OnADesktopAnAndroidDescriptorWithoutHardwareAccelerationStopsStartUp) {
    rt::DeviceProfile desktop = rt::DeviceProfile::iphone();
    desktop.os = QStringLiteral("Windows 10");
    useProfile(desktop);
    auto* application = rt::NativeApplication::nativeApplication();
    const QString descriptor = application->applicationDescriptorText();
    application->setApplicationDescriptorText(QStringLiteral(
        "<application><id>x</id><iPhone><InfoAdditions><![CDATA[<key>NSAllowsArbitraryLoads</key><true/>]]></InfoAdditions>"
        "<requestedDisplayResolution>high</requestedDisplayResolution></iPhone><android><manifestAdditions/></android></application>"));
    try {
        stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        ADD_FAILURE() << "start-up must stop";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("android:hardwareAccelerated"))) << e.message().toStdString();
    } catch (...) {
        ADD_FAILURE() << "the check must stop start-up the way the program hears it";
    }
    application->setApplicationDescriptorText(descriptor);
}

TEST_F(DelmoraMainTest, StartUpSetsTheShaperExceptionsOpensTheStoreAndKeepsTheReferralLink) {
    auto root = start();
    EXPECT_EQ(Unicode::estesna, QString::fromUtf16(u"-[]\u00BB\u00AB\"")) << "hyphen, brackets, guillemets, double quote";
    SavedDatas2::save(QStringLiteral("start-up probe"), rt::Value(QStringLiteral("kept")));
    EXPECT_EQ(SavedDatas2::load(QStringLiteral("start-up probe")).toString(), QStringLiteral("kept")) << "the store is open";
    ASSERT_TRUE(root->link_fullScreenErjaPage);
    EXPECT_EQ(root->link_fullScreenErjaPage->id, QStringLiteral("erja_full_page")) << "the home page's fourth fixed link";
}

TEST_F(DelmoraMainTest, WithoutTheFullScreenReferralPageNoLinkIsKept) {
    Constants::use_fullScreen_erjaPage = false;
    auto root = start();
    Constants::use_fullScreen_erjaPage = true;
    EXPECT_FALSE(root->link_fullScreenErjaPage);
}

TEST_F(DelmoraMainTest, ExitAndEveryLogoutBringBackTheHomeStateAndItsLockedMenu) {
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"the exit entry", [this] { go(QStringLiteral("exit")); }},
        {"a logout of the login manager", [] { WebManager::logOut(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        useProfile(rt::DeviceProfile::iphone());
        auto root = openLetter();
        SavedDatas2::save(WebManager::s_logedIn, rt::Value(QStringLiteral("1")));
        ASSERT_FALSE(App::isInHome());
        c.leave();
        EXPECT_FALSE(WebManager::isLogedIn());
        EXPECT_TRUE(App::isInHome());
        EXPECT_EQ(History::length(), 1u) << "the history is cut to its root";
        roottest::tick(40);
        EXPECT_FALSE(root->pageContanierMC->pageContainer->currentPage) << "no page of id exit is made";
        roottest::drag(stage.get(), rt::Point(760, 600), rt::Point(360, 600));
        EXPECT_FALSE(SliderManager::isOpen()) << "locked at home";
        App::ME->unLoad();
        resetEngine();
    }
}

TEST_F(DelmoraMainTest, APressBesideTheOpenSideMenuClosesItButNotOnTheMenuOrTheTopBar) {
    struct Case {
        const char* where;
        rt::Point at;
        bool closes;
    };
    for (const Case& c : {Case{"on the page, left of the menu", rt::Point(80, 600), true},
                          Case{"on the menu", rt::Point(600, 600), false},
                          Case{"on the top bar", rt::Point(300, 40), false}}) {
        SCOPED_TRACE(c.where);
        useProfile(rt::DeviceProfile::iphone());
        auto root = openLetter();
        roottest::tap(root->sliderButtonMC.get());
        roottest::tick(20);
        ASSERT_TRUE(SliderManager::isOpen());
        stage->sendMouseDown(c.at.x, c.at.y);
        stage->sendMouseUp(c.at.x, c.at.y);
        roottest::tick(20);
        EXPECT_EQ(SliderManager::isOpen(), !c.closes);
        App::ME->unLoad();
        resetEngine();
    }
}

TEST_F(DelmoraMainTest, TheBackKeyWithAPopUpOpenClosesItAndStaysOnThePage) {
    openLetter();
    go(QStringLiteral("note"));
    roottest::tick(40);
    PopMenu2::popUp(QStringLiteral("پیام"), nullptr, rt::make<PopMenuContent>(QStringLiteral("متن"), nullptr,
                                                                           std::vector<rt::Value>{rt::Value(poptestBack())}));
    roottest::tick(12);
    ASSERT_TRUE(PopMenu2::isOpen());
    EXPECT_FALSE(roottest::key(kEscape));
    roottest::tick(12);
    EXPECT_FALSE(PopMenu2::isOpen());
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("note")) << "the key went to the window only";
    EXPECT_FALSE(roottest::key(kEscape));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("letter"));
}

TEST_F(DelmoraMainTest, TheBackArrowShowsOnlyFromTheSecondPageDeep) {
    auto root = openLetter();
    auto* arrow = Obj::findThisClass<DelmoraBackMenuManager>(root.get(), true);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->minHistoryRequired, 2u);
    EXPECT_EQ(arrow->currentFrame(), 1) << "one page from home: the side menu leads back";
    go(QStringLiteral("note"));
    roottest::tick(40);
    EXPECT_EQ(arrow->currentFrame(), arrow->totalFrames()) << History::length() << " entries";
    EXPECT_FALSE(roottest::key(kEscape));
    roottest::tick(40);
    EXPECT_EQ(arrow->currentFrame(), 1);
}
