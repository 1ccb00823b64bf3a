// The list on a bare stage: which rows exist where, the scroll extent before the rows exist, the
// band in which far rows are dropped and near ones made again, the position kept per page id,
// paging, grids, spacing, re-stacking after a row changes height, swipes and pulls.
#include <gtest/gtest.h>

#include "Layout/LinkItemButtons.h"
#include "ListTestSupport.h"
#include "Tolvar/ScrollQV.h"
#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"

using listtest::tick;
using rt::make;
using rt::Ref;

namespace {

struct DynamicLinksTest : listtest::ListTest {};

// 25 records, 100-unit rows, an area 600 tall: rows are made while the sensor lies above the
// area's bottom; the background already spans all 25.
TEST_F(DynamicLinksTest, MakesRowsUntilTheSensorPassesTheAreaAndSpansAllRecords) {
    auto l = list();
    l->setUp(listtest::page(25));
    EXPECT_EQ(ys(*l), (std::vector<double>{20, 140, 260, 380, 500}));
    EXPECT_EQ(l->linksSensor->y(), 620);
    EXPECT_EQ(extent(*l), 620 + 20 * 120);
    EXPECT_EQ(l->linksInterfaceStorage.front()->x(), 310) << "one column, centred";
    EXPECT_EQ(l->length(), 25u);
    tick(3);
    EXPECT_EQ(l->linksInterfaceStorage.size(), 5u) << "nothing more until the list scrolls";
}

// 100 records scrolled 5000 down: rows whose lower edge lies more than 4000 above the area are
// dropped; scrolling back, a row is made anew once its lower edge is within three row lengths.
TEST_F(DynamicLinksTest, DropsFarRowsAndMakesThemAgainWhenTheyComeNear) {
    auto l = list();
    l->setUp(listtest::page(100));
    l->lockScroll(0, -5000);
    tick();
    ASSERT_GE(l->linksInterfaceStorage.size(), 47u);
    for (const auto& item : l->linksInterfaceStorage) {
        const bool far = item->y() - 5000 + 100 < -4000;
        EXPECT_EQ(item->visible(), !far) << item->y();
        EXPECT_EQ(item->parent() != nullptr, !far) << item->y();
    }
    const Ref<LinkItem> before = l->linksInterfaceStorage[6];  // y 740
    ASSERT_FALSE(before->visible());

    l->lockScroll(0, -900);
    tick();
    for (const auto& item : l->linksInterfaceStorage) {
        if (item->y() > 900) continue;
        const bool near = item->y() - 900 + 100 >= -300;
        EXPECT_EQ(item->visible(), near) << "between the bands nothing changes: " << item->y();
    }
    const Ref<LinkItem> after = l->linksInterfaceStorage[6];
    EXPECT_NE(after.get(), before.get()) << "a fresh item";
    EXPECT_TRUE(after->visible());
    EXPECT_EQ(after->y(), 740);
    EXPECT_EQ(after->myIndex, 6u);
    EXPECT_EQ(after->myLinkData->id, u"r6"_qs);
}

// The content offset is kept per page id while the application runs; "" keeps nothing.
TEST_F(DynamicLinksTest, RemembersThePositionPerPageId) {
    auto l = list();
    l->setUp(listtest::page(40, u"X"_qs));
    l->lockScroll(0, -1200);
    stage->removeChild(l.get());
    EXPECT_EQ(DynamicLinks::scrollPosesObject.value(u"X"_qs), -1200);

    stage->addChild(l.get());
    l->setUp(listtest::page(40, u"X"_qs));
    EXPECT_EQ(l->linksContainer->y(), -1200);
    EXPECT_GT(l->linksInterfaceStorage.size(), 12u) << "rows made down to the restored place";

    l->setUp(listtest::page(40, u"Y"_qs));
    EXPECT_EQ(l->linksContainer->y(), 0);
    l->setUp(listtest::page(40, QString()));
    EXPECT_FALSE(DynamicLinks::scrollPosesObject.contains(QString()));
}

// The page-side sequence of a paged list.
TEST_F(DynamicLinksTest, AsksForMoreAtTheEndAndStopsAfterNoMoreLinks) {
    auto l = list();
    int asked = 0;
    auto spinner = make<rt::Sprite>();
    l->setUp(listtest::page(2));
    l->canGetMore([&] { ++asked; }, spinner);
    tick();
    EXPECT_EQ(asked, 1) << "the next frame's request reaches the function given after setUp";
    EXPECT_TRUE(spinner->visible());
    EXPECT_EQ(spinner->parent(), l->linksContainer.get());
    EXPECT_EQ(spinner->y(), l->linksSensor->y());
    tick(3);
    EXPECT_EQ(asked, 1) << "one request until the page answers";

    l->addLink(listtest::records(1, 2));
    tick();
    EXPECT_EQ(ys(*l), (std::vector<double>{20, 140, 260}));
    EXPECT_EQ(asked, 2) << "used up again: the next request";

    l->addLink(listtest::records(3, 3));
    tick();
    EXPECT_EQ(ys(*l), (std::vector<double>{20, 140, 260, 380, 500}));
    EXPECT_FALSE(spinner->visible()) << "hidden once the first new row was made";
    EXPECT_EQ(l->length(), 6u);

    l->noMoreLinks();
    l->lockScroll(0, -400);
    tick(5);
    EXPECT_EQ(l->linksInterfaceStorage.size(), 6u);
    EXPECT_EQ(asked, 2) << "no request after the end";
    EXPECT_FALSE(spinner->visible());
}

// Three per row: 3 + 3 + 1, the single one in the first column; two more fill that row.
TEST_F(DynamicLinksTest, FillsAGridRowByRowAndCompletesAnOpenRow) {
    auto l = list();
    l->iconsPerLine = 3;
    l->setUp(listtest::page(7));
    ASSERT_EQ(l->linksInterfaceStorage.size(), 7u);
    std::vector<std::pair<double, double>> at;
    for (const auto& item : l->linksInterfaceStorage) at.emplace_back(item->x(), item->y());
    const std::vector<std::pair<double, double>> expected{{105, 20},  {310, 20},  {515, 20}, {105, 140},
                                                          {310, 140}, {515, 140}, {105, 260}};
    EXPECT_EQ(at, expected);
    EXPECT_EQ(l->linksSensor->y(), 260) << "an open row keeps the sensor at its start";

    l->addLink(listtest::records(2, 7));
    tick();
    ASSERT_EQ(l->linksInterfaceStorage.size(), 9u);
    EXPECT_EQ(l->linksInterfaceStorage[7]->x(), 310);
    EXPECT_EQ(l->linksInterfaceStorage[8]->x(), 515);
    EXPECT_EQ(l->linksInterfaceStorage[8]->y(), 260);
    EXPECT_EQ(l->linksSensor->y(), 380);
}

TEST_F(DynamicLinksTest, SpacingOfTheListAppliesToRowsButNotToTheEstimate) {
    auto l = list();
    l->changeDeltaXY(NAN, 40);
    EXPECT_EQ(l->myDeltaX, 20);
    l->setUp(listtest::page(25));
    EXPECT_EQ(ys(*l), (std::vector<double>{40, 180, 320, 460}));
    EXPECT_EQ(l->linksSensor->y(), 600);
    EXPECT_EQ(extent(*l), 600 + 21 * 120);
}

// A row that doubles its height and says so pushes every later row down; the event stops at the
// list.
TEST_F(DynamicLinksTest, RestacksWhenARowChangesItsHeight) {
    auto l = list();
    l->setUp(listtest::page(25));
    int heardAbove = 0;
    stage->addEventListener(DynamicLinks::UPDATE_LINKS_POSITION, [&](rt::Event&) { ++heardAbove; });
    auto grown = l->linksInterfaceStorage[1];
    auto taller = make<rt::Shape>();
    taller->graphics()->beginFill(0x00ff00);
    taller->graphics()->drawRect(0, 0, 100, 200);
    grown->addChild(taller.get());
    grown->dispatchEvent(make<rt::Event>(DynamicLinks::UPDATE_LINKS_POSITION, true));
    EXPECT_EQ(ys(*l), (std::vector<double>{20, 140, 360, 480, 600}));
    EXPECT_EQ(l->linksSensor->y(), 720);
    EXPECT_EQ(heardAbove, 0);
    tick();
    EXPECT_EQ(l->linksInterfaceStorage.size(), 5u) << "the next row would start below the area";
}

struct SwipeTest : DynamicLinksTest {
    void SetUp() override {
        DynamicLinksTest::SetUp();
        l = list(u"TestSwipeList"_qs);
        l->setUp(listtest::page(5));
    }
    /// A press in row `row` at x, a move left by `by` in steps, the release.
    void swipe(int row, double by, double x = 600) {
        const double y = 20 + row * 120 + 50;
        stage->sendMouseDown(x, y);
        for (int i = 1; i <= 8; ++i) {
            stage->sendMouseMove(x - by * i / 8, y);
            tick();
        }
        stage->sendMouseUp(x - by, y);
    }
    LinkItem& row(int i) { return *l->linksInterfaceStorage[size_t(i)]; }
    Ref<DynamicLinks> l;
};

// Released after 80 units the row eases home; after 120 it eases open by the strip's width.
TEST_F(SwipeTest, AShortSwipeSlidesBackAndALongOneOpensTheRow) {
    EXPECT_TRUE(l->activeSlideButtons);
    EXPECT_EQ(l->linkItemButtonsWidth, 200);
    swipe(1, 80);
    ASSERT_TRUE(row(1).myButtons);
    EXPECT_EQ(row(1).myButtons->x(), 520) << "the strip lies under the row's right end";
    EXPECT_EQ(row(1).myButtons->y(), 140);
    tick(40);
    EXPECT_NEAR(row(1).x(), 0, 1);
    EXPECT_EQ(row(1).Xn, 0);

    swipe(2, 120);
    tick(40);
    EXPECT_EQ(row(2).Xn, -200);
    EXPECT_NEAR(row(2).x(), -200, 1);
    EXPECT_EQ(row(2).myButtons->currentFrame(), 6) << "the strip fully shown";
}

// A press on the uncovered strip of an open row neither closes it nor starts a swipe; a press on
// any other row closes it.
TEST_F(SwipeTest, APressBesideAnOpenRowKeepsItOpenAndAnotherRowClosesIt) {
    swipe(0, 160);
    tick(40);
    ASSERT_NEAR(row(0).x(), -200, 1);
    stage->sendMouseDown(650, 70);
    stage->sendMouseMove(600, 70);
    tick(20);
    stage->sendMouseUp(600, 70);
    tick(20);
    EXPECT_NEAR(row(0).x(), -200, 1);

    stage->sendMouseDown(300, 190);
    stage->sendMouseUp(300, 190);
    tick(40);
    EXPECT_NEAR(row(0).x(), 0, 1);
    EXPECT_EQ(row(0).Xn, row(0).X0);
}

// Pulling the content past its start by 1.5 reloader heights and letting go asks for a reload
// once; 0.8 of a height does not.
TEST_F(DynamicLinksTest, APullPastOneReloaderHeightAsksForAReload) {
    for (const double pull : {0.8, 1.5}) {
        SCOPED_TRACE(pull);
        auto l = list();
        l->setUp(listtest::page(10));
        auto reloader = rt::ArtLibrary::instantiate(u"TestReloader"_qs);
        l->addReloadFeature(Ref<rt::MovieClip>(dynamic_cast<rt::MovieClip*>(reloader.get())));
        EXPECT_EQ(l->reloaderMC->y(), -32);
        int reloads = 0;
        l->addEventListener(DynamicLinks::RELOAD_REQUIRED, [&](rt::Event&) { ++reloads; });

        // Drag down until the content stands `pull` heights past its start.
        tick(2);
        stage->sendMouseDown(360, 300);
        double y = 300;
        while (l->linksContainer->y() < pull * 64 && y < 1000) {
            y += 4;
            stage->sendMouseMove(360, y);
            tick();
        }
        tick(4);
        EXPECT_NEAR(l->linksContainer->y(), pull * 64, 8);
        EXPECT_GT(l->reloaderMC->currentFrame(), 1) << "the clip shows the pull";
        stage->sendMouseUp(360, y);
        tick(30);
        EXPECT_EQ(reloads, pull >= 1 ? 1 : 0);
        EXPECT_NEAR(l->linksContainer->y(), 0, 1) << "springs back";
        stage->removeChild(l.get());
    }
}

TEST_F(DynamicLinksTest, AListWithoutRecordsShowsItsEmptyStateAndArtWithoutARowIsRefused) {
    rt::ArtLibrary::loadText(uR"(<library><symbol class="TestEmptyList" base="Layout.DynamicLinks">
        <rect width="720" height="600" alpha="0"/><use symbol="TestRow100"/>
        <clip name="no_link_mc"><rect width="10" height="10"/></clip></symbol>
      <symbol class="TestNoRowList" base="Layout.DynamicLinks"><rect width="720" height="600"/></symbol></library>)"_qs);
    auto l = list(u"TestEmptyList"_qs);
    l->setUp(listtest::page(0));
    EXPECT_EQ(l->noLinksMC->parent(), l.get());
    EXPECT_EQ(l->linksInterfaceStorage.size(), 0u);
    l->setUp(listtest::page(3));
    EXPECT_EQ(l->noLinksMC->parent(), nullptr);
    EXPECT_EQ(l->linksInterfaceStorage.size(), 3u);

    EXPECT_THROW(rt::ClassRegistry::create(u"TestNoRowList"_qs), rt::Error);
}

}  // namespace
