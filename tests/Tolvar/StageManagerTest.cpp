/*
 * Runs the static StageManager against a stage designed for 480 × 800 and checks the layout
 * figures it works out, the size events it sends and where it puts display objects anchored by
 * name. Each test calls start(), which builds the stage, subscribes to both events and then calls
 * setUp; later measurements come from the clock, from passing frames or from an explicit call.
 * Since StageManager and its dispatcher are static, TearDown has to detach the fixture before the
 * next test runs.
 */
#include <gtest/gtest.h>

#include "Tolvar/stageManager/StageManager.h"
#include "Tolvar/stageManager/StageManagerEvent.h"
#include "UtilsTestSupport.h"
#include "runtime/display/DisplayConstants.h"

using utilstest::box;
using utilstest::clip;
using utilstest::frames;

namespace {

struct SizeEvent {
    QString type;
    rt::Rectangle rect;
};

// A stage drawn for 480 × 800 shown on a screen of the given pixels, and the size events the
// manager sends.
class StageManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        rt::Clock::runDue();  // the set-up's second measurement belongs to this test
        // The dispatcher outlives the fixture and the listeners capture this, so a listener left
        // attached would write into a destroyed events vector during a later test.
        StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZING, resizing_);
        StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZED, resized_);
        StageManager::controlleLocked = false;
    }

    // Subscribing comes before setUp because setUp measures at once; listeners added afterwards
    // would miss the first pair of events. Debug sizes of 0 leave the real screen in charge of the
    // layout.
    void start(int screenW, int screenH, double debugW = 0, double debugH = 0) {
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(480, 800);
        stage->setScreenSize(screenW, screenH);
        // The cast holds because the listener is attached to the two StageManagerEvent types
        // alone. Type and rectangle are copied out so that tests can read them after the dispatch.
        auto note = [this](rt::Event& e) {
            events.push_back({e.type(), static_cast<StageManagerEvent&>(e).stageRectangle});
        };
        resizing_ = StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZING, note);
        resized_ = StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZED, note);
        StageManager::setUp(stage.get(), debugW, debugH);
    }

    int count(const QString& type) const {
        int n = 0;
        for (const auto& e : events) n += e.type == type;
        return n;
    }

    // setUp receives a bare pointer, so this reference keeps the stage alive through the last
    // measurement in TearDown.
    rt::Ref<rt::Stage> stage;
    std::vector<SizeEvent> events;

private:
    rt::EventDispatcher::Handle resizing_ = 0, resized_ = 0;
};

}  // namespace

TEST_F(StageManagerTest, AWiderScreenGivesExtraWidthInDesignUnits) {
    // The scale is min(1536 / 480, 2048 / 800) = min(3.2, 2.56) = 2.56, so the height fits exactly
    // and the width shows 1536 / 2.56 = 600 units.
    start(1536, 2048);
    EXPECT_EQ(StageManager::stageWidth0, 480);
    EXPECT_EQ(StageManager::stageHeight0, 800);
    EXPECT_EQ(StageManager::stageWidth, 600);
    EXPECT_EQ(StageManager::stageHeight, 800);
    EXPECT_EQ(StageManager::stageRect(), rt::Rectangle(0, 0, 600, 800));
    EXPECT_EQ(StageManager::stageOldRect(), rt::Rectangle(0, 0, 480, 800));
    EXPECT_EQ(StageManager::stageDelta(), rt::Rectangle(0, 0, 120, 0));
    // The 120 extra units are split evenly, so the visible area starts 60 units left of the
    // design's origin.
    EXPECT_EQ(StageManager::stageVisibleArea(), rt::Rectangle(-60, 0, 600, 800));
    EXPECT_DOUBLE_EQ(StageManager::stageScaleWidth, 1.25);
    EXPECT_DOUBLE_EQ(StageManager::stageScaleHeight, 1.0);

    // The visible area is what the runtime shows: its corners land on the screen's corners.
    const rt::Matrix toScreen = stage->screenMatrix();
    EXPECT_NEAR(toScreen.transformPoint(rt::Point(-60, 0)).x, 0, 1e-9);
    EXPECT_NEAR(toScreen.transformPoint(rt::Point(540, 800)).x, 1536, 1e-9);
}

TEST_F(StageManagerTest, StartMeasuresTwiceAndLaterOnlyWhenTheScreenChanges) {
    start(960, 1600);  // the design's proportions
    rt::Clock::runDue();
    EXPECT_EQ(StageManager::deltaStageWidth, 0);
    EXPECT_EQ(StageManager::deltaStageHeight, 0);
    EXPECT_EQ(StageManager::stageScaleWidth, 1);
    ASSERT_EQ(events.size(), 4u) << "once at set-up, once from the zero-delay timer";
    EXPECT_EQ(events[0].type, StageManagerEvent::STAGE_RESIZING);
    EXPECT_EQ(events[1].type, StageManagerEvent::STAGE_RESIZED);
    EXPECT_EQ(events[1].rect, rt::Rectangle(0, 0, 960, 1600)) << "the measured screen in pixels";
    // Nothing was laid out before the first RESIZING, so its size is NaN, which needs isnan
    // because NaN never equals itself.
    EXPECT_TRUE(std::isnan(events[0].rect.width));

    frames(3);
    EXPECT_EQ(events.size(), 4u) << "an unchanged screen is not measured again";

    events.clear();
    // The turn makes the screen 1600 × 960, so the scale becomes min(1600 / 480, 960 / 800) = 1.2.
    stage->setOrientation(rt::StageOrientation::ROTATED_LEFT);
    frames(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].rect.x, 0) << "RESIZING carries the old layout's corner";
    EXPECT_EQ(StageManager::stageWidth, 1333);  // 1600 / (960 / 800), rounded
    EXPECT_EQ(StageManager::deltaStageWidth, 853);
    // The rectangle mixes units: the corner is in design units, -853 / 2 = -426.5, while the size
    // is in screen pixels.
    EXPECT_EQ(events[1].rect, rt::Rectangle(-426.5, 0, 1600, 960));

    StageManager::deactiveRotationListening();
    events.clear();
    stage->setOrientation(rt::StageOrientation::DEFAULT);
    frames(2);
    EXPECT_TRUE(events.empty());
    StageManager::controllStageSizes();
    EXPECT_EQ(count(StageManagerEvent::STAGE_RESIZED), 1) << "an explicit measurement still works";
    EXPECT_EQ(StageManager::deltaStageWidth, 0);
}

TEST_F(StageManagerTest, ADebugSizeDrivesTheLayoutWhileEventsReportTheRealScreen) {
    start(1536, 2048, 800, 480);
    // 800 × 480 against 480 × 800: scale min(1.667, 0.6) = 0.6.
    EXPECT_EQ(StageManager::stageWidth, 1333);
    EXPECT_EQ(StageManager::stageHeight, 800);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().rect.width, 1536);
    EXPECT_EQ(events.back().rect.height, 2048);
}

TEST_F(StageManagerTest, AnchoredObjectsKeepTheirDistanceToTheScreenEdges) {
    auto left = box(10, 100, 50, 20, u"leftButton"_qs);
    auto right = box(400, 100, 50, 20, u"rightButton"_qs);
    auto bar = box(0, 0, 480, 40, u"topBar"_qs);
    auto middle = box(200, 300, 10, 10, u"middle"_qs);
    auto scaled = rt::make<rt::Sprite>();
    scaled->setScaleX(2);
    scaled->setScaleY(2);
    // Shares its name with the box placed directly on the stage, so a single rule has to move
    // both, each in its own parent's units.
    auto inScaled = box(100, 10, 10, 10, u"rightButton"_qs);
    scaled->addChild(inScaled.get());

    start(1536, 2048);  // 120 extra design units of width
    // The objects are on the stage before any rule exists, so it is the walk made by each add()
    // that finds them.
    for (auto* o : std::initializer_list<rt::DisplayObject*>{left.get(), right.get(), bar.get(), middle.get(), scaled.get()})
        stage->addChild(o);
    StageManager::add(u"leftButton"_qs, -1);
    StageManager::add(u"rightButton"_qs, 1);
    StageManager::add(u"topBar"_qs, -1, -1, true);
    StageManager::add(u"middle"_qs);

    // Half of the 120 extra units lies on each side: -1 moves an object by -60, 1 moves it by +60,
    // and no anchor leaves it alone.
    EXPECT_EQ(left->x(), -50);
    EXPECT_EQ(right->x(), 460);
    EXPECT_EQ(bar->x(), -60);
    EXPECT_DOUBLE_EQ(bar->scaleX(), 1.25) << "the bar now spans the whole screen";
    EXPECT_EQ(bar->scaleY(), 1);
    EXPECT_EQ(middle->x(), 200);
    EXPECT_EQ(inScaled->x(), 130) << "60 stage units are 30 in a parent scaled by 2";
}

TEST_F(StageManagerTest, WhichObjectsAreAnchored) {
    start(1536, 2048);
    // These rules are registered before any object bears the names, so the first checks below
    // cover objects arriving later.
    StageManager::add(u"instance7"_qs, -1);
    StageManager::add(u"late"_qs, 1);
    StageManager::add(u"inner"_qs, 1);

    auto unnamed = box(10, 10, 10, 10, u"instance7"_qs);
    stage->addChild(unnamed.get());
    EXPECT_EQ(unnamed->x(), 10) << "automatic instance names are never anchored";

    auto late = clip(u"late"_qs);
    auto inner = clip(u"inner"_qs);
    late->addChild(inner.get());
    stage->addChild(late.get());
    EXPECT_EQ(late->x(), 60) << "a named clip added later is anchored";
    EXPECT_EQ(inner->x(), 0) << "what it held before reaching the stage is not examined";

    auto sprite = box(0, 0, 5, 5, u"late"_qs);
    stage->addChild(sprite.get());
    EXPECT_EQ(sprite->x(), 0) << "only clips are examined as they arrive";
    // No object has this name; the call is made for its walk, which applies the earlier "late"
    // rule to the sprite.
    StageManager::add(u"nothing"_qs);
    EXPECT_EQ(sprite->x(), 60) << "every rule walks the whole display list";
}

TEST_F(StageManagerTest, RulesWaitWhileLocked) {
    start(1536, 2048);
    auto left = box(10, 0, 10, 10, u"left"_qs);
    stage->addChild(left.get());
    StageManager::lock();
    StageManager::add(u"left"_qs, -1);
    EXPECT_EQ(left->x(), 10);
    StageManager::unLock();
    EXPECT_EQ(left->x(), -50);
}

TEST_F(StageManagerTest, AnItemIsPlacedOncePerLayoutAndForgottenOffTheStage) {
    start(1536, 2048);
    auto left = box(10, 0, 10, 10, u"left"_qs);
    stage->addChild(left.get());
    StageManager::add(u"left"_qs, -1);
    ASSERT_EQ(left->x(), -50);
    ASSERT_EQ(StageManager::Items.size(), 1u);

    left->setX(200);
    StageManager::add(u"other"_qs);
    EXPECT_EQ(left->x(), 200) << "the same deltas place nothing again";

    stage->removeChild(left.get());
    EXPECT_TRUE(StageManager::Items.empty());
    stage->addChild(left.get());
    ASSERT_EQ(StageManager::Items.size(), 0u) << "sprites coming back are found by the next walk";
    StageManager::add(u"again"_qs);
    ASSERT_EQ(StageManager::Items.size(), 1u);
    // The base is the position at registration, 200 - 60 = 140, and not the original 10.
    EXPECT_EQ(left->x(), 140) << "registered afresh from where it stood";
}
