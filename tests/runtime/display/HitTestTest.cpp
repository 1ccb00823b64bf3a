// Which object takes the pointer, and which objects lie under a point.
#include <functional>

#include "DisplayTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"

using namespace displaytest;
using rt::make;
using rt::Ref;

namespace {

// Presses the stage at a point and compares the event's target with the object expected to take
// the pointer; the last test asks the stage for the list of objects under a point instead. Tests
// stack boxes on the stage, where a child added later lies above the earlier ones. pressTarget
// listens on the stage alone and leaves no listener or held button behind, so a test can change a
// property and press again.
struct HitTesting : DisplayTest {
    Ref<rt::Stage> stage = makeStage();

    // The target of a press at the point.
    rt::Object* pressTarget(double x, double y) {
        // Stays null if no press event reaches the stage, which no expected object would equal.
        rt::Object* target = nullptr;
        auto note = [&](rt::Event& e) { target = e.target(); };
        // The stage hears its own events at the target phase, everyone else's while capturing.
        auto capture = stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, note, true);
        auto atStage = stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, note, false);
        stage->sendMouseDown(x, y);
        // Releases at the same point, so the next call starts with the button up.
        stage->sendMouseUp(x, y);
        // Both listeners write to the local target through a reference, so they have to go before
        // this method returns.
        stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, capture, true);
        stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, atStage, false);
        return target;
    }
};

}  // namespace

TEST_F(HitTesting, TheTopmostDrawnContentTakesThePointerUnlessItLetsItThrough) {
    struct Case {
        const char* what;
        std::function<void(rt::Sprite& cover)> setUp;
        bool coverTakesIt;
    };
    const Case cases[] = {
        {"an opaque cover", [](rt::Sprite&) {}, true},
        {"a cover of alpha 0", [](rt::Sprite& c) { c.setAlpha(0); }, true},
        {"an invisible cover", [](rt::Sprite& c) { c.setVisible(false); }, false},
        {"a cover that is not mouse-enabled", [](rt::Sprite& c) { c.setMouseEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // Empties the stage, since a cover left from the previous case would lie beneath the new
        // pair.
        stage->removeChildren();
        auto below = box(0, 0, 100, 100, 0xFF0000);
        auto cover = box(0, 0, 100, 100, 0x0000FF);
        stage->addChild(below.get());
        stage->addChild(cover.get());
        c.setUp(*cover);
        EXPECT_EQ(pressTarget(50, 50), c.coverTakesIt ? cover.get() : below.get()) << c.what;
    }
}

TEST_F(HitTesting, AFillOfAlphaZeroTakesTheReleaseOfADrag) {
    auto item = box(0, 0, 100, 100, 0xFF0000);
    // The cover is transparent twice over: its fill has alpha 0.5 and the object itself then gets
    // alpha 0.
    auto locker = box(0, 0, 100, 100, 0xFF0000, 0.5);
    locker->setAlpha(0);  // invisible, yet it swallows the pointer
    stage->addChild(item.get());
    stage->addChild(locker.get());
    int itemClicks = 0;
    item->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++itemClicks; });
    stage->sendMouseDown(10, 10);
    // Press and release both fall within the item's 100 by 100 area, so the item would count a
    // click if the cover let the pointer through.
    stage->sendMouseUp(60, 10);
    EXPECT_EQ(itemClicks, 0);
    EXPECT_EQ(pressTarget(10, 10), locker.get());
}

TEST_F(HitTesting, ContainersAndTheirChildren) {
    auto parent = make<rt::Sprite>();
    auto child = box(10, 10, 30, 30, 0x00FF00);
    auto art = make<rt::Shape>();
    art->graphics()->beginFill(0x0000FF);
    // The art covers x 50 to 80, clear of the child at 10 to 40, so a press meets one or the
    // other.
    art->graphics()->drawRect(50, 10, 30, 30);
    parent->addChild(child.get());
    parent->addChild(art.get());
    stage->addChild(parent.get());

    EXPECT_EQ(pressTarget(20, 20), child.get());
    EXPECT_EQ(pressTarget(60, 20), parent.get());  // a shape takes the pointer for its container
    EXPECT_EQ(pressTarget(150, 120), stage.get());  // nothing there

    // The point (20, 20) is still over the child, but the parent now answers for it.
    parent->setMouseChildren(false);
    EXPECT_EQ(pressTarget(20, 20), parent.get());

    parent->setMouseChildren(true);
    parent->setMouseEnabled(false);
    EXPECT_EQ(pressTarget(20, 20), child.get());    // children still take it
    EXPECT_EQ(pressTarget(60, 20), stage.get());    // its own art lets it through
}

TEST_F(HitTesting, MasksClipHitsAndAreNeverHitThemselves) {
    auto below = box(0, 0, 200, 150, 0xFF0000);
    auto masked = box(0, 0, 100, 100, 0x00FF00);
    auto mask = box(0, 0, 50, 50, 0, 0);  // a mask of alpha 0 still clips
    stage->addChild(below.get());
    stage->addChild(masked.get());
    stage->addChild(mask.get());
    // The mask is also the topmost child of the stage. At (25, 25) all three boxes overlap, and
    // the hit must pass over the mask to reach the masked box.
    masked->setMask(mask.get());

    EXPECT_EQ(pressTarget(25, 25), masked.get());
    // (75, 75) is inside the masked box's 100 by 100 but outside the mask's 50 by 50, so the hit
    // falls through to the box below.
    EXPECT_EQ(pressTarget(75, 75), below.get());  // outside the mask
    masked->setMask(nullptr);
    EXPECT_EQ(pressTarget(25, 25), mask.get());   // no longer a mask: an ordinary cover again
    EXPECT_EQ(pressTarget(75, 75), masked.get());
}

TEST_F(HitTesting, ObjectsUnderAPointComeBottomFirstWhateverTheirMouseSettings) {
    auto back = box(0, 0, 100, 100);
    auto group = box(10, 10, 50, 50, 0x00FF00);
    auto inner = make<rt::Bitmap>(make<rt::BitmapData>(20, 20).get());
    // The bitmap sits at the group's origin, (10, 10) on the stage, and reaches to 30, so it
    // contains (15, 15).
    group->addChild(inner.get());
    group->setMouseEnabled(false);
    auto hidden = box(0, 0, 100, 100);
    hidden->setVisible(false);
    auto elsewhere = box(150, 0, 10, 10);
    for (auto* o : std::initializer_list<rt::DisplayObject*>{back.get(), group.get(), hidden.get(), elsewhere.get()})
        stage->addChild(o);

    const auto under = stage->getObjectsUnderPoint(rt::Point(15, 15));
    // The invisible box is left out although it covers the point, and the last box starts at x =
    // 150. The group still counts with its mouse disabled. The size is asserted because the
    // entries are indexed next.
    ASSERT_EQ(under.size(), 3u);
    EXPECT_EQ(under[0].get(), back.get());
    // A container's own drawing comes before its children, as it lies beneath them.
    EXPECT_EQ(under[1].get(), group.get());
    EXPECT_EQ(under[2].get(), inner.get());
}
