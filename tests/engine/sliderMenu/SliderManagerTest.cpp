// The side menu driven by mouse drags on a stage of the design size: where a drag starts, when a
// released menu stays open, how it eases, which frame it shows, and what locking, hiding and the
// menu button do, and that a press beside the open menu is the menu's alone.
#include <gtest/gtest.h>

#include <cmath>

#include "Tolvar/ScrollTestSupport.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "sliderMenu/SliderManager.h"

using rt::make;
using rt::Ref;
using utilstest::Finger;
using utilstest::frames;

namespace {

constexpr double kW = 768, kH = 1024, kMenu = 600;

struct SliderManagerTest : ::testing::Test {
    Ref<rt::Stage> stage = utilstest::makeStage(int(kW), int(kH));
    Ref<rt::MovieClip> root = make<rt::MovieClip>();
    Finger finger{stage.get()};

    void SetUp() override {
        stage->addChild(root.get());
        // The page under the menus takes the pointer, as a real page does.
        root->addChild(utilstest::box(0, 0, kW, kH, QStringLiteral("page"), 0xf3f5f7).get());
    }
    void TearDown() override { SliderManager::reset(); }

    /// A menu of `frames` frames drawn from its origin, `w` × `h`, placed at (x, y) in the root.
    Ref<rt::MovieClip> menu(double x, double y, double w = kMenu, double h = kH, int frameCount = 10) {
        auto m = make<rt::MovieClip>();
        m->graphics()->beginFill(0xffffff);
        m->graphics()->drawRect(0, 0, w, h);
        m->graphics()->endFill();
        m->setTimeline(frameCount);
        m->setX(x);
        m->setY(y);
        root->addChild(m.get());
        return m;
    }
    /// The right menu of the application: resting just off the right edge, moving by itself.
    Ref<rt::MovieClip> rightMenu(double h = kH) {
        auto m = menu(kW, 0, kMenu, h);
        SliderManager::setMenu(m.get(), kMenu, SliderManager::RIGHT_MENU, true, false);
        return m;
    }
    /// Drags from x by dx in ten moves and releases.
    void pull(double x, double y, double dx) {
        finger.press(x, y);
        finger.drag(dx / 10, 0, 10);
        finger.release();
    }
};

}  // namespace

TEST_F(SliderManagerTest, AReleasedMenuStaysOpenOnlyWhenPulledOutHalfItsWidth) {
    auto m = rightMenu();
    struct Case {
        const char* what;
        double pressX, dx;
        bool open;
    } cases[] = {
        {"pulled 250 of 600 from the edge strip", kW - 10, -250, false},
        {"pulled 350 of 600 from the edge strip", kW - 10, -350, true},
        {"pulled 350 from outside the strip", kW - 40, -350, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderManager::hide(true);
        pull(c.pressX, 500, c.dx);
        EXPECT_EQ(SliderManager::isOpen(), c.open);
        frames(30);
        EXPECT_NEAR(m->x(), c.open ? kW - kMenu : kW, 0.01);
    }
}

TEST_F(SliderManagerTest, ADraggedMenuFollowsTheFingerAndEasesHalfTheRestEachFrame) {
    auto m = rightMenu();
    finger.press(kW - 5, 400);
    finger.move(-300, 0);  // one frame: half of the way to 300 out
    EXPECT_NEAR(m->x(), kW - 150, 0.01);
    finger.move(-100, 0);  // the offset is clamped to the menu's width
    EXPECT_NEAR(m->x(), kW - 150 - (400 - 150) / 2.0, 0.01);
    finger.release();

    double last = m->x();
    double gap = last - (kW - kMenu);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_NEAR(m->x() - (kW - kMenu), gap / 2, 0.01);
        gap /= 2;
    }
    EXPECT_LT(m->x(), last);
}

TEST_F(SliderManagerTest, APressBesideAnOpenMenuTakesItUpAsADragAndAPressElsewhereClosesIt) {
    auto m = rightMenu(700);  // shorter than the stage, so there is room below it
    SliderManager::openMenu(SliderManager::RIGHT_MENU);
    frames(30);
    const double openX = kW - kMenu;
    ASSERT_NEAR(m->x(), openX, 0.01);

    // On the menu: no drag, stays open.
    finger.tap(openX + 300, 300);
    frames(5);
    EXPECT_TRUE(SliderManager::isOpen());
    EXPECT_NEAR(m->x(), openX, 0.01);

    // Beside it (left of its edge): a drag that continues from where the menu stands; released
    // in place it stays open, pushed in by more than half it closes.
    finger.tap(100, 300);
    frames(5);
    EXPECT_TRUE(SliderManager::isOpen());
    EXPECT_NEAR(m->x(), openX, 0.01);
    pull(100, 300, 320);
    EXPECT_FALSE(SliderManager::isOpen());

    // Below the menu, out of every edge strip: the press closes it.
    SliderManager::openMenu(SliderManager::RIGHT_MENU);
    frames(30);
    finger.tap(openX + 300, 900);
    EXPECT_FALSE(SliderManager::isOpen());
    frames(30);
    EXPECT_NEAR(m->x(), kW, 0.01);
}

TEST_F(SliderManagerTest, TheOpenMenuShowsTheFrameOfItsOpeningAndTheOthersTheFirst) {
    auto left = menu(-kMenu, 0);
    SliderManager::setMenu(left.get(), kMenu, SliderManager::LEFT_MENU, true, false);
    auto right = rightMenu();
    left->gotoAndStop(5);

    finger.press(kW - 5, 400);
    finger.move(-kMenu / 4, 0);  // a quarter: frame ⌈2.5⌉ of 10
    EXPECT_EQ(right->currentFrame(), 3);
    EXPECT_EQ(left->currentFrame(), 1);
    finger.move(-kMenu, 0);
    EXPECT_EQ(right->currentFrame(), 10);
    finger.release();
    SliderManager::hide(true);
    EXPECT_EQ(right->currentFrame(), 1);
}

TEST_F(SliderManagerTest, LockedPressesChangeNothingButOpeningUnlocks) {
    auto m = rightMenu();
    SliderManager::lock();
    pull(kW - 5, 400, -500);
    frames(10);
    EXPECT_FALSE(SliderManager::isOpen());
    EXPECT_NEAR(m->x(), kW, 0.01);

    SliderManager::openMenu();
    frames(30);
    EXPECT_TRUE(SliderManager::isOpen());
    pull(100, 400, 500);  // unlocked: the drag closes it
    EXPECT_FALSE(SliderManager::isOpen());
}

TEST_F(SliderManagerTest, HideInstantPutsEveryMenuHomeWithinTheCall) {
    auto m = rightMenu();
    SliderManager::openMenu();
    frames(3);
    ASSERT_LT(m->x(), kW - 100);
    SliderManager::hide(true);
    EXPECT_FALSE(SliderManager::isOpen());
    EXPECT_DOUBLE_EQ(m->x(), kW);
    EXPECT_EQ(m->currentFrame(), 1);
}

TEST_F(SliderManagerTest, OpeningWithoutAnEdgeChoosesTheLastRegisteredInTheOrderLeftRightTopBottom) {
    auto left = menu(-kMenu, 0);
    SliderManager::setMenu(left.get(), kMenu, SliderManager::LEFT_MENU, true, false);
    auto right = rightMenu();
    SliderManager::openMenu();
    frames(30);
    EXPECT_NEAR(right->x(), kW - kMenu, 0.01);
    EXPECT_NEAR(left->x(), -kMenu, 0.01);

    SliderManager::switchMenu(SliderManager::LEFT_MENU);
    frames(30);
    EXPECT_NEAR(left->x(), 0, 0.01);
    EXPECT_NEAR(right->x(), kW, 0.01);
    SliderManager::switchMenu(SliderManager::LEFT_MENU);
    EXPECT_FALSE(SliderManager::isOpen());
}

TEST_F(SliderManagerTest, RegisteringAnEdgeAgainTakesTheMenusPresentPlaceAsItsHome) {
    auto m = rightMenu();
    m->setX(kW + 100);  // the stage grew
    SliderManager::setMenu(m.get(), 500, SliderManager::RIGHT_MENU, true, false);
    SliderManager::openMenu();
    frames(30);
    EXPECT_NEAR(m->x(), kW + 100 - 500, 0.01);
    SliderManager::hide();
    frames(30);
    EXPECT_NEAR(m->x(), kW + 100, 0.01);
}

TEST_F(SliderManagerTest, WhenTheRootSlidesTheMenuStaysAndExcludedObjectsKeepTheirScreenPlace) {
    auto m = menu(kW - kMenu, 0);
    auto badge = utilstest::box(700, 20, 40, 40, QStringLiteral("badge"));
    root->addChild(badge.get());
    SliderManager::setMenu(m.get(), kMenu, SliderManager::RIGHT_MENU, true, true);
    SliderManager::doNotActOnThisObject(badge.get());

    SliderManager::openMenu();
    frames(1);
    EXPECT_NEAR(root->x(), -kMenu / 2, 0.01);
    EXPECT_EQ(m->currentFrame(), 5);  // half of the way, by the root's place
    frames(30);
    EXPECT_NEAR(root->x(), -kMenu, 0.01);
    EXPECT_DOUBLE_EQ(m->x(), kW - kMenu);
    EXPECT_NEAR(badge->x() + root->x(), 700, 0.01);
    EXPECT_EQ(m->currentFrame(), 10);
}

TEST_F(SliderManagerTest, TheMenuButtonOpensAClosedMenuAndClosesAnOpenOne) {
    auto m = rightMenu();
    auto button = make<SliderButtonSwitcher>();
    button->setX(24);
    button->setY(12);
    root->addChild(button.get());
    EXPECT_TRUE(button->buttonMode());

    finger.tap(60, 50);
    EXPECT_TRUE(SliderManager::isOpen());
    frames(30);
    EXPECT_NEAR(m->x(), kW - kMenu, 0.01);
    finger.tap(60, 50);
    EXPECT_FALSE(SliderManager::isOpen());
}

TEST_F(SliderManagerTest, APressBesideTheOpenMenuReachesNothingUnderIt) {
    // The page under the menu counts every pointer event that reaches it.
    auto page = utilstest::box(0, 0, kW, kH, QStringLiteral("letters"), 0xffffff);
    root->addChild(page.get());
    QStringList heard;
    for (const QString& type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_MOVE, rt::MouseEvent::MOUSE_UP,
                                rt::MouseEvent::CLICK})
        page->addEventListener(type, [&heard](rt::Event& e) { heard << e.type(); });
    auto m = rightMenu();
    auto open = [&] {
        SliderManager::openMenu(SliderManager::RIGHT_MENU);
        frames(30);
        ASSERT_NEAR(m->x(), kW - kMenu, 0.01);
        heard.clear();
    };

    struct Case {
        const char* what;
        double dx;
        bool open;
    } cases[] = {
        {"a tap beside the menu", 0, true},
        {"a short push", 100, true},
        {"a push of more than half the menu", 320, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        pull(100, 500, c.dx);
        EXPECT_TRUE(heard.isEmpty()) << heard.join(u' ').toStdString();
        EXPECT_EQ(SliderManager::isOpen(), c.open);
    }

    // Once the menu is closed, and after every press the menu took, the page hears taps again.
    SliderManager::hide(true);
    finger.tap(100, 500);
    EXPECT_EQ(heard, (QStringList{rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK}));
    // A click that follows no press (sent by code) is not taken for the menu's either.
    open();
    finger.tap(100, 500);
    frames(1);
    page->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(heard, QStringList{rt::MouseEvent::CLICK});
}
