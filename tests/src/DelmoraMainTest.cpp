// The application's main class on the shipped art and page table: its start-up order, the sizes
// it derives from the stage, the side menu it keeps locked at home, and the home screen and a page
// with a title and a menu on both device profiles compared with checked-in pictures
// (DELMORA_UPDATE_GOLDEN=1 writes them anew after a deliberate change).
#include <gtest/gtest.h>


#include "Constants.h"
#include "DelmoraMain.h"
#include "PopMenu2.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "Tolvar/DevicePrefrence.h"
#include "clock/Clock.h"
#include "delmora/displayElements/ShowOnMouseOver.h"
#include "delmora/displayElements/VersionMC.h"
#include "Tolvar/Obj.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/animatedPages/MainAnim.h"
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
#include "runtime/text/TextField.h"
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

// The tests' back key, as the code that roottest::key sends.
const unsigned kEscape = rt::StageWindow::keyCodeFor(Qt::Key_Escape);

// The label of the pop-up's one button, the Persian word for "back".
QString poptestBack() { return QString::fromUtf8("بازگشت"); }

// Gives each test a page table holding the letter and note pages on top of the base fixture's
// stage. A test picks its device profile before it starts the root, and one that needs a different
// table writes it over this one.
struct DelmoraMainTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        writeShippedData(kLetterPage + kNotePage);
    }
    void compareWithGolden(const char* name) { AppScreenTest::compareWithGolden(QLatin1String(name)); }
    /// A pill link to the page of that id, put on the root over the page.
    static rt::Ref<ContentNameDispatcher> pillLink(DelmoraMain& root, const QString& page) {
        auto link = rt::ClassRegistry::create(QStringLiteral("ContentNameDispatcher_1")).cast<ContentNameDispatcher>();
        // The link's name is the id of the page that a tap on it opens, so "letter" here leads to
        // the page with that id.
        link->setName(page);
        link->setX(264);
        link->setY(600);
        root.addChild(link.get());
        return link;
    }
    /// From the home screen, a tap on a link to the letter page, and the page settled.
    rt::Ref<DelmoraMain> openLetter() {
        roottest::loadPageArt();
        auto root = start();
        auto link = pillLink(*root, QStringLiteral("letter"));
        roottest::tap(link.get());
        // The link was only the way in; left on the root it would lie over the page and show in
        // the compared pictures.
        root->removeChild(link.get());
        // Forty ticks let the page and its title and menu finish coming in, so that tests read
        // settled values.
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
    // This compares positions within the parents; the next check compares them on the stage, where
    // a shift or scale of either parent would show up as a gap or an overlap.
    EXPECT_EQ(root->pageContanierMC->y(), root->topMenuAreaMC->height());
    EXPECT_EQ(root->pageContanierMC->localToGlobal(rt::Point(0, 0)).y,
              root->topMenuAreaMC->localToGlobal(rt::Point(0, root->topMenuAreaMC->height())).y)
        << "on the screen the page area starts where the top bar ends";
    // Height taken by the top bar is taken from the pages: a stage 1100 high under a bar of 100
    // would leave them 1000.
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
    // The profile is chosen before start-up, because the root derives its sizes from the stage as
    // it starts.
    useProfile(rt::DeviceProfile::ipad());
    start();
    compareWithGolden("home-ipad");
}

TEST_F(DelmoraMainTest, ALinkOnTheHomeScreenOpensAPageWithItsTitleAndMenu) {
    auto root = openLetter();
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("letter"));
    auto* page = root->pageContanierMC->pageContainer->currentPage.get();
    ASSERT_TRUE(page);
    // The page table writes the type as tests.TextPage, while the created object reports its class
    // with colons.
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
    // The returned root is not needed: the picture alone is the check here, and the phone test
    // covers the state behind it.
    openLetter();
    compareWithGolden("letter-ipad");
}

TEST_F(DelmoraMainTest, EscapeStepsBackHomeAndClosesTheSideMenuOnTheWay) {
    auto root = openLetter();
    roottest::tap(root->sliderButtonMC.get());
    EXPECT_TRUE(SliderManager::isOpen()) << "the menu button opens the side menu away from home";
    // roottest::key answers false when the application took the key and true when it is left to
    // the platform. This one press both closes the side menu and leaves the page.
    EXPECT_FALSE(roottest::key(kEscape)) << "the application takes the back key with an earlier page";
    EXPECT_FALSE(SliderManager::isOpen());
    EXPECT_TRUE(App::isInHome());
    EXPECT_FALSE(root->sliderButtonMC->visible());
    // The home state and the closed menu hold at once, but the page and its title are checked only
    // after their way out has had time to play.
    roottest::tick(40);
    EXPECT_FALSE(root->pageContanierMC->pageContainer->currentPage);
    EXPECT_TRUE(root->titleManager->myTitle->text().isEmpty());
    EXPECT_TRUE(roottest::key(kEscape)) << "at home the key is left to the platform";
}

TEST_F(DelmoraMainTest, TheSideMenuIsDraggedOpenFromTheRightEdgeOnAPageButNotAtHome) {
    openLetter();
    // The finger travels 400 to the left from close to the right edge. The same drag is used on
    // the page and at home, so only the state can make the difference.
    const rt::Point edge(760, 600), pulled(360, 600);
    roottest::drag(stage.get(), edge, pulled);
    EXPECT_TRUE(SliderManager::isOpen()) << "pulled out more than half its width";
    EXPECT_FALSE(roottest::key(kEscape));
    // Lets the return home settle before the second drag, which must find the menu locked and not
    // merely still moving.
    roottest::tick(40);
    roottest::drag(stage.get(), edge, pulled);
    EXPECT_FALSE(SliderManager::isOpen()) << "locked at home";
}

// The main art carries the parts the class binds and the names the stage fitting keeps to the
// screen's edges: on the phone, taller than the design, the top parts stand on the screen's top
// edge and the version on its bottom edge, from the left.
TEST_F(DelmoraMainTest, TheMainArtsNamedPartsAreBoundAndKeepToTheirEdges) {
    auto root = start();
    EXPECT_TRUE(root->delmora_logo_css);
    EXPECT_TRUE(root->page_manager_css);
    EXPECT_TRUE(root->popMenu_interface1_mc) << "the small window";
    EXPECT_TRUE(root->popMenu_interface2_mc) << "the large window";
    // The numbers cross over: the part named interface1 is the PopMenu2 window and interface2 is
    // the PopMenu1 window.
    EXPECT_EQ(root->popMenu_interface1_mc.get(), PopMenu2::ME2.lock().get());
    EXPECT_EQ(root->popMenu_interface2_mc.get(), PopMenu1::ME1.lock().get());
    // Two names for one object: the part as the art names it and the member the rest of the code
    // uses.
    EXPECT_EQ(root->slider_menu_mc, root->sliderMenuMC);
    ASSERT_TRUE(root->top_menu_css);
    EXPECT_EQ(root->topMenuAreaMC->parent(), root->top_menu_css.get()) << "the top bar lies in its place";
    EXPECT_EQ(root->delmora_logo_css->currentFrame(), root->mainAnim->currentFrame()) << "the logo stands on the header's frame";

    const rt::Rectangle screen = StageManager::stageVisibleArea();
    // Guards the table below: on a screen no taller than the design, screen.y would be near 0 and
    // parts that had not been moved to the edges could pass.
    ASSERT_LT(screen.y, -100) << "the phone shows more than the design's height";
    // Top parts are expected at screen.y itself, and the version as far below 980 as the screen
    // reaches above 0. With screen.y at -120 that is -120 for the top parts and 980 + 120 = 1100
    // for the version.
    struct Case {
        const char* name;
        double y;  // where its origin stands on the stage
    } cases[] = {
        {"delmora_logo_css", screen.y},     {"just_top_css", screen.y},      {"topMenuArea_mc", screen.y},
        {"top_menu_content_css", screen.y}, {"left_top_css", screen.y},      {"page_manager_css", screen.y},
        {"app_version_css", 980 - screen.y}, {"app_version2_css", 980 - screen.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = Obj::getAllChilds(QLatin1String(c.name), root.get());
        ASSERT_TRUE(all.front()) << "the art holds it";
        // The origin is carried to stage coordinates, since the parts may lie in different
        // parents; the tolerance takes up rounding in the scaling.
        EXPECT_NEAR(all.front()->localToGlobal(rt::Point(0, 0)).y, c.y, 0.01);
    }
    for (const char* label : {"app_version_css", "app_version2_css"}) {
        // The origin alone does not show that the text fits, so the bounds are held against the
        // left and bottom edges of the screen as well.
        const rt::Rectangle r = root->getChildByName(QLatin1String(label))->getBounds(stage.get());
        EXPECT_GE(r.x, screen.x) << label;
        EXPECT_LE(r.bottom(), screen.bottom()) << label << " on the screen";
    }
}

// The version and the clock belong to the home screen: the version at the bottom left (its
// number from the application descriptor, its caption beside it), the clock in the header's
// corner; both are gone on the inner pages.
TEST_F(DelmoraMainTest, TheVersionAndTheClockShowOnTheHomeScreenOnly) {
    // Each round starts a new root on its profile and ends by unloading it and resetting the
    // engine, so that nothing from the phone reaches the tablet round.
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        auto root = openLetter();
        // The cast gives null both for a missing child and for one of another class, so the
        // assertion below covers both the art and its class binding.
        auto* number = dynamic_cast<VersionMC*>(root->getChildByName(QStringLiteral("app_version_css")));
        auto* caption = dynamic_cast<TitleText*>(root->getChildByName(QStringLiteral("app_version2_css")));
        ASSERT_TRUE(number && caption);
        auto* clock = Obj::findThisClass<Clock>(root->mainAnim.get(), true);
        ASSERT_TRUE(clock);
        auto* mark = root->delmora_logo_css->getChildByName(QStringLiteral("delmora_logo"));
        ASSERT_TRUE(mark);
        // The inner page is checked first because openLetter ends there; the Escape further down
        // then brings the home screen for the second half.
        EXPECT_FALSE(number->visible() || caption->visible()) << "not on an inner page";
        EXPECT_EQ(root->delmora_logo_css->currentFrame(), root->mainAnim->currentFrame());
        EXPECT_EQ(mark->alpha(), 0) << "the logo went with the header into the top bar";
        EXPECT_EQ(clock->alpha(), 0) << "and the clock with it";

        roottest::key(kEscape);
        roottest::tick(40);
        ASSERT_TRUE(App::isInHome());
        EXPECT_TRUE(number->visible() && caption->visible());
        // The expected text goes through the same digit conversion, so the test follows the
        // descriptor's version without a fixed number.
        EXPECT_EQ(number->versinTF->text(), UnicodeStatic::arabicNumber(DevicePrefrence::appVersion()));
        EXPECT_FALSE(caption->text().isEmpty());
        EXPECT_EQ(root->delmora_logo_css->currentFrame(), root->mainAnim->currentFrame());
        EXPECT_EQ(mark->alpha(), 1);
        EXPECT_EQ(clock->alpha(), 1);
        // The minute hand turns 360 / 60 = 6 degrees a minute, so ten minutes past stands at 60.
        EXPECT_EQ(clock->minMC->rotation(), 60) << "ten past ten in the tests";
        const rt::Rectangle screen = StageManager::stageVisibleArea();
        const rt::Rectangle face = clock->getBounds(stage.get());
        EXPECT_GE(face.y, screen.y);
        // The face must end within 340 - 64 = 276 of the screen's top edge, measured from that
        // edge because the phone's lies above 0.
        EXPECT_LE(face.bottom(), screen.y + 340 - 64) << "inside the header, clear of the form";
        // Beside, never over, the home screen's own marks at the bottom.
        const rt::Rectangle version = number->getBounds(stage.get()).unionWith(caption->getBounds(stage.get()));
        for (const char* mark : {"my_bottom_dynamic", "just_buttom_css"}) {
            // A mark that the art does not hold is passed over; only those found are compared with
            // the version's joined bounds.
            if (const auto found = Obj::getAllChilds(QLatin1String(mark), root.get()).front()) {
                EXPECT_FALSE(version.intersects(found->getBounds(stage.get()))) << mark;
            }
        }
        screenshot(QStringLiteral("/tmp/delmora-home-version-") + profile.name + QStringLiteral(".png"));
        App::ME->unLoad();
        resetEngine();
    }
}

// The buttons of the top bar and the pill links light up under a finger held on them, and go
// dark again when it lifts.
TEST_F(DelmoraMainTest, ButtonsLightUpUnderAHeldFingerAndGoDarkWhenItLifts) {
    auto root = openLetter();
    auto link = pillLink(*root, QStringLiteral("note"));
    // The casts give both entries one common type, which the braced list needs.
    for (rt::DisplayObjectContainer* button : {static_cast<rt::DisplayObjectContainer*>(root->sliderButtonMC.get()),
                                              static_cast<rt::DisplayObjectContainer*>(link.get())}) {
        auto* light = Obj::findThisClass<ShowOnMouseOver>(button, true);
        ASSERT_TRUE(light) << button->name().toStdString();
        // The light starts dark, so the brightness read later comes from the press.
        EXPECT_EQ(light->alpha(), 0);
        const rt::Point at = roottest::centreOf(button);
        stage->sendMouseDown(at.x, at.y);
        roottest::tick(30);
        EXPECT_GT(light->alpha(), 0.9) << "lit under the finger";
        // The finger slides 300 down while still pressed, and the light is read before the
        // release: leaving the button is enough to darken it.
        stage->sendMouseMove(at.x, at.y + 300);
        roottest::tick(30);
        EXPECT_LT(light->alpha(), 0.1) << "dark once the finger moved off";
        // Released away from the button, the press does not count as a tap; otherwise the link
        // would open the note page and the side menu button its menu.
        stage->sendMouseUp(at.x, at.y + 300);
        roottest::tick(2);
    }
    root->removeChild(link.get());
}

TEST_F(DelmoraMainTest, ABrokenPageTableStopsStartUpWithAMessage) {
    // An element left open is not well-formed XML, so the table cannot be read at all.
    writeData(QStringLiteral("<pages>"));
    try {
        // The timeline is created directly here, so that the error thrown during start-up reaches
        // the catch below, whose message must name the broken file.
        stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        FAIL() << "start-up must stop";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Data/data.xml")));
    }
}

TEST_F(DelmoraMainTest, ADescriptorWithoutArbitraryLoadsStopsStartUp) {
    auto* application = rt::NativeApplication::nativeApplication();
    // The descriptor belongs to the one application object that all tests share, so it is kept
    // here and put back at the end.
    const QString descriptor = application->applicationDescriptorText();
    application->setApplicationDescriptorText(QStringLiteral("<application><id>x</id></application>"));
    // EXPECT_THROW goes on after a failure, so the descriptor is restored below either way.
    EXPECT_THROW(stage->createMainTimeline(QStringLiteral("DelmoraMain")), rt::Error);
    application->setApplicationDescriptorText(descriptor);
}

// On a desktop system a descriptor for Android without hardware acceleration stops start-up with
// the message that says what to add, as the other descriptor checks do.
TEST_F(DelmoraMainTest, OnADesktopAnAndroidDescriptorWithoutHardwareAccelerationStopsStartUp) {
    // Only the system's name is changed; the screen stays that of the phone.
    rt::DeviceProfile desktop = rt::DeviceProfile::iphone();
    desktop.os = QStringLiteral("Windows 10");
    useProfile(desktop);
    auto* application = rt::NativeApplication::nativeApplication();
    const QString descriptor = application->applicationDescriptorText();
    // The descriptor meets the demands on arbitrary loads and high resolution, so the empty
    // manifest additions are what is left to object to.
    application->setApplicationDescriptorText(QStringLiteral(
        "<application><id>x</id><iPhone><InfoAdditions><![CDATA[<key>NSAllowsArbitraryLoads</key><true/>]]></InfoAdditions>"
        "<requestedDisplayResolution>high</requestedDisplayResolution></iPhone><android><manifestAdditions/></android></application>"));
    try {
        stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        // ADD_FAILURE rather than FAIL, which would return at once and skip putting the descriptor
        // back.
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
    // Compared as one string, so the order of the six characters counts as well as the set.
    EXPECT_EQ(Unicode::estesna, QString::fromUtf16(u"-[]\u00BB\u00AB\"")) << "hyphen, brackets, guillemets, double quote";
    // A value saved and read back shows that start-up opened the store; the test itself does not
    // open it.
    SavedDatas2::save(QStringLiteral("start-up probe"), rt::Value(QStringLiteral("kept")));
    EXPECT_EQ(SavedDatas2::load(QStringLiteral("start-up probe")).toString(), QStringLiteral("kept")) << "the store is open";
    ASSERT_TRUE(root->link_fullScreenErjaPage);
    EXPECT_EQ(root->link_fullScreenErjaPage->id, QStringLiteral("erja_full_page")) << "the home page's fourth fixed link";
}

TEST_F(DelmoraMainTest, WithoutTheFullScreenReferralPageNoLinkIsKept) {
    // The switch is read during start-up, so it is turned off before start() and back on straight
    // after, ahead of the check, to leave later tests their link.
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
    // Both ways out must end in the same state, so they share one set of checks. The first goes
    // through page navigation with the id "exit", the second calls the login manager without any
    // navigation.
    const std::vector<Case> cases = {
        {"the exit entry", [this] { go(QStringLiteral("exit")); }},
        {"a logout of the login manager", [] { WebManager::logOut(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        useProfile(rt::DeviceProfile::iphone());
        auto root = openLetter();
        // A saved login is put in place first; without it, the check that nobody is logged in
        // would pass even if leaving did nothing.
        SavedDatas2::save(WebManager::s_logedIn, rt::Value(QStringLiteral("1")));
        ASSERT_FALSE(App::isInHome());
        c.leave();
        EXPECT_FALSE(WebManager::isLogedIn());
        EXPECT_TRUE(App::isInHome());
        EXPECT_EQ(History::length(), 1u) << "the history is cut to its root";
        // A page for the id "exit" would have appeared by now, so its absence is checked after the
        // wait and not before it.
        roottest::tick(40);
        EXPECT_FALSE(root->pageContanierMC->pageContainer->currentPage) << "no page of id exit is made";
        // The drag that opens the menu on an inner page is tried again to show that the lock is
        // back.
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
    // Every case needs an open menu, and the first one closes it, so each round starts its own
    // root and opens the menu anew.
    for (const Case& c : {Case{"on the page, left of the menu", rt::Point(80, 600), true},
                          Case{"on the menu", rt::Point(600, 600), false},
                          Case{"on the top bar", rt::Point(300, 40), false}}) {
        SCOPED_TRACE(c.where);
        useProfile(rt::DeviceProfile::iphone());
        auto root = openLetter();
        roottest::tap(root->sliderButtonMC.get());
        roottest::tick(20);
        ASSERT_TRUE(SliderManager::isOpen());
        // Press and release fall on the same point, so this is a tap and not a drag of the menu.
        stage->sendMouseDown(c.at.x, c.at.y);
        stage->sendMouseUp(c.at.x, c.at.y);
        roottest::tick(20);
        // The menu must stay open exactly where the case says that a press does not close it.
        EXPECT_EQ(SliderManager::isOpen(), !c.closes);
        App::ME->unLoad();
        resetEngine();
    }
}

TEST_F(DelmoraMainTest, TheBackKeyWithAPopUpOpenClosesItAndStaysOnThePage) {
    openLetter();
    // The note lies on top of the letter, so a key that wrongly reached the pages would show as a
    // change of page behind the window.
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
    // With the window gone, the same key steps back one page, to the letter and not all the way
    // home. Both presses answer false because the application took them.
    EXPECT_FALSE(roottest::key(kEscape));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("letter"));
}

TEST_F(DelmoraMainTest, TheBackArrowShowsOnlyFromTheSecondPageDeep) {
    auto root = openLetter();
    auto* arrow = Obj::findThisClass<DelmoraBackMenuManager>(root.get(), true);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->minHistoryRequired, 2u);
    // The arrow's frame tells its state: the first while it is away, the last once it has fully
    // come in.
    EXPECT_EQ(arrow->currentFrame(), 1) << "one page from home: the side menu leads back";
    go(QStringLiteral("note"));
    // The arrow plays through its frames, so the last one is reached only after some ticks; the
    // same wait lets it play back after Escape.
    roottest::tick(40);
    EXPECT_EQ(arrow->currentFrame(), arrow->totalFrames()) << History::length() << " entries";
    EXPECT_FALSE(roottest::key(kEscape));
    roottest::tick(40);
    EXPECT_EQ(arrow->currentFrame(), 1);
}
