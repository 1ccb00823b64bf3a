/*
 * Drives the application root through whole page changes and checks what is shown, which event is
 * current and what the history holds. Each test starts a root, sends it links, key presses or
 * taps, and runs the animations by ticking frames. The current event and the history can be read
 * right after a dispatch, while the page, menu and title need enough ticks for their areas to
 * swap. The root, the current event, the history and the page log are static, so a test that
 * starts a second root either resets the engine first or keeps the older root alive on purpose.
 */
#include <gtest/gtest.h>

#include "AppRootFixture.h"
#include "appManager/animatedPages/Intro.h"
#include "appManager/animatedPages/MainAnim.h"
#include "appManager/animatedPages/MenuContainer.h"
#include "appManager/animatedPages/PageContainer.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/PageControllEvent.h"
#include "appManager/event/TitleEvent.h"
#include "contents/displayElements/ContentNameDispatcher.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/KeyboardEvent.h"
#include "Tolvar/Obj.h"
#include "support/RootTestSupport.h"

namespace {

using roottest::AppRootTest;
using roottest::PageLog;
using roottest::settleTicks;
using roottest::tick;

}  // namespace

TEST_F(AppRootTest, StartsWithTheIntroThenTheEmptyHomeState) {
    auto root = start();
    EXPECT_FALSE(root->introMC->parent()) << "the intro leaves when it has played";
    ASSERT_TRUE(App::currentAppEvent);
    EXPECT_EQ(App::currentAppEvent->myType, AppEvent::home);
    EXPECT_TRUE(App::isInHome());
    EXPECT_EQ(root->mainAnim->currentFrame(), int(root->mainAnim->frame_home));
    EXPECT_FALSE(shownPage());
    // Frame 1 is the area's place outside; its last frame is the settled one, which is what the
    // page change test compares with totalFrames.
    EXPECT_EQ(root->pageManagerObject->currentFrame(), 1) << "the page area stays out at home";
}

// The application starts as the intro starts, under it: the home state is ready when the intro
// leaves at its last frame. Meanwhile what the intro covers is neither drawn nor reached.
TEST_F(AppRootTest, TheHomeStateIsMadeUnderTheIntroAndUncoveredAtItsLastFrame) {
    // The root is started directly because the fixture's start() also runs 40 ticks, which would
    // carry the test past the 36-frame intro it wants to watch.
    auto root = startRoot<AppWithContent>(roottest::mainArt(), false, true, false, false, false, false, true, false);
    ASSERT_TRUE(App::currentAppEvent) << "started with the intro";
    EXPECT_EQ(App::currentAppEvent->myType, AppEvent::home);
    tick();
    EXPECT_EQ(root->mainAnim->currentFrame(), int(root->mainAnim->frame_home)) << "home, under the intro";
    const int introAt = root->getChildIndex(root->introMC.get());
    for (int i = 0; i < introAt; ++i) EXPECT_FALSE(root->getChildAt(i)->visible()) << root->getChildAt(i)->name().toStdString();
    EXPECT_TRUE(root->introMC->visible());

    // The count starts at 1 for the tick already made above. A clip begins on frame 1, so an intro
    // of 36 frames reaches its last one after 35 ticks, hence totalFrames() - 1 below. The limit
    // of 100 ends the loop if the intro never leaves.
    int frames = 1;
    while (root->introMC->parent() && frames < 100) {
        tick();
        ++frames;
    }
    EXPECT_EQ(frames, root->introMC->totalFrames() - 1) << "the intro played whole";
    // Uncovered as it was: what the art hides stays hidden.
    for (int i = 0; i < introAt; ++i) {
        // Removing the intro moves only the children above it, so the indices below introAt still
        // name the same children as before.
        const rt::DisplayObject* child = root->getChildAt(i);
        EXPECT_EQ(child->visible(), child->name() != QStringLiteral("full_screen_draw_pad_mc")) << child->name().toStdString();
    }
    EXPECT_EQ(root->mainAnim->currentFrame(), int(root->mainAnim->frame_home));
}

TEST_F(AppRootTest, APageChangeIsAnimatedInAndRecorded) {
    auto root = start();
    go(QStringLiteral("a"));
    EXPECT_FALSE(App::isInHome());
    // Read before any tick: the dispatch itself changes the current event and the history, and the
    // page clip is looked at only after the areas have had their frames.
    EXPECT_EQ(historyIds(), QStringList({"home", "a"}));
    tick(settleTicks);
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->className(), QStringLiteral("tests::Page"));
    EXPECT_EQ(static_cast<roottest::Page*>(shownPage())->record->id, QStringLiteral("a"));
    EXPECT_EQ(root->pageManagerObject->currentFrame(), root->pageManagerObject->totalFrames());
    EXPECT_EQ(root->mainAnim->currentFrame(), int(root->mainAnim->frame_internal));
    EXPECT_EQ(PageLog::ready, 1) << "one PAGE_ANIMATION_READY per page";
}

TEST_F(AppRootTest, TheSamePageIsRefusedUnlessReloadedAndABackStepIsNotRecorded) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    go(QStringLiteral("a"));
    tick(settleTicks);
    // The second request for a builds nothing and adds nothing to the history, since a is already
    // the current page.
    EXPECT_EQ(PageLog::built, 1);
    EXPECT_EQ(historyIds(), QStringList({"home", "a"}));
    go(QStringLiteral("a"), true);
    tick(settleTicks);
    EXPECT_EQ(PageLog::built, 2) << "a reload builds a new instance";
    EXPECT_EQ(historyIds(), QStringList({"home", "a", "a"}));
    // lastPage() supplies the event for the previous entry. After its dispatch one entry is gone
    // and none has been added, so home, a, a becomes home, a.
    App::ME->dispatchEvent(History::lastPage());
    EXPECT_EQ(historyIds(), QStringList({"home", "a"}));
}

TEST_F(AppRootTest, RefreshesAreRefusedAtHomeAndBothAcceptedOnAPage) {
    start();
    App::refresh();
    EXPECT_EQ(App::currentAppEvent->myType, AppEvent::home);
    go(QStringLiteral("a"));
    tick(settleTicks);
    App::refresh();
    tick(settleTicks);
    App::refresh();
    tick(settleTicks);
    // One build for the page and one for each refresh, 1 + 2 = 3. The second refresh follows
    // directly on the first, so a repeated refresh is not refused the way a repeated page is.
    EXPECT_EQ(PageLog::built, 3);
    EXPECT_EQ(historyIds(), QStringList({"home", "a"})) << "refreshes are never recorded";
    go(QStringLiteral("a"));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a")) << "after a refresh the page shown is accepted again";
}

TEST_F(AppRootTest, TheBackKeyIsConsumedOnlyWithAnEarlierPage) {
    start();
    // The result is true when the key's default action was left alone, so false below means that
    // the application took the press. With home, a, b in the history two presses are taken, the
    // first leading to a and the second to home, and the third is left to the platform again.
    EXPECT_TRUE(roottest::key(rt::Keyboard::BACK)) << "left to the platform on the first page";
    go(QStringLiteral("a"));
    go(QStringLiteral("b"));
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a"));
    EXPECT_FALSE(roottest::key(rt::Keyboard::PAGE_UP));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("home"));
    EXPECT_TRUE(App::isInHome());
    EXPECT_TRUE(roottest::key(rt::Keyboard::BACK));
}

TEST_F(AppRootTest, AHoldingPageGetsEveryAttemptAndAHeldBackStepIsRepeatedOnRelease) {
    start();
    go(QStringLiteral("a"));
    go(QStringLiteral("b"));
    tick(settleTicks);
    int asked = 0;
    rt::Ref<AppEvent> heard;
    // This approval function only notes the change it is asked about and never agrees, so the
    // change stays held until the test sends LET_PAGE_CHANGE itself.
    auto approve = rt::Function::of(
        [&](const rt::Args& args) {
            ++asked;
            heard = args.empty() ? nullptr : args[0].ref<AppEvent>();
            return rt::Value();
        },
        1);
    shownPage()->dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::PREVENT_PAGE_CHANGING, approve, shownPage()));
    EXPECT_TRUE(AppWithContent::permitionRequiredToChangePage());

    // The press counts as consumed although the page does not change; otherwise the platform would
    // act on the back key while the page is still deciding.
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->myID, QStringLiteral("a"));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("b")) << "held";
    EXPECT_EQ(historyIds(), QStringList({"home", "a", "b"})) << "the back step waits undone";

    // The release carries no event of its own: the root repeats the one it held, the back step to
    // a, and only now does b leave the history.
    shownPage()->dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::LET_PAGE_CHANGE));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a"));
    EXPECT_EQ(historyIds(), QStringList({"home", "a"}));
}

// A page that agrees inside its own approval call (the letter page on its contents tab): every
// change goes through at once and the history ends with the page shown, so the next back key
// steps on from there.
TEST_F(AppRootTest, APageThatAgreesAtOnceLeavesTheHistoryAsThePageShown) {
    start();
    go(QStringLiteral("a"));
    go(QStringLiteral("b"));
    tick(settleTicks);
    QStringList heard;
    // The release is dispatched while the approval call is still running, so the root must have
    // the change ready to repeat before it calls the function. Each entry in heard is the id of
    // the change, with " back" added for a back step.
    auto agree = rt::Function::of(
        [&](const rt::Args& args) {
            auto* change = args.empty() ? nullptr : args[0].as<AppEventContent>();
            heard << (change ? change->myID + (change->backStep ? QStringLiteral(" back") : QString()) : QStringLiteral("?"));
            App::ME->dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::LET_PAGE_CHANGE));
            return rt::Value();
        },
        1);
    // A release ends the hold, so it has to be set again for each change under test. The page is
    // looked up at the time of the call, which is why the areas are given time to settle before
    // each use.
    auto hold = [&] {
        shownPage()->dispatchEvent(rt::make<PageControllEvent>(PageControllEvent::PREVENT_PAGE_CHANGING, agree, shownPage()));
    };

    hold();
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a"));
    EXPECT_EQ(historyIds(), QStringList({"home", "a"})) << "the back step stays taken";
    tick(settleTicks);

    hold();
    go(QStringLiteral("b"));
    EXPECT_EQ(historyIds(), QStringList({"home", "a", "b"})) << "a link is recorded once, after the back step before it";
    tick(settleTicks);

    hold();
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a"));
    tick(settleTicks);
    // No hold was set for this press, so it goes through without a question and adds nothing to
    // heard: three holds give the three entries compared below.
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("home")) << "the next back key leaves the page it came back to";
    EXPECT_EQ(heard, QStringList({"a back", "b", "a back"}));
}

TEST_F(AppRootTest, APageThatLeftTheStageNoLongerHolds) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    shownPage()->dispatchEvent(rt::make<PageControllEvent>(
        PageControllEvent::PREVENT_PAGE_CHANGING, rt::Function::of([](const rt::Args&) { return rt::Value(); }), shownPage()));
    // The page goes without releasing its hold. The next change has to notice that the holder is
    // off the stage, pass, and drop the stored function; otherwise a page that is gone would block
    // later changes.
    shownPage()->parent()->removeChild(shownPage());
    go(QStringLiteral("b"));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("b"));
    EXPECT_FALSE(static_cast<AppWithContent*>(App::ME)->preventorFunction);
}

TEST_F(AppRootTest, TheMenuIsSharedByPagesOfOneMenuTypeAndEveryPageHearsOfIt) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    auto* menu = App::ME->menuManagerObject->menuContainer->currentMenu.get();
    ASSERT_TRUE(menu);
    EXPECT_EQ(App::currentMenu(), menu);
    go(QStringLiteral("b"));
    tick(settleTicks);
    EXPECT_EQ(App::ME->menuManagerObject->menuContainer->currentMenu.get(), menu) << "the same menu clip stays";
    EXPECT_EQ(PageLog::menus, QStringList({"a <- tests::Menu", "b <- tests::Menu"}));
    go(QStringLiteral("c"));
    tick();  // the main animation is already inside: the areas hear of c on this tick
    // App::currentMenu() is checked after a single tick, but the container's own currentMenu only
    // after the settling ticks, because the leaving clip needs its exit frames before the
    // container is empty.
    EXPECT_EQ(App::currentMenu(), nullptr) << "the old menu is reported deleted at once";
    tick(settleTicks);
    EXPECT_FALSE(App::ME->menuManagerObject->menuContainer->currentMenu);
    EXPECT_EQ(PageLog::menus.size(), 2) << "c is told of no menu";
}

TEST_F(AppRootTest, AMenuChangeTakenBackBeforeTheSwapReportsTheMenuAgain) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    go(QStringLiteral("c"));  // the menu starts to leave
    // Two ticks have to leave the exit unfinished. If the areas settled here, the swap would be
    // over and b would get a newly built menu, which is another path. Since the menu was already
    // reported deleted for c, it must be reported once more for b.
    tick(2);
    go(QStringLiteral("b"));  // the same menu type again
    tick(settleTicks);
    ASSERT_TRUE(App::ME->menuManagerObject->menuContainer->currentMenu);
    EXPECT_EQ(App::currentMenu(), App::ME->menuManagerObject->menuContainer->currentMenu.get());
    EXPECT_EQ(PageLog::menus.last(), QStringLiteral("b <- tests::Menu"));
}

TEST_F(AppRootTest, TitlesSwapWithThePageAndOnRequest) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    const QString titleA = shownTitle();
    EXPECT_FALSE(titleA.isEmpty());
    // A page can change the title without a page change: the event is dispatched on the page and
    // reaches the title area from there.
    shownPage()->dispatchEvent(rt::make<TitleEvent>(QStringLiteral("دیگر")));
    tick(settleTicks);
    EXPECT_NE(shownTitle(), titleA);
    go(QStringLiteral("b"));
    tick(2);
    // Changes to a and c arrive in one frame while the swap for b is still running. Only c has an
    // empty title, so any text left at the end would show that an earlier request had won.
    go(QStringLiteral("a"));  // a second change before the swap
    go(QStringLiteral("c"));
    tick(settleTicks);
    EXPECT_EQ(App::ME->titleManager->myTitle->text(), QString()) << "the last page's empty title, not an older one";
}

TEST_F(AppRootTest, WithSkippedAnimationsEveryAreaJumps) {
    // The configuration has to be written before the root starts. The root's own skip argument
    // stays false here, so the setting in the file alone makes the areas jump, and 3 ticks do
    // where the other tests need 40 and 30.
    writeConfig(QStringLiteral("<config><skipAnimations>true</skipAnimations></config>"));
    auto root = startRoot<AppWithContent>(roottest::mainArt(), false, true, false, false, false, false, true, false);
    tick(3);
    EXPECT_EQ(App::currentAppEvent->myType, AppEvent::home) << "the intro was skipped";
    go(QStringLiteral("a"));
    tick(3);
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(root->pageManagerObject->currentFrame(), root->pageManagerObject->totalFrames());
    EXPECT_EQ(PageLog::ready, 1);
}

TEST_F(AppRootTest, APageWithItsOwnAnimationPlaysItWhileTheAreaHolds) {
    // Pages' own animations have to be switched on before the root starts; the call is static and
    // needs no page manager.
    PageManager::activatePageAnimation();
    auto root = start();
    go(QStringLiteral("lab"));
    tick(settleTicks);
    auto* container = root->pageManagerObject->pageContainer.get();
    EXPECT_TRUE(container->hadSelfAnim());
    EXPECT_EQ(container->middleFrame, 4u);
    EXPECT_EQ(shownPage()->currentFrame(), 4);
    go(QStringLiteral("a"));
    tick(3);
    // The page rested on frame 4, so three ticks of exit put it on 4 + 3 = 7. It is still the
    // shown page because its exit is not finished.
    EXPECT_EQ(shownPage()->currentFrame(), 7) << "the exit runs forward from the label";
}

TEST_F(AppRootTest, APageTypeNamingNoClassLeavesTheAreaEmpty) {
    start();
    // The table has a record for ghost, so the change itself is sent as usual; it is the page's
    // class that cannot be created. The area then stays empty and no PAGE_ANIMATION_READY is
    // counted.
    go(QStringLiteral("ghost"));
    tick(settleTicks);
    EXPECT_FALSE(shownPage());
    EXPECT_EQ(PageLog::ready, 0);
}

TEST_F(AppRootTest, NameDispatchedLinksOpenTheirPageAndTheBackButtonStepsBack) {
    start();
    auto link = rt::ClassRegistry::create(QStringLiteral("ContentNameDispatcher_1")).cast<ContentNameDispatcher>();
    ASSERT_TRUE(link);
    // The clip's instance name is the id of the page it opens, so this one clip is aimed at other
    // pages below just by renaming it.
    link->setName(QStringLiteral("a"));
    link->setX(264);
    link->setY(600);
    App::ME->addChild(link.get());
    roottest::tap(link.get());
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a"));
    EXPECT_EQ(History::history->back()->level, 1);
    tick(settleTicks);

    // The application's back arrow shows from the second page deep; one page from home it stays
    // out, and the back key steps back.
    auto* back = Obj::getAllChilds(QStringLiteral("backButtonDispatcher"), App::ME)[0].get();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->visible()) << "one page deep the arrow stays out";
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("home"));

    link->setName(QStringLiteral("instance12"));
    roottest::tap(link.get());
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("home")) << "automatic names open nothing";

    // A link's level is its place in the history: links of level 1 replace each other above
    // home, and a link to home (level 0) cuts the history back to it.
    for (const char* id : {"a", "b"}) {
        // From home, the tap for a gives home, a. The tap for b has level 1 as well, so a is
        // dropped before b is added and the result is home, b. The links sent by go() in the other
        // tests pile up instead, as home, a, b.
        link->setName(QString::fromLatin1(id));
        roottest::tap(link.get());
    }
    EXPECT_EQ(historyIds(), QStringList({"home", "b"}));
    link->setName(QStringLiteral("home"));
    roottest::tap(link.get());
    EXPECT_EQ(historyIds(), QStringList({"home"}));
    EXPECT_TRUE(App::isInHome());
}

TEST_F(AppRootTest, WithTheLanguageModuleOnALinkNamedByATextKeyOpensThePageOfItsText) {
    // The saved language outlives a root, so it is cleared before the start and again at the end;
    // a choice kept from elsewhere could otherwise win over the currentlang of this file.
    auto stored = rt::SharedObject::getLocal(QStringLiteral("lastSavedLanguage"), QStringLiteral("/"));
    stored->clear();
    write(QStringLiteral("Data/language.xml"),
          QString::fromUtf16(u"<language><currentlang>fa</currentlang><language_info><fa arabic=\"1\" rtl=\"1\"/>"
                             u"</language_info><texts><letters><fa>a</fa></letters><title_a><fa>نامه‌ها</fa></title_a>"
                             u"</texts></language>"));
    writeData(roottest::pageTable({R"(<page id="a"><type>tests.Page</type><title>title_a</title></page>)"}));
    auto root = startRoot<AppWithContent>(roottest::mainArt(), true, true, false, false, false, false, true, false);
    tick(roottest::introTicks);
    auto link = rt::ClassRegistry::create(QStringLiteral("ContentNameDispatcher2")).cast<ContentNameDispatcher>();
    // The name is a key in the language file and not a page id: letters has the text a in the
    // current language fa, and a is the page that opens. The page's title goes the same way, from
    // title_a to its Persian text.
    link->setName(QStringLiteral("letters"));
    root->addChild(link.get());
    roottest::tap(link.get());
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("a"));
    tick(settleTicks);
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(static_cast<roottest::Page*>(shownPage())->record->title, QString::fromUtf16(u"نامه‌ها"))
        << "pages are handed out translated";
    stored->clear();
}

// With DELMORA_SCREENSHOTS set to a folder, the test page with its title and menu is left there
// for each device, to look at.
TEST_F(AppRootTest, APageWithTitleAndMenuShowsOnBothDevices) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        // The old root is unloaded and the engine reset before the next profile is set, and the
        // profile comes before start() so that the new root is laid out for that device.
        if (App::ME) App::ME->unLoad();
        resetEngine();
        PageLog::clear();
        useProfile(profile);
        start();
        go(QStringLiteral("a"));
        tick(settleTicks);
        ASSERT_TRUE(shownPage());
        EXPECT_FALSE(App::ME->titleManager->myTitle->text().isEmpty());
        EXPECT_EQ(App::ME->titleManager->currentFrame(), App::ME->titleManager->totalFrames());
        const QString folder = qEnvironmentVariable("DELMORA_SCREENSHOTS");
        // Without the variable the path is empty, yet the picture is still drawn and its width
        // checked against the device's, so the test is useful without a folder.
        const QImage picture = screenshot(folder.isEmpty() ? QString() : folder + QStringLiteral("/page-") + profile.name + QStringLiteral(".png"));
        EXPECT_EQ(picture.width(), profile.screenWidth);
    }
}

// A root that is replaced, as tests replace theirs, goes with its stage and everything it showed:
// the page changes its areas keep, a change held back for a page's permission and the back step
// all name the root they were dispatched on, and the sound player knows the stage.
TEST_F(AppRootTest, AReplacedRootIsFreedWithItsStageAndEverythingItShowed) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    // Visiting s and stepping back gives the old root a second menu type and a back step to
    // remember; the hold and the refused change to b below add an approval function and a waiting
    // event.
    go(QStringLiteral("s"));
    tick(settleTicks);
    App::ME->dispatchEvent(History::lastPage());
    tick(settleTicks);
    shownPage()->dispatchEvent(rt::make<PageControllEvent>(
        PageControllEvent::PREVENT_PAGE_CHANGING, rt::Function::of([](const rt::Args&) { return rt::Value(); }), shownPage()));
    go(QStringLiteral("b"));
    ASSERT_TRUE(shownPage());
    ASSERT_TRUE(App::currentMenu());
    ASSERT_TRUE(static_cast<AppWithContent*>(App::ME)->preventedEvent) << "b waits for the page's permission";

    // Weak references taken while the parts are alive: they do not keep anything alive themselves
    // and expire when the last owner lets go.
    struct Part {
        const char* name;
        rt::WeakRef<rt::Object> object;
    } parts[] = {
        {"root", App::ME},
        {"page area", App::ME->pageManagerObject.get()},
        {"menu area", App::ME->menuManagerObject.get()},
        {"title area", App::ME->titleManager.get()},
        {"page", shownPage()},
        {"menu", App::currentMenu()},
        {"stage", stage.get()},
    };
    App::ME->unLoad();
    resetEngine();
    useProfile(rt::DeviceProfile::iphone());
    start();
    for (const Part& part : parts) EXPECT_TRUE(part.object.expired()) << "the " << part.name << " was not freed";
}

// A root that something still holds after a newer one started goes on listening (to the back
// key among others). A page holding the newer root's changes does not hold the older root's: it
// takes its own page changes, where it used to call a holder it never had and crash.
TEST_F(AppRootTest, AnOlderRootStillAliveIsNotHeldByTheNewerRootsPage) {
    // This reference keeps the first root alive when the second start() below replaces it as
    // App::ME. From then on shownPage() looks at the newer root's page.
    rt::Ref<AppWithContent> older = start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    shownPage()->dispatchEvent(rt::make<PageControllEvent>(
        PageControllEvent::PREVENT_PAGE_CHANGING, rt::Function::of([](const rt::Args&) { return rt::Value(); }), shownPage()));
    // The static question is answered for the newer root, whose page holds, while
    // holdsPageChanges() answers for the one root it is called on. The older root has to decide by
    // its own state.
    ASSERT_TRUE(AppWithContent::permitionRequiredToChangePage());
    ASSERT_FALSE(older->holdsPageChanges());

    auto link = rt::make<LinkData>();
    link->id = QStringLiteral("b");
    // The event is dispatched on the older root directly, since App::ME now names the newer one.
    older->dispatchEvent(rt::make<AppEventContent>(link, false, false));
    EXPECT_FALSE(older->preventedEvent) << "the older root's change is not held";
    EXPECT_TRUE(AppWithContent::permitionRequiredToChangePage()) << "the newer root's page still holds";
}
