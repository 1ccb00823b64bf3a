/*
 * Checks the static helpers of Constants: server addresses, joined ids, Solar Hijri dates and the
 * page area. They read state shared by the whole process, so the fixture puts the server address
 * back after each test and the date test puts the time zone back itself.
 */
#include <gtest/gtest.h>

#include "Constants.h"
#include "runtime/lang/Date.h"
#include "src/support/SoapTestSupport.h"

namespace {

// Each test may set Constants::IP freely; the value found before it is restored afterwards, also
// when an assertion ended the test early.
class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Constants::IP; }
    void TearDown() override { Constants::IP = saved_; }

private:
    QString saved_;
};

}  // namespace

TEST_F(ConstantsTest, ServerFileAddressesPutTheServerInFrontOfThePath) {
    Constants::IP = QStringLiteral("10.0.0.5:8080");
    // Qt counts a null string equal to an empty one, so null results are checked with isNull
    // rather than by comparison.
    EXPECT_TRUE(Constants::createImage(rt::Value::null()).isNull());
    EXPECT_TRUE(Constants::createImage(rt::Value()).isNull());
    EXPECT_EQ(Constants::createImage(rt::Value(QStringLiteral(""))), QStringLiteral(""));
    EXPECT_EQ(Constants::createImage(rt::Value(QStringLiteral("/files/a.png"))), QStringLiteral("http://10.0.0.5:8080/files/a.png"));
    Constants::IP = QStringLiteral("https://office.example");
    EXPECT_EQ(Constants::createImage(rt::Value(QStringLiteral("/files/a.png"))), QStringLiteral("https://office.example/files/a.png"));
}

TEST_F(ConstantsTest, JoinedIdsEscapeTheirSeparatorsAndSplitBackToTheSameValues) {
    struct Case {
        rt::Args items;
        QString joined;
    };
    // An underscore separates items, and a slash escapes a slash or underscore within one. In the
    // last case "/_" becomes "///_", then comes the separator and an empty item, giving "///__".
    const Case cases[] = {
        {{rt::Value(QStringLiteral("Inbox")), rt::Value(QStringLiteral("0")), rt::Value(QStringLiteral("12"))}, QStringLiteral("Inbox_0_12")},
        {{rt::Value(QStringLiteral("a_b")), rt::Value(QStringLiteral("c/d"))}, QStringLiteral("a/_b_c//d")},
        {{rt::Value(QStringLiteral("a/b")), rt::Value(true), rt::Value(3)}, QStringLiteral("a//b_true_3")},
        {{rt::Value(QStringLiteral("/_")), rt::Value(QStringLiteral(""))}, QStringLiteral("///__")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Constants::joinThese(c.items), c.joined);
        // Splitting gives back texts, not types: true and 3 return as "true" and "3".
        QStringList texts;
        for (const rt::Value& v : c.items) texts << v.toString();
        EXPECT_EQ(Constants::splitThese(c.joined), texts) << c.joined.toStdString();
    }
    EXPECT_EQ(Constants::joinThese(rt::Args{}), QStringLiteral(""));
    // An empty list and a list of one empty text both join to "", and splitting that gives the one
    // empty text.
    EXPECT_EQ(Constants::splitThese(QStringLiteral("")), QStringList{QStringLiteral("")});
    EXPECT_EQ(Constants::splitThese(QStringLiteral("a_")), (QStringList{QStringLiteral("a"), QStringLiteral("")}));
}

TEST_F(ConstantsTest, DatesAsSolarHijriTextWithoutLeadingZeros) {
    const QByteArray zone = rt::Date::timeZone();
    ASSERT_TRUE(rt::Date::setTimeZone("Asia/Tehran"));
    // The month counts from 0, so 2 is March. The zone is set before this line because the fields
    // are taken as local time.
    const rt::Date nowruz(2024, 2, 22, 9, 5, 7);  // 3 Farvardin 1403
    EXPECT_EQ(Constants::dateToShamsiString(nowruz), QStringLiteral("1403/1/3    9:5"));
    EXPECT_EQ(Constants::dateToShamsiString(nowruz, false), QStringLiteral("1403/1/3"));
    EXPECT_EQ(Constants::dateToShamsiString(nowruz, true, true), QStringLiteral("1403/1/3    9:5:7"));
    // The local fields count: the same moment read in UTC is 05:35.
    ASSERT_TRUE(rt::Date::setTimeZone("UTC"));
    EXPECT_EQ(Constants::dateToShamsiString(nowruz), QStringLiteral("1403/1/3    5:35"));
    rt::Date::setTimeZone(zone);
}

TEST_F(ConstantsTest, ThePageAreaHasASizeBeforeStartUpSetsIt) {
    // The 100 by 100 shows only while nothing in the process has called setPagesSize yet.
    const rt::Rectangle before = Constants::pagesSize();
    EXPECT_EQ(before.width, 100);
    EXPECT_EQ(before.height, 100);
    Constants::setPagesSize(rt::Rectangle(0, 0, 640, 1000));
    EXPECT_EQ(Constants::pagesSize().height, 1000);
}
