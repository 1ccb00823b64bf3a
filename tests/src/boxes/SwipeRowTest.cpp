// Swipe rows driven by the pointer on the virtual clock: a press that stays within 40 units is a
// tap, a swipe opens the row past a third of its 436-unit slide and closes it short of that, the
// click that ends a swipe does nothing, every button of both strips sends its action, a second
// row's swipe closes the first, and selecting an unread letter redraws it once in the read style.
#include <gtest/gtest.h>

#include <cmath>

#include "delmora/pages/SingleMailInterFace.h"
#include "delmora/pages/SingleMailItem.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "src/boxes/RowTestSupport.h"

using boxtest::letter;
using roottest::tick;

namespace {

struct SwipeRow : boxtest::RowTest {
    rt::Ref<SingleMailInterFace> renderer;
    std::vector<rt::Ref<SingleMailItem>> rows;
    boxtest::HeardLetters heard;

    void SetUp() override {
        RowTest::SetUp();
        heard.listen(page.get());
    }
    void TearDown() override {
        rows.clear();
        renderer = nullptr;
        RowTest::TearDown();
    }

    /// Rows stacked on the page as the list stacks them, each with its hit area.
    void addRows(int count, bool slideOptions = true) {
        renderer = rt::make<SingleMailInterFace>(768);
        double y = 0;
        for (int i = 0; i < count; ++i) {
            auto row = rt::make<SingleMailItem>(unsigned(i), letter(QString::fromUtf8("نامهٔ %1").arg(i), 100 + i), slideOptions, renderer);
            row->setY(y);
            page->addChild(row.get());
            row->graphics()->beginFill(0xFF0000, 0);
            row->graphics()->drawRect(0, 0, 768, row->height());
            row->graphics()->endFill();
            y += row->height();
            rows.push_back(row);
        }
    }
    /// A point of the row, in its own units, on the stage.
    rt::Point at(const SingleMailItem& row, double x) const {
        return row.localToGlobal(rt::Point(x, row.height() / 2));
    }
    void swipe(const SingleMailItem& row, double fromX, double dx) {
        roottest::drag(stage.get(), at(row, fromX), at(row, fromX + dx));
        tick(30);
    }
    void tapAt(const SingleMailItem& row, double x) {
        const rt::Point p = at(row, x);
        stage->sendMouseDown(p.x, p.y);
        stage->sendMouseUp(p.x, p.y);
        tick(2);
    }
};

TEST_F(SwipeRow, ShortMoveIsATapThatOpensTheLetter) {
    addRows(1);
    SingleMailItem& row = *rows[0];
    roottest::drag(stage.get(), at(row, 300), at(row, 330), 4);
    tick(10);
    EXPECT_DOUBLE_EQ(row.slideMC->x(), 0) << "30 units sideways do not move the letter";
    EXPECT_EQ(heard.actions, std::vector<int>{MailEvent::action_just_show_mail});
    EXPECT_EQ(heard.letters.at(0), row.myMail);
}

TEST_F(SwipeRow, ReleasePastAThirdOfTheSlideOpensOtherwiseCloses) {
    struct Case {
        double dx;
        unsigned mode;
        double rest;
    };
    const double open = SingleMailItem::maxSlidePose;
    for (const Case c : {Case{145, 0, 0}, Case{146, 3, open}, Case{300, 3, open}, Case{-145, 0, 0}, Case{-146, 5, -open}}) {
        heard.clear();
        page->removeChildren();
        rows.clear();
        addRows(1);
        SingleMailItem& row = *rows[0];
        swipe(row, 384, c.dx);
        EXPECT_EQ(row.mode, c.mode) << c.dx;
        EXPECT_NEAR(row.slideMC->x(), c.rest, 1) << c.dx;
        EXPECT_TRUE(heard.actions.empty()) << "the click that ends a swipe opens nothing (" << c.dx << ")";
    }
}

TEST_F(SwipeRow, EveryButtonOfBothStripsSendsItsAction) {
    struct Case {
        double swipeBy;  // which side is open
        double tapX;     // in row units
        int action;
    };
    const Case cases[] = {
        {300, 70, MailEvent::action_fast_refers},          {300, 200, MailEvent::action_erja_this_mail},
        {300, 300, MailEvent::action_select_what_to_do},   {300, 400, MailEvent::action_select_what_to_do},
        {-300, 300, MailEvent::action_select_what_to_do},  {-300, 500, MailEvent::action_fast_archive},
        {-300, 700, MailEvent::action_fast_signature},
    };
    for (const Case& c : cases) {
        page->removeChildren();
        rows.clear();
        addRows(1);
        SingleMailItem& row = *rows[0];
        swipe(row, 384, c.swipeBy);
        ASSERT_EQ(row.mode, c.swipeBy > 0 ? 3u : 5u);
        heard.clear();
        tapAt(row, c.tapX);
        EXPECT_EQ(heard.actions, std::vector<int>{c.action}) << c.swipeBy << " @ " << c.tapX;
        EXPECT_EQ(row.mode, c.swipeBy > 0 ? 3u : 5u) << "the row stays open";
    }
}

// Open, the strip fills the room the letter left, from the row's edge to the letter: no button
// cut at the edge, no gap beside the letter.
TEST_F(SwipeRow, AnOpenRowShowsItsWholeStripBetweenTheEdgeAndTheLetter) {
    for (const double by : {300.0, -300.0}) {
        page->removeChildren();
        rows.clear();
        addRows(1);
        SingleMailItem& row = *rows[0];
        swipe(row, 384, by);
        ASSERT_NEAR(row.slideMC->x(), by > 0 ? SingleMailItem::maxSlidePose : -SingleMailItem::maxSlidePose, 0.5);
        const rt::Bitmap& strip = by > 0 ? *row.leftButtons : *row.rightButtons;
        ASSERT_TRUE(strip.visible());
        const rt::Rectangle shown = strip.getBounds(&row);
        const double W = row.slideMC->width();
        const double edge = by > 0 ? 0 : W, letter = by > 0 ? row.slideMC->x() : row.slideMC->x() + W;
        EXPECT_NEAR(shown.left(), std::min(edge, letter), 0.5) << by;
        EXPECT_NEAR(shown.right(), std::max(edge, letter), 0.5) << by;
    }
}

TEST_F(SwipeRow, SwipingAnotherRowClosesTheOpenOne) {
    addRows(2);
    swipe(*rows[0], 384, 300);
    ASSERT_EQ(rows[0]->mode, 3u);
    swipe(*rows[1], 384, -300);
    EXPECT_EQ(rows[1]->mode, 5u);
    EXPECT_EQ(rows[0]->mode, 0u);
    EXPECT_NEAR(rows[0]->slideMC->x(), 0, 1) << "the first row slid shut";
}

TEST_F(SwipeRow, RowWithoutSlideOptionsNeverSlidesButOpensOnATap) {
    addRows(1, false);
    swipe(*rows[0], 384, 300);
    EXPECT_DOUBLE_EQ(rows[0]->slideMC->x(), 0);
    heard.clear();
    tapAt(*rows[0], 384);
    EXPECT_EQ(heard.actions, std::vector<int>{MailEvent::action_just_show_mail});
}

TEST_F(SwipeRow, SelectingAnUnreadLetterRedrawsItOnceAndShowsOneSelection) {
    addRows(2);
    SingleMailItem& first = *rows[0];
    ASSERT_FALSE(first.myMail->isRed);
    const rt::Bitmap* unreadPicture = first.letterBitmap.get();
    tapAt(first, 384);
    EXPECT_TRUE(first.myMail->isRed);
    EXPECT_NE(first.letterBitmap.get(), unreadPicture) << "drawn again in the read style";
    ASSERT_TRUE(first.selectMC);
    EXPECT_TRUE(first.selectMC->visible());
    const rt::Bitmap* readPicture = first.letterBitmap.get();

    tapAt(*rows[1], 384);
    EXPECT_FALSE(first.selectMC->visible()) << "one selection at a time";
    tapAt(first, 384);
    EXPECT_EQ(first.letterBitmap.get(), readPicture) << "a read letter is not drawn again";
    EXPECT_TRUE(first.selectMC->visible());
}

TEST_F(SwipeRow, RowOffTheStageHearsNoOtherRow) {
    addRows(2);
    swipe(*rows[0], 384, 300);
    page->removeChild(rows[0].get());
    swipe(*rows[1], 384, 300);
    EXPECT_EQ(rows[0]->mode, 3u) << "a row that left the stage no longer listens to the others";
}

}  // namespace
