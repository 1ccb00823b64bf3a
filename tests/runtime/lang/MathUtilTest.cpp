/*
 * Checks rounding, random numbers and remainders in rt::Math against fixed numbers; Math::seed
 * sets the state Math::random draws from, so tests seed before they draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/lang/MathUtil.h"

namespace Math = rt::Math;

TEST(MathTest, RoundTakesHalvesUp) {
    struct Case {
        double x, expected;
    };
    // 0.49999999999999994 + 0.5 rounds to 1 in a double, so a plain floor(x + 0.5) would give 1
    // instead of 0.
    const Case cases[] = {
        {2.5, 3}, {-2.5, -2}, {-1.5, -1}, {1.4999999999999998, 1}, {0.49999999999999994, 0},
        {-0.5000000000000001, -1}, {4503599627370497, 4503599627370497}, {-7.6, -8}, {1e300, 1e300},
    };
    for (const Case& c : cases) EXPECT_EQ(Math::round(c.x), c.expected) << c.x;
    // -0.0 compares equal to 0, so the sign bit has to be asked for.
    EXPECT_TRUE(std::signbit(Math::round(-0.4)));
    EXPECT_TRUE(std::isnan(Math::round(NAN)));
    EXPECT_EQ(Math::round(-INFINITY), -INFINITY);
}

TEST(MathTest, RandomIsUniformInHalfOpenUnitRange) {
    Math::seed(7);
    double sum = 0;
    int low = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double r = Math::random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
        if (r < 0.25) ++low;
    }
    // The fixed seed makes the sample the same on each run, so these limits do not fail by chance.
    EXPECT_NEAR(sum / n, 0.5, 0.02);
    EXPECT_NEAR(double(low) / n, 0.25, 0.02);
}

TEST(MathTest, SeedRepeatsTheSequence) {
    auto draw = [](uint64_t seed) {
        Math::seed(seed);
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(Math::random());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(MathTest, ModKeepsTheSignOfTheDividend) {
    EXPECT_EQ(Math::mod(5, 3), 2);
    EXPECT_EQ(Math::mod(-5, 3), -2);
    EXPECT_EQ(Math::mod(5, -3), 2);
    EXPECT_EQ(Math::mod(5.5, 2), 1.5);
    // The quotient is cut toward zero: -370 + 360 is -10, not 350.
    EXPECT_EQ(Math::mod(-370, 360), -10);
    EXPECT_TRUE(std::isnan(Math::mod(5, 0)));
    EXPECT_TRUE(std::isnan(Math::mod(INFINITY, 2)));
    EXPECT_EQ(Math::mod(5, INFINITY), 5);
}
