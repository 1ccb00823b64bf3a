/*
 * Checks what page-change events carry as soon as they are built: their type, their id and the
 * link data behind them. The fixture writes a table with the single page a and loads it before
 * each test, because a content event takes its type from the page record that its link's id finds.
 * The events are inspected directly and never dispatched.
 */
#include <gtest/gtest.h>

#include "appManager/event/AppEventContent.h"
#include "contents/Contents.h"
#include "support/ContentTestSupport.h"

namespace {
struct AppEventTest : roottest::ContentTest {
    void SetUp() override {
        ContentTest::SetUp();
        writeData(roottest::pageTable({R"(<page id="a"><type>tests.Page</type></page>)"}));
        Contents::setUp();
    }
};
}  // namespace

TEST_F(AppEventTest, APlainEventDefaultsToTheHomeState) {
    AppEvent plain;
    EXPECT_EQ(plain.type(), AppEvent::PAGE_CHANGES);
    EXPECT_EQ(plain.myType, QStringLiteral("home"));
    EXPECT_EQ(plain.myID, QStringLiteral("home"));
    EXPECT_FALSE(plain.reload);
    EXPECT_TRUE(plain.bubbles());
    AppEvent typed(QStringLiteral("tests.Page"), AppEvent::APP_STARTS);
    EXPECT_EQ(typed.myID, QStringLiteral("tests.Page")) << "without an id the id is the page type";
}

TEST_F(AppEventTest, ARefreshEventSkipsTheHistoryAndSurvivesACopy) {
    auto refresh = AppEvent::refreshEvent();
    EXPECT_EQ(refresh->myType, AppEvent::refresh);
    EXPECT_EQ(refresh->myID, AppEvent::id_not_set);
    ASSERT_TRUE(dynamic_cast<AppEventContent*>(refresh.get()));
    EXPECT_TRUE(static_cast<AppEventContent*>(refresh.get())->SkipHistory);
    EXPECT_TRUE(AppEvent::isRefereshEvent(*refresh));
    auto copy = refresh->clone();
    EXPECT_FALSE(dynamic_cast<AppEventContent*>(copy.get())) << "a copy is a plain AppEvent";
    // The copy is no longer an AppEventContent, so the check has to work from what the plain event
    // keeps.
    EXPECT_TRUE(AppEvent::isRefereshEvent(static_cast<AppEvent&>(*copy)));
}

TEST_F(AppEventTest, AContentEventCarriesACopyOfItsLinkAndThePageRecord) {
    auto link = rt::make<LinkData>();
    link->id = QStringLiteral("a");
    AppEventContent event(link);
    EXPECT_EQ(event.myType, QStringLiteral("tests.Page"));
    EXPECT_EQ(event.myID, QStringLiteral("a"));
    EXPECT_NE(event.linkData.get(), link.get());
    // currentLink is static and is set while the event is built, so constructing one moves it even
    // without a dispatch.
    EXPECT_EQ(AppEventContent::currentLink.get(), event.linkData.get());
    EXPECT_EQ(AppEventContent::currentPage(), QStringLiteral("a"));

    auto home = rt::make<LinkData>();
    home->id = QStringLiteral("home");
    AppEventContent toHome(home);
    // The constructor writes level 0 into the link passed in as well as into the event's copy, so
    // building the event changes the caller's record.
    EXPECT_EQ(home->level, 0) << "a link home cuts the history back to it";
    EXPECT_EQ(toHome.linkData->level, 0);

    auto unknown = rt::make<LinkData>();
    unknown->id = QStringLiteral("nowhere");
    AppEventContent lost(unknown);
    EXPECT_EQ(lost.myType, QString()) << "the empty record's type";
    AppEventContent empty(rt::make<LinkData>());
    EXPECT_EQ(empty.myID, QString()) << "an empty link id is not replaced by the page type";
}
