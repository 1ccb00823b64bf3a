#include <gtest/gtest.h>

#include <cmath>

#include "Tolvar/DateManager/DateShamsi.h"
#include "Tolvar/Shamsi.h"
#include "TextTestHelpers.h"

TEST(DateShamsiTest, ConstructorReadsEachValueAsANumberAndMissingOnesAsZero) {
    auto empty = rt::make<DateShamsi>();
    for (double f : {empty->fullYear, empty->month, empty->date, empty->hours, empty->minutes,
                     empty->seconds, empty->milliseconds})
        EXPECT_EQ(f, 0);

    auto d = rt::make<DateShamsi>(1403, "2", rt::Value::null(), rt::Value(), 30.5, true, "x");
    EXPECT_EQ(d->fullYear, 1403);
    EXPECT_EQ(d->month, 2);
    EXPECT_EQ(d->date, 0);
    EXPECT_EQ(d->hours, 0);
    EXPECT_EQ(d->minutes, 30.5);
    EXPECT_EQ(d->seconds, 1);
    EXPECT_TRUE(std::isnan(d->milliseconds));
}

TEST(DateShamsiTest, OrderKeyFollowsTheCalendar) {
    auto nowruz = rt::make<DateShamsi>(1403, 0, 1);
    auto lastMoment = rt::make<DateShamsi>(1402, 11, 30, 23, 59, 59, 999);
    EXPECT_GT(nowruz->shamsiTime(), lastMoment->shamsiTime());

    // Day after day over several years, each key is larger than the one before.
    double previous = -1;
    for (int y = 1399; y <= 1404; ++y)
        for (int m = 0; m < 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                const auto g = Shamsi::ShamsiToMiladi(y, m + 1, d);
                if (Shamsi::MiladiToShamsi(g[0], g[1], g[2]) != std::array<int, 3>{y, m + 1, d})
                    continue;  // no such day
                for (int h : {0, 23}) {
                    const double key = rt::make<DateShamsi>(y, m, d, h, 59, 59, 999)->shamsiTime();
                    ASSERT_GT(key, previous) << y << '/' << m << '/' << d << ' ' << h;
                    previous = key;
                }
            }
}

TEST(DateShamsiTest, TextFormShowsTheStoredFields) {
    EXPECT_EQ(rt::make<DateShamsi>(1403, 0, 1, 9, 5)->toString(), QStringLiteral("[1403,0,1   9:5:0]"));
    EXPECT_EQ(rt::make<DateShamsi>(1402, 11, 29.5, 23, 59, 59, 999)->toString(),
              QStringLiteral("[1402,11,29.5   23:59:59]"));
}

TEST(DateShamsiTest, FieldsAreReachableByName) {
    auto d = rt::make<DateShamsi>(1403, 6, 15);
    EXPECT_EQ(d->get(QStringLiteral("month")).toNumber(), 6);
    d->set(QStringLiteral("date"), "20");
    EXPECT_EQ(d->date, 20);
    EXPECT_EQ(d->keys(), (QStringList{"fullYear", "month", "date", "hours", "minutes", "seconds",
                                      "milliseconds"}));
    EXPECT_EQ(d->className(), QStringLiteral("DateManager::DateShamsi"));
}
