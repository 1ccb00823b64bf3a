// The areas of the root on the real art, frame by frame: how many ticks each phase takes with and
// without skipped animations, the menu handshake in both orders, the title of a page asked for
// again before the swap, the content rectangle on a wider stage and the start without an intro.
#include <gtest/gtest.h>

#include <vector>

#include "AppRootFixture.h"
#include "appManager/animatedPages/MainAnim.h"
#include "appManager/animatedPages/MenuContainer.h"
#include "contents/Config.h"
#include "runtime/system/KeyboardEvent.h"

namespace {

using roottest::PageLog;
using roottest::settleTicks;
using roottest::tick;

struct RootAreasTest : roottest::AppRootTest {
    /// The frame of each animated clip of the root after each of `ticks` ticks.
    struct Frames {
        std::vector<int> main, page, menu, title;
    };
    Frames record(int ticks) {
        Frames f;
        auto sample = [&f] {
            f.main.push_back(App::ME->mainAnim->currentFrame());
            f.page.push_back(App::ME->pageManagerObject->currentFrame());
            f.menu.push_back(App::ME->menuManagerObject->currentFrame());
            f.title.push_back(App::ME->titleManager->currentFrame());
        };
        sample();
        for (int i = 0; i < ticks; ++i) {
            tick();
            sample();
        }
        return f;
    }
};

/// The frames a clip went through while it moved: waiting before and resting after are cut, so a
/// clip that steps one frame per tick gives a run of neighbours, and a jump or a pause shows.
std::vector<int> moving(std::vector<int> frames) {
    while (frames.size() > 1 && frames[0] == frames[1]) frames.erase(frames.begin());
    while (frames.size() > 1 && frames[frames.size() - 1] == frames[frames.size() - 2]) frames.pop_back();
    return frames;
}

/// The frames of a clip stepping one per tick from the first stop to each further stop in turn.
std::vector<int> path(std::initializer_list<int> stops) {
    std::vector<int> out;
    for (int stop : stops) {
        if (out.empty()) {
            out.push_back(stop);
            continue;
        }
        const int step = stop > out.back() ? 1 : -1;
        while (out.back() != stop) out.push_back(out.back() + step);
    }
    return out;
}

/// The frames of a clip jumping from stop to stop, one per tick.
std::vector<int> jumps(std::initializer_list<int> frames) { return frames; }

}  // namespace

TEST_F(RootAreasTest, EachAreaStepsOneFramePerTickUnlessAnimationsAreSkipped) {
    struct Case {
        bool skip;
        // home → a: the main animation goes inside, page, menu and title come in;
        std::vector<int> mainIn, pageIn, menuIn, titleIn;
        // a → b (the same menu): the page and the title go out and come in, the menu stays.
        std::vector<int> pageSwap, titleSwap;
    } cases[] = {
        // The main animation waits on frame 1 under the intro; home is frame 2, inside frame 13.
        {false, path({2, 13}), path({1, 10}), path({1, 8}), path({1, 8}), path({10, 1, 10}), path({8, 1, 8})},
        // The title area does not read the switch: it still steps.
        {true, jumps({2, 13}), jumps({1, 10}), jumps({1, 8}), path({1, 8}), jumps({10, 1, 10}), path({8, 1, 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip ? "skipped animations" : "animated");
        if (App::ME) App::ME->unLoad();
        resetEngine();
        PageLog::clear();
        useProfile(rt::DeviceProfile::iphone());
        start(c.skip);
        ASSERT_EQ(App::currentAppEvent->myType, AppEvent::home);

        go(QStringLiteral("a"));
        Frames in = record(settleTicks);
        EXPECT_EQ(moving(in.main), c.mainIn);
        EXPECT_EQ(moving(in.page), c.pageIn);
        EXPECT_EQ(moving(in.menu), c.menuIn);
        EXPECT_EQ(moving(in.title), c.titleIn);

        go(QStringLiteral("b"));
        Frames swap = record(settleTicks);
        EXPECT_EQ(moving(swap.main), jumps({13})) << "already inside";
        EXPECT_EQ(moving(swap.page), c.pageSwap);
        EXPECT_EQ(moving(swap.menu), jumps({8})) << "a shared menu is not played again";
        EXPECT_EQ(moving(swap.title), c.titleSwap);
        EXPECT_EQ(PageLog::ready, 2) << "one PAGE_ANIMATION_READY per page";
    }
}

TEST_F(RootAreasTest, APageHearsOfItsMenuWhetherTheMenuIsReadyBeforeOrAfterIt) {
    MenuManager::activatePageAnimation();  // the slow menu plays its own 28-frame exit
    start();
    auto pageIs = [this](const char* id) {
        return [this, id] {
            auto* page = static_cast<roottest::Page*>(shownPage());
            return page && page->record && page->record->id == QLatin1String(id);
        };
    };

    // From home the menu area builds a's menu while it is handed the change, before the page
    // area's swap: the page hears of the menu as it is built.
    go(QStringLiteral("a"));
    ASSERT_GE(roottest::tickUntil(pageIs("a")), 0);
    EXPECT_EQ(PageLog::menus, QStringList({"a <- tests::Menu"}));

    go(QStringLiteral("s"));
    tick(settleTicks);
    ASSERT_EQ(PageLog::menus.last(), QStringLiteral("s <- tests::SlowMenu"));
    const int heard = int(PageLog::menus.size());

    // The slow menu is still leaving when the page area builds a: no menu is current then, and a
    // hears of its menu only when the menu area builds it.
    go(QStringLiteral("a"));
    ASSERT_GE(roottest::tickUntil(pageIs("a")), 0);
    EXPECT_EQ(App::currentMenu(), nullptr);
    EXPECT_EQ(PageLog::menus.size(), heard) << "no menu yet";
    ASSERT_GE(roottest::tickUntil([] { return App::currentMenu() != nullptr; }, 40), 1);
    EXPECT_EQ(PageLog::menus.size(), heard + 1);
    EXPECT_EQ(PageLog::menus.last(), QStringLiteral("a <- tests::Menu"));
    EXPECT_EQ(App::currentMenu(), App::ME->menuManagerObject->menuContainer->currentMenu.get());
}

TEST_F(RootAreasTest, APageAskedForAgainBeforeTheTitleSwapShowsItsOwnTitle) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    const QString titleA = shownTitle();
    go(QStringLiteral("b"));
    tick(2);  // the title area has taken b and is playing a's title out
    go(QStringLiteral("b"), true);
    tick(settleTicks);
    EXPECT_FALSE(shownTitle().isEmpty());
    EXPECT_NE(shownTitle(), titleA) << "not the previous page's title";
    EXPECT_EQ(App::ME->titleManager->currentFrame(), App::ME->titleManager->totalFrames());
}

TEST_F(RootAreasTest, APageAskedForAgainWhileLeavingComesBackAsItIsUnlessItIsDone) {
    start();
    go(QStringLiteral("a"));
    tick(settleTicks);
    auto* first = static_cast<roottest::Page*>(shownPage());
    ASSERT_TRUE(first);
    const int built = PageLog::built;

    // Asked for again while it leaves: it turns back, the same page.
    go(QStringLiteral("b"));
    tick(2);
    go(QStringLiteral("a"));
    tick(settleTicks);
    EXPECT_EQ(PageLog::built, built) << "the same page";

    // Done with its work it stays until something asks for a page; asked for again while it
    // leaves, it is made anew.
    first->done = true;
    tick(settleTicks);
    EXPECT_EQ(PageLog::built, built) << "nothing asked for";
    EXPECT_TRUE(static_cast<roottest::Page*>(shownPage())->done);
    go(QStringLiteral("b"));
    tick(2);
    go(QStringLiteral("a"));
    tick(settleTicks);
    auto* second = static_cast<roottest::Page*>(shownPage());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->done) << "a new page";
    EXPECT_EQ(second->record->id, QStringLiteral("a"));
    EXPECT_EQ(PageLog::built, built + 1);
    EXPECT_EQ(App::ME->pageManagerObject->currentFrame(), App::ME->pageManagerObject->totalFrames()) << "in, at rest";
    tick(settleTicks);
    EXPECT_EQ(PageLog::built, built + 1) << "made once";
}

TEST_F(RootAreasTest, TheMainAnimationSentHomeOnItsWayInsideTurnsBackAndReportsOnce) {
    auto root = start();
    int arrivals = 0;
    root->mainAnim->addEventListener(AppEvent::MAIN_ANIM_IS_READY, [&arrivals](rt::Event&) { ++arrivals; });
    go(QStringLiteral("a"));
    tick(3);
    const int reached = root->mainAnim->currentFrame();
    EXPECT_GT(reached, 1);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));  // back home before the inner position
    tick(1);
    EXPECT_EQ(root->mainAnim->currentFrame(), reached - 1) << "it turns back from the frame reached";
    tick(settleTicks);
    EXPECT_EQ(root->mainAnim->currentFrame(), int(root->mainAnim->frame_home));
    EXPECT_EQ(arrivals, 1) << "one report, at home";
    EXPECT_FALSE(shownPage()) << "a was never handed to the areas";
    EXPECT_EQ(PageLog::built, 0);
}

// The stage is fitted to a screen of the configuration's debug size.
TEST_F(RootAreasTest, TheContentRectangleGrowsByTheStagesExtraRoom) {
    struct Case {
        int width, height;
        rt::Rectangle content, delta, moved;
    } cases[] = {
        {1024, 1024, {0, 0, 1024, 1024}, {0, 0, 256, 0}, {-128, 0, 1024, 1024}},
        {768, 1280, {0, 0, 768, 1280}, {0, 0, 0, 256}, {0, -128, 768, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        if (App::ME) App::ME->unLoad();
        resetEngine();
        useProfile(rt::DeviceProfile::iphone());
        writeConfig(QStringLiteral("<config><debugStageWidth>%1</debugStageWidth><debugStageHeight>%2</debugStageHeight>"
                                   "</config>")
                        .arg(c.width)
                        .arg(c.height));
        start(false, true);
        EXPECT_EQ(AppWithContent::_contentRect, rt::Rectangle(0, 0, 768, 1024)) << "the home page's design size";
        rt::Rectangle content = AppWithContent::contentRect();
        EXPECT_EQ(content, c.content);
        content.width = 1;
        EXPECT_EQ(AppWithContent::contentRect(), c.content) << "each caller gets a copy";
        EXPECT_EQ(Contents::config->stageOrgRect(), rt::Rectangle(0, 0, 768, 1024));
        EXPECT_EQ(Contents::config->deltaStageRect(), c.delta);
        EXPECT_EQ(Contents::config->stageMovedRect(), c.moved);
    }
}

TEST_F(RootAreasTest, WithoutAnIntroTheStartSequenceRunsOnce) {
    int starts = 0, homes = 0;
    stage->addEventListener(AppEvent::APP_STARTS, [&starts](rt::Event&) { ++starts; });
    stage->addEventListener(AppEvent::HOME_IS_READY, [&homes](rt::Event&) { ++homes; });
    auto root = startRoot<AppWithContent>(rt::Symbol::forClass(QStringLiteral("tests.RootWithoutIntro")), false, true,
                                          false, false, false, false, true, false);
    EXPECT_FALSE(root->introMC);
    EXPECT_FALSE(root->mainAnim);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(App::currentAppEvent->myType, AppEvent::home);

    go(QStringLiteral("c"));
    tick(settleTicks);
    ASSERT_TRUE(shownPage()) << "without a main animation the areas are handed the change at once";
    EXPECT_EQ(PageLog::ready, 1);
}
