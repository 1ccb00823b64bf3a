// One row on its own: which elements of its art it fills, when a tap navigates, the tap that
// ends a scroll begun inside it, and its own timeline and strip following a slide.
#include <gtest/gtest.h>

#include "Layout/LinkItemButtons.h"
#include "ListTestSupport.h"
#include "Tolvar/ScrollQV.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/text/TextField.h"

using listtest::tick;
using rt::make;
using rt::Ref;

namespace {

const char* const kRowArt = R"(<library>
  <symbol class="TestRowNestedImage" base="Layout.LinkItem">
    <rect width="300" height="100"/>
    <clip name="frame_mc"><use symbol="LightImage4" name="icon_mc"/></clip>
  </symbol>
  <symbol class="TestRowTwoNestedImages" base="Layout.LinkItem">
    <rect width="300" height="100"/>
    <clip name="a_mc"><use symbol="LightImage4"/></clip>
    <clip name="b_mc"><use symbol="LightImage4"/></clip>
  </symbol>
  <symbol class="TestRowTitleAndParagraph" base="Layout.LinkItem">
    <rect width="300" height="100"/>
    <use symbol="TitleText_1" name="title_mc"/>
    <use symbol="appManager.displayContentElemets.TextParag" name="parag_mc" y="50"/>
  </symbol>
  <symbol class="TestRowEleven" base="Layout.LinkItem" length="11">
    <rect width="300" height="100"/>
  </symbol>
</library>)";

struct LinkItemTest : listtest::ListTest {
    void SetUp() override {
        ListTest::SetUp();
        static const bool loaded = rt::ArtLibrary::loadText(QString::fromUtf8(kRowArt), QString(), u"row tests"_qs);
        ASSERT_TRUE(loaded) << rt::ArtLibrary::errors().join(u'\n').toStdString();
        stage->addEventListener(AppEvent::PAGE_CHANGES, [this](rt::Event& e) {
            if (auto* c = dynamic_cast<AppEventContent*>(&e)) opened << c->linkData->id;
        });
    }
    Ref<LinkItem> row(const QString& className) {
        Ref<rt::Object> made = rt::ClassRegistry::create(className);
        Ref<LinkItem> item(dynamic_cast<LinkItem*>(made.get()));
        stage->addChild(item.get());
        return item;
    }
    static Ref<LinkData> link(const QString& id) {
        auto l = make<LinkData>();
        l->id = id;
        l->name = id;
        return l;
    }
    void tap(LinkItem& item) {
        stage->sendMouseDown(item.x() + 20, item.y() + 20);
        stage->sendMouseUp(item.x() + 20, item.y() + 20);
    }
    QStringList opened;
};

TEST_F(LinkItemTest, FindsItsElements) {
    auto nested = row(u"TestRowNestedImage"_qs);
    EXPECT_TRUE(dynamic_cast<LightImage*>(nested->myImage.get())) << "the only picture, however deep";
    EXPECT_FALSE(row(u"TestRowTwoNestedImages"_qs)->myImage) << "two pictures, neither a direct child";

    auto both = row(u"TestRowTitleAndParagraph"_qs);
    ASSERT_TRUE(both->myTitle && both->myParag);
    const int paragraphParts = both->myParag->numChildren();
    both->setUp(link(u"letters"_qs));
    EXPECT_FALSE(both->myTitle->text().isEmpty());
    EXPECT_EQ(both->myParag->numChildren(), paragraphParts) << "the title wins";
    EXPECT_TRUE(both->myParag->myTextTF->text().isEmpty());
    EXPECT_TRUE(both->buttonMode());
    EXPECT_FALSE(both->mouseChildren());
}

// A row navigates only while it rests at home; one never placed counts as home.
TEST_F(LinkItemTest, ATapNavigatesOnlyFromHome) {
    auto item = row(u"TestRow100"_qs);
    item->setUp(link(u"a"_qs));
    tap(*item);
    EXPECT_EQ(opened, QStringList{u"a"_qs}) << "never placed";

    item->setX(100);
    item->slideHorizontal(-0.3, 200, true);
    tick(2);
    tap(*item);
    EXPECT_EQ(opened.size(), 1) << "slid";
    item->slideHorizontal(0, 0, true);
    tick(2);
    tap(*item);
    EXPECT_EQ(opened.size(), 1) << "still easing home";
    tick(40);
    EXPECT_EQ(item->X0, 100);
    EXPECT_EQ(item->y(), 0) << "a row never placed on y keeps it";
    tap(*item);
    EXPECT_EQ(opened.size(), 2);
}

// A drag inside the row that became a scroll does not end in a tap; the next tap, a tick later, does.
TEST_F(LinkItemTest, TheReleaseThatEndsAScrollInsideIsNoTap) {
    auto item = row(u"TestRow100"_qs);
    item->setUp(link(u"b"_qs));
    stage->sendMouseDown(20, 20);
    item->dispatchEvent(make<rt::Event>(ScrollQV::LOCK_SCROLL_TILL_MOUSE_UP, true));
    stage->sendMouseUp(20, 20);
    EXPECT_TRUE(opened.isEmpty());
    tick();
    tap(*item);
    EXPECT_EQ(opened, QStringList{u"b"_qs});
}

// The row's own timeline and its strip follow the size of the slide.
TEST_F(LinkItemTest, TheTimelinesFollowTheSlide) {
    auto plain = row(u"TestRow100"_qs);
    plain->slideHorizontal(-1, 100, true);
    tick(30);
    EXPECT_EQ(plain->currentFrame(), 1);

    auto item = row(u"TestRowEleven"_qs);
    item->myButtons = Ref<LinkItemButtons>(dynamic_cast<LinkItemButtons*>(rt::ClassRegistry::create(u"TestStrip"_qs).get()));
    stage->addChild(item->myButtons.get());
    for (const auto& [ratio, frame, strip] : {std::tuple{-0.5, 6, 3}, std::tuple{-2.0, 11, 6}, std::tuple{0.0, 1, 1}}) {
        item->slideHorizontal(ratio, 100, true);
        tick(40);
        EXPECT_EQ(item->currentFrame(), frame) << ratio;
        EXPECT_EQ(item->myButtons->currentFrame(), strip) << ratio;
    }
    EXPECT_THROW(item->slideVertical(10), rt::Error);
}

// Nothing keeps a dropped row or strip running: a row that slid and a strip that never reached
// the stage are gone once nobody holds them.
TEST_F(LinkItemTest, DroppedRowsAndStripsDoNotLiveOn) {
    rt::WeakRef<LinkItem> slid;
    rt::WeakRef<LinkItemButtons> strip;
    {
        auto item = row(u"TestRow100"_qs);
        item->setX(0);
        item->slideHorizontal(-0.5, 100, true);
        tick(3);
        stage->removeChild(item.get());
        slid = item;
        Ref<LinkItemButtons> unused(dynamic_cast<LinkItemButtons*>(rt::ClassRegistry::create(u"TestStrip"_qs).get()));
        strip = unused;
    }
    tick();
    EXPECT_TRUE(slid.expired());
    EXPECT_TRUE(strip.expired());
}

}  // namespace
