// The month calendar as its owner and a user meet it: where each day's box stands in the right-
// to-left grid, the colours of today and Fridays, contents drawn as bands, month moves and a
// tapped day.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "diagrams/calender/Calender.h"
#include "diagrams/calender/CalenderBox.h"
#include "diagrams/calender/CalenderConstants.h"
#include "diagrams/calender/CalenderEvent.h"
#include "diagrams/calender/CalenderTitle.h"
#include "diagrams/calender/CelenderBoxContent.h"
#include "Tolvar/UnicodeStatic.h"
#include "diagrams/calender/MyShamsi.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Stage.h"
#include "support/Pictures.h"
#include "support/RootTestSupport.h"
#include "support/TestEnv.h"

namespace {

constexpr double kW = 600, kH = 476;

rt::Ref<rt::Date> shamsiDay(int y, int m, int d, int hours = 0) {
    return MyShamsi::shamsiToMiladi(rt::Value(rt::make<MyShamsi>(y, m - 1, d, hours)));
}

struct CalendarWidget : ::testing::Test {
    void SetUp() override { stage = roottest::profileStage(rt::DeviceProfile::iphone()); }
    void TearDown() override {
        CalenderConstants::Debug_instantShow = true;
        stage = nullptr;
    }

    rt::Ref<Calender> calendarOn(const rt::Ref<rt::Date>& today) {
        auto c = rt::make<Calender>(rt::Rectangle(0, 0, kW, kH), today, Calender::MONTHLY);
        stage->addChild(c.get());
        return c;
    }
    static double columnWidth() { return kW / 7; }
    /// Column counted from the right (0 = Saturday) and row of a day's box.
    static std::pair<int, int> cellOf(const Calender& c, int day) {
        const CalenderBox& box = *c.storedBoxes.at(size_t(day - 1));
        const double th = c.storedTitles.back()->height();
        const double rh = (kH - th) / 5;
        return {int(std::lround(6 - box.x() / columnWidth())), int(std::lround((box.y() - th) / rh))};
    }
    /// The fill colour in a box's corner, inside its rounding, away from the number.
    static uint32_t fillOf(Calender& c, int day) {
        CalenderBox& box = *c.storedBoxes.at(size_t(day - 1));
        auto picture = rt::make<rt::BitmapData>(int(box.width()), int(box.height()), false, 0x808080);
        picture->draw(&box);
        return picture->getPixel32(6, int(box.height()) - 6);
    }

    rt::Ref<rt::Stage> stage;
};

}  // namespace

TEST_F(CalendarWidget, DaysFillTheGridFromTheRightAndTheLastOnesWrapToTheFirstRow) {
    struct Case {
        const char* name;
        rt::Ref<rt::Date> today;
        int length;
        std::map<int, std::pair<int, int>> cells;  // day: column from the right, row
    };
    const Case cases[] = {
        {"Farvardin 1404: 31 days from a Friday", shamsiDay(1404, 1, 10), 31,
         {{1, {6, 0}}, {2, {0, 1}}, {8, {6, 1}}, {29, {6, 4}}, {30, {0, 0}}, {31, {1, 0}}}},
        {"Esfand 1405: 29 days from a Saturday", shamsiDay(1405, 12, 5), 29,
         {{1, {0, 0}}, {7, {6, 0}}, {8, {0, 1}}, {28, {6, 3}}, {29, {0, 4}}}},
        {"Esfand 1403: 30 days from a Wednesday", shamsiDay(1403, 12, 30), 30,
         {{1, {4, 0}}, {3, {6, 0}}, {4, {0, 1}}, {30, {5, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto calendar = calendarOn(c.today);
        ASSERT_EQ(calendar->storedBoxes.size(), size_t(c.length));
        for (const auto& [day, cell] : c.cells) EXPECT_EQ(cellOf(*calendar, day), cell) << "day " << day;
        // No two days share a cell, and every box lies inside the grid.
        std::set<std::pair<int, int>> taken;
        for (int day = 1; day <= c.length; ++day) {
            EXPECT_TRUE(taken.insert(cellOf(*calendar, day)).second) << "day " << day;
            const CalenderBox& box = *calendar->storedBoxes[size_t(day - 1)];
            EXPECT_LE(box.y() + box.height(), kH + 0.01);
            EXPECT_EQ(box.data->title(), UnicodeStatic::arabicNumber(QString::number(day)));
        }
        // Saturday's name over the rightmost column, Friday's over the leftmost.
        EXPECT_EQ(calendar->storedTitles.front()->x(), 6 * columnWidth());
        EXPECT_EQ(calendar->storedTitles.back()->x(), 0);
        stage->removeChild(calendar.get());
    }
}

// The names of neighbouring columns never touch, the long ones included, and none is cut at the
// top or bottom of its row, at the width the pickers give the grid and in narrower windows. All
// names share one size, so the shortest are drawn as small as the longest.
TEST_F(CalendarWidget, WeekdayNamesKeepAGapBetweenColumnsAndAreNotCut) {
    for (double width : {kW, 480.0, 420.0, 360.0}) {
        SCOPED_TRACE(width);
        auto calendar = rt::make<Calender>(rt::Rectangle(0, 0, width, kH), shamsiDay(1403, 2, 1), Calender::MONTHLY);
        stage->addChild(calendar.get());
        const int rowHeight = int(calendar->storedTitles.front()->height());
        for (const auto& box : calendar->storedBoxes) box->setVisible(false);  // the names alone
        auto picture = rt::make<rt::BitmapData>(int(width), rowHeight + 8, false, 0x808080);
        picture->draw(calendar.get(), rt::Matrix(1, 0, 0, 1, 0, 4));
        picture->image().save(QStringLiteral("/tmp/delmora-calendar-names-%1.png").arg(int(width)));
        const auto inked = [&](int x, int y) { return !pictures::near(picture->getPixel32(x, y), 0xFF808080); };
        const double column = width / 7;
        for (int k = 1; k < 7; ++k) {
            int touching = 0;
            for (int x = int(k * column) - 2; x <= int(k * column) + 2; ++x)
                for (int y = 0; y < rowHeight + 8; ++y) touching += inked(x, y);
            EXPECT_EQ(touching, 0) << "between columns " << k - 1 << " and " << k;
        }
        std::vector<int> heights;
        for (int k = 0; k < 7; ++k) {
            int top = rowHeight + 8, bottom = -1;
            for (int x = int(k * column); x < int((k + 1) * column); ++x)
                for (int y = 0; y < rowHeight + 8; ++y)
                    if (inked(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
            ASSERT_GE(bottom, 0) << "column " << k << " has no name";
            heights.push_back(bottom - top);
            EXPECT_GT(top, 4) << "column " << k << " reaches above its row";
            EXPECT_LT(bottom, rowHeight + 4) << "column " << k << " reaches below its row";
            EXPECT_GE(bottom - top, 6) << "column " << k << " shrank to nothing";
        }
        // "شنبه" and "دو شنبه" reach as high and as low at one size; at two sizes they differ by
        // far more than a pixel.
        EXPECT_LE(std::abs(heights[6] - heights[4]), 1) << "Saturday and Monday drawn at different sizes";
        stage->removeChild(calendar.get());
    }
}

TEST_F(CalendarWidget, TodayIsOrangeEvenOnAFridayAndOtherFridaysAreDark) {
    // 25 Esfand 1402 was a Friday.
    auto calendar = calendarOn(shamsiDay(1402, 12, 25, 15));
    EXPECT_TRUE(pictures::near(fillOf(*calendar, 25), 0xFFF46E31)) << pictures::hex(fillOf(*calendar, 25));
    EXPECT_TRUE(pictures::near(fillOf(*calendar, 18), 0xFF555555)) << pictures::hex(fillOf(*calendar, 18));
    EXPECT_TRUE(pictures::near(fillOf(*calendar, 24), 0xFFFFFFFF)) << pictures::hex(fillOf(*calendar, 24));
    // The same day of the next month is no today.
    calendar->nextMonth();
    for (int day = 1; day <= 31; ++day) EXPECT_FALSE(pictures::near(fillOf(*calendar, day), 0xFFF46E31)) << day;
}

TEST_F(CalendarWidget, ContentsAreBandsInTheBoxesOfTheDaysTheyCover) {
    auto calendar = calendarOn(shamsiDay(1403, 2, 1));
    auto contents = rt::make<CalenderContents>();
    contents->addContent(rt::Value(1), QStringLiteral("سفر"), shamsiDay(1403, 2, 10, 9), shamsiDay(1403, 2, 12, 18), 0x2E8B57);
    contents->addContent(rt::Value(2), QStringLiteral("جلسه"), shamsiDay(1403, 2, 12, 10), shamsiDay(1403, 2, 12, 11), 0xE0A526);
    calendar->updateCalendetContents(contents);

    auto countOf = [&](int day) {
        const auto& shown = calendar->storedBoxes[size_t(day - 1)]->cahsedContents;
        return shown ? shown->contents.size() : size_t(0);
    };
    const std::map<int, size_t> expected = {{9, 0}, {10, 1}, {11, 1}, {12, 2}, {13, 0}};
    for (const auto& [day, n] : expected) EXPECT_EQ(countOf(day), n) << "day " << day;
    EXPECT_FALSE(calendar->storedBoxes[8]->contentInterface);

    // Two contents split the day's area in two bands, in list order.
    CalenderBox& twelfth = *calendar->storedBoxes[11];
    ASSERT_TRUE(twelfth.contentInterface);
    auto picture = rt::make<rt::BitmapData>(int(twelfth.width()), int(twelfth.height()), false, 0x808080);
    picture->draw(&twelfth);
    // The bands begin under the day number, never over it.
    const double top = twelfth.contentInterface->y(), h = twelfth.height() - top - CalenderBox::maskPadding;
    EXPECT_GE(top, twelfth.dateTitle->textHeight());
    EXPECT_TRUE(pictures::near(picture->getPixel32(8, int(top + 3)), 0xFF2E8B57)) << pictures::hex(picture->getPixel32(8, int(top + 3)));
    EXPECT_TRUE(pictures::near(picture->getPixel32(8, int(top + h - 3)), 0xFFE0A526));

    // The contents stay with the widget and come back with their month.
    calendar->nextMonth();
    EXPECT_EQ(countOf(12), 0u);
    calendar->preveMonth();
    EXPECT_EQ(countOf(12), 2u);
}

TEST_F(CalendarWidget, MonthMovesRebuildTheGridAndTheCurrentMonthStaysPut) {
    auto calendar = calendarOn(shamsiDay(1403, 12, 20));
    EXPECT_EQ(calendar->currentYear(), QStringLiteral("1403"));
    EXPECT_EQ(calendar->currentMonthName(), QStringLiteral("اسفند"));

    const auto before = calendar->storedBoxes;
    calendar->currentMonth();
    EXPECT_EQ(calendar->storedBoxes, before) << "the month shown was rebuilt";

    calendar->nextMonth();
    EXPECT_EQ(calendar->currentYear(), QStringLiteral("1404"));
    EXPECT_EQ(calendar->currentMonthName(), QStringLiteral("فروردین"));
    EXPECT_EQ(calendar->storedBoxes.size(), 31u);
    // Only the new month's titles and boxes are left in the widget.
    EXPECT_EQ(calendar->numChildren(), 7 + 31);
    for (const auto& old : before) EXPECT_FALSE(old->parent());

    calendar->preveMonth();
    calendar->preveMonth();
    EXPECT_EQ(calendar->currentMonthName(), QStringLiteral("بهمن"));
    EXPECT_EQ(calendar->storedBoxes.size(), 30u);
    calendar->currentMonth();
    EXPECT_EQ(calendar->currentMonthName(), QStringLiteral("اسفند"));
    EXPECT_EQ(calendar->numChildren(), 7 + 30);
}

TEST_F(CalendarWidget, ATappedDaySendsItsStartAndItsExclusiveEnd) {
    auto calendar = calendarOn(shamsiDay(1403, 1, 3, 11));
    auto marks = rt::make<CalenderContents>();
    marks->addContent(rt::Value(0), QStringLiteral("انتخاب"), shamsiDay(1403, 1, 9, 8), shamsiDay(1403, 1, 9, 8), 0xFFFFFF);
    calendar->updateCalendetContents(marks);
    std::vector<rt::Ref<CalenderEvent>> heard;
    // The event bubbles to the calendar's owner.
    stage->addEventListener(CalenderEvent::DATE_SELECTED,
                            [&](rt::Event& e) { heard.emplace_back(&static_cast<CalenderEvent&>(e)); });

    roottest::tap(calendar->storedBoxes[14].get());  // 15 Farvardin, nothing in it
    roottest::tap(calendar->storedBoxes[8].get());   // 9 Farvardin, marked
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0]->beginDate->time(), shamsiDay(1403, 1, 15)->time());
    EXPECT_EQ(heard[0]->endDate->time(), shamsiDay(1403, 1, 16)->time());
    ASSERT_TRUE(heard[0]->data);
    EXPECT_TRUE(heard[0]->data->contents.empty());
    EXPECT_EQ(heard[1]->beginDate->time(), shamsiDay(1403, 1, 9)->time());
    ASSERT_EQ(heard[1]->data->contents.size(), 1u);
    EXPECT_EQ(heard[1]->data->contents[0]->title, QStringLiteral("انتخاب"));
    // The last day of the year ends at Nowruz.
    calendar->preveMonth();
    roottest::tap(calendar->storedBoxes.back().get());
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2]->endDate->time(), shamsiDay(1403, 1, 1)->time());
}

TEST_F(CalendarWidget, WithoutInstantShowTheBoxesFadeInOneAfterAnother) {
    CalenderConstants::Debug_instantShow = false;
    auto calendar = calendarOn(shamsiDay(1403, 7, 1));
    ASSERT_EQ(calendar->storedBoxes.size(), 30u);
    EXPECT_EQ(calendar->storedBoxes[0]->alpha(), 0);
    rt::Clock::advance(60);
    roottest::tick(25);
    EXPECT_EQ(calendar->storedBoxes[0]->alpha(), 1);
    EXPECT_LT(calendar->storedBoxes[29]->alpha(), 1);
    roottest::tick(80);
    for (const auto& box : calendar->storedBoxes) EXPECT_EQ(box->alpha(), 1);
    // The month left behind goes at once, also while its boxes still wait to show.
    calendar->nextMonth();
    calendar->nextMonth();
    EXPECT_EQ(calendar->numChildren(), 7 + 30);
    roottest::tick(100);
    EXPECT_EQ(calendar->numChildren(), 7 + 30);
}

TEST_F(CalendarWidget, AMonthLooksAsCheckedIn) {
    // Esfand 1402 seen on the 19th, with the opened date marked on the 5th and a trip and a
    // meeting sharing the 12th.
    auto calendar = calendarOn(shamsiDay(1402, 12, 19, 16));
    auto contents = rt::make<CalenderContents>();
    contents->addContent(rt::Value(0), QStringLiteral("انتخابی"), shamsiDay(1402, 12, 5, 10), shamsiDay(1402, 12, 5, 10), 0xFFFFFF);
    contents->addContent(rt::Value(1), QStringLiteral("سفر"), shamsiDay(1402, 12, 10), shamsiDay(1402, 12, 12, 12), 0x2E8B57);
    contents->addContent(rt::Value(2), QStringLiteral("جلسه"), shamsiDay(1402, 12, 12, 9), shamsiDay(1402, 12, 12, 10), 0xE0A526);
    calendar->updateCalendetContents(contents);
    auto picture = rt::make<rt::BitmapData>(int(kW), int(kH), false, 0xDCE2E6);
    picture->draw(calendar.get());
    picture->image().save(QStringLiteral("/tmp/delmora-calendar-month.png"));
    pictures::expectLikeGolden(picture->image(), testenv::sourceDir() + QStringLiteral("/tests/src/golden/calendar-month.png"), 2000);
}
