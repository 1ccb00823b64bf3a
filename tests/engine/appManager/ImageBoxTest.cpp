// The lazy picture box: it asks its loader for the picture only once it meets the stage
// rectangle (strictly: touching its edge is not enough), and not at all when it left the stage
// before that.
#include <gtest/gtest.h>

#include "appManager/displayContentElemets/ImageBox.h"
#include "netManager/ImageLoader.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"
#include "support/RootTestSupport.h"

using rt::make;
using rt::Ref;

namespace {

using roottest::tick;

struct ImageBoxTest : ::testing::Test {
    void SetUp() override {
        rt::ArtLibrary::loadDefault();
        stage->addChild(page.get());
    }
    void TearDown() override {
        ImageBox::setStageRectangle(std::nullopt);
        ImageBox::setPreLoader(nullptr);
        stage->removeChildren();
    }
    Ref<ImageBox> box(double y) {
        Ref<ImageBox> b(dynamic_cast<ImageBox*>(rt::ClassRegistry::create(u"ImageBox_1"_qs).get()));
        b->setY(y);
        page->addChild(b.get());
        return b;
    }
    /// Whether the box handed its address to its loader.
    static bool asked(const ImageBox& b) { return b.imageLoader && !b.imageLoader->onlineURL.isEmpty(); }

    Ref<rt::Stage> stage = make<rt::Stage>();
    Ref<rt::Sprite> page = make<rt::Sprite>();
};

TEST_F(ImageBoxTest, TakesItsSizeFromTheArtAndLoadsAtOnceWithoutARectangle) {
    auto b = box(0);
    EXPECT_EQ(b->W, 240);
    EXPECT_EQ(b->H, 160);
    b->setUp(u"http://127.0.0.1:1/p.png"_qs, true);
    EXPECT_EQ(b->imageLoader->myWidth, 240);
    EXPECT_EQ(b->imageLoader->myHeight, 160);
    EXPECT_TRUE(b->imageLoader->loadIn);
    EXPECT_FALSE(asked(*b));
    tick();
    EXPECT_TRUE(asked(*b));
}

// A box below the rectangle scrolled up: touching the edge does not load, one pixel more does.
TEST_F(ImageBoxTest, LoadsOnTheFrameItReallyEntersTheRectangle) {
    ImageBox::setStageRectangle(rt::Rectangle(0, 0, 768, 1024));
    auto b = box(1100);
    b->setUp(u"http://127.0.0.1:1/p.png"_qs);
    tick(2);
    EXPECT_FALSE(asked(*b));
    page->setY(-76);  // the box's top on the rectangle's bottom edge
    tick();
    EXPECT_FALSE(asked(*b));
    page->setY(-77);
    tick();
    EXPECT_TRUE(asked(*b));
}

TEST_F(ImageBoxTest, ABoxRemovedBeforeItCameIntoViewStaysUnloaded) {
    ImageBox::setStageRectangle(rt::Rectangle(0, 0, 768, 1024));
    auto b = box(2000);
    b->setUp(u"http://127.0.0.1:1/p.png"_qs);
    tick();
    page->removeChild(b.get());
    b->setY(0);
    page->addChild(b.get());
    tick(3);
    EXPECT_FALSE(asked(*b));

    // A second set-up replaces the loader and watches again.
    const ImageLoader* first = b->imageLoader.get();
    b->setUp(u"http://127.0.0.1:1/q.png"_qs, false, 100, 50);
    EXPECT_NE(b->imageLoader.get(), first);
    EXPECT_EQ(b->numChildren(), 1);
    tick();
    EXPECT_TRUE(asked(*b));
    EXPECT_EQ(b->imageLoader->myWidth, 100);
}

// The preloader set for all boxes shows in a box's middle from the moment it asks for its picture;
// a box set up without one shows nothing while it waits.
TEST_F(ImageBoxTest, APreloaderSetForAllBoxesShowsInTheMiddleWhileThePictureIsOnItsWay) {
    auto plain = box(0);
    plain->setUp(u"http://127.0.0.1:1/p.png"_qs);
    ImageBox::setPreLoader([]() -> rt::Ref<rt::DisplayObject> { return make<rt::Sprite>(); });
    auto waiting = box(200);
    waiting->setUp(u"http://127.0.0.1:1/q.png"_qs);
    tick();
    ASSERT_TRUE(asked(*plain) && asked(*waiting));
    EXPECT_EQ(plain->imageLoader->numChildren(), 0);
    ASSERT_EQ(waiting->imageLoader->numChildren(), 1);
    const rt::DisplayObject* preloader = waiting->imageLoader->getChildAt(0);
    EXPECT_TRUE(dynamic_cast<const rt::Sprite*>(preloader));
    EXPECT_EQ(preloader->x(), 120);
    EXPECT_EQ(preloader->y(), 80);
}

}  // namespace
