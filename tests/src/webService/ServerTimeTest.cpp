// The server's wall clock and the device's: display texts move from one to the other, reminder
// and answer times go out as the server's wall clock, and a server that writes no zone is given
// the one its clock shows against the device's.
#include <gtest/gtest.h>

#include <optional>

#include "Tolvar/TestScopes.h"
#include "runtime/lang/Date.h"
#include "runtime/net/soap/WebService.h"
#include "support/QStringPrinter.h"
#include "webService/ServerTime.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

namespace {

constexpr int tehran = 210;
constexpr int newYorkInWinter = -300;

/// The server's zone as the SOAP client would have learned it; undone at the end of the test.
class ServerZone {
public:
    explicit ServerZone(std::optional<int> minutes) : saved_(myWebService::ws().serverTimeZone) {
        myWebService::ws().serverTimeZone = minutes;
    }
    ~ServerZone() { myWebService::ws().serverTimeZone = saved_; }

private:
    std::optional<int> saved_;
};

TEST(ServerTime, ADisplayTextMovesFromTheServersWallClockToTheDevicesAcrossDaysAndYears) {
    struct Case {
        const char* device;
        std::optional<int> server;
        const char* serverText;
        const char* deviceText;
    };
    const Case cases[] = {
        // An office in UTC, a phone in Tehran: the last evening of 1404 is the new year's night.
        {"Asia/Tehran", 0, "1404/12/29 23:00", "1405/01/01 02:30"},
        // An office in Tehran, a phone in New York: two in the night is the evening before.
        {"America/New_York", tehran, "1405/10/01 02:00", "1405/09/30 17:30"},
        // An office in New York, a phone in UTC.
        {"UTC", newYorkInWinter, "1405/10/01 20:15", "1405/10/02 01:15"},
        // One zone on both sides, or the server's not known: the text stays.
        {"Asia/Tehran", tehran, "1405/10/01 02:00", "1405/10/01 02:00"},
        {"America/New_York", std::nullopt, "1405/10/01 02:00", "1405/10/01 02:00"},
        // What is no date and time of day stays as it is.
        {"Asia/Tehran", 0, "1405/10/01", "1405/10/01"},
        {"Asia/Tehran", 0, "1405/11/37", "1405/11/37"},
        {"Asia/Tehran", 0, "", ""},
        {"Asia/Tehran", 0, "ساعت 10:05", "ساعت 10:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.serverText);
        ZoneScope device(c.device);
        ServerZone server(c.server);
        EXPECT_EQ(ServerTime::deviceText(QString::fromUtf8(c.serverText)), QString::fromUtf8(c.deviceText));
    }
}

TEST(ServerTime, ALetterRowReadFromAReplyShowsItsTimesOnTheDevicesClock) {
    ZoneScope device("Asia/Tehran");
    ServerZone server(0);
    auto reply = rt::Object::create();
    reply->set(QStringLiteral("ReceivedDateTimeStandard"), rt::Value(QStringLiteral("1405/10/01 21:00")));
    reply->set(QStringLiteral("LetterDateStandard"), rt::Value(QStringLiteral("1405/10/01")));
    reply->set(QStringLiteral("LetterNumber"), rt::Value(QStringLiteral("1405/10/01 21:00")));  // not a display time
    auto rows = WebServiceParser::pars<InboxModel>(rt::Value(rt::Array::of({rt::Value(reply)})));
    auto* mail = rows->at(0).as<InboxModel>();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->ReceivedDateTimeStandard, u"1405/10/02 00:30"_qs);
    EXPECT_EQ(mail->LetterDateStandard, u"1405/10/01"_qs);
    EXPECT_EQ(mail->LetterNumber, u"1405/10/01 21:00"_qs);
}

TEST(ServerTime, ATimeSentGoesOutAsTheServersWallClockInUtcFields) {
    ZoneScope device("Asia/Tehran");
    // One in the night of the 24th in Tehran: 21:30 UTC of the 23rd.
    rt::Date picked(2026, 2, 24, 1, 0);
    struct Case {
        std::optional<int> server;
        int day, hours, minutes;
    };
    const Case cases[] = {
        {std::nullopt, 24, 1, 0},         // not known: the device's wall clock
        {tehran, 24, 1, 0},               // the same zone
        {0, 23, 21, 30},                  // an office in UTC
        {newYorkInWinter, 23, 16, 30},    // an office west of Greenwich
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server ? *c.server : 9999);
        ServerZone server(c.server);
        auto sent = ServerTime::wallClockAsUTC(&picked);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->monthUTC(), 2);
        EXPECT_EQ(sent->dateUTC(), c.day);
        EXPECT_EQ(sent->hoursUTC(), c.hours);
        EXPECT_EQ(sent->minutesUTC(), c.minutes);
        EXPECT_EQ(picked.time(), rt::Date(2026, 2, 24, 1, 0).time()) << "the picked date stays as shown";
    }
    EXPECT_FALSE(ServerTime::wallClockAsUTC(nullptr));
}

TEST(ServerTime, AServerThatWritesNoZoneIsGivenTheOneItsClockShows) {
    ZoneScope device("Asia/Tehran");
    const double now = rt::Date::nowTime();
    const double minute = 60000;
    // A zoneless time is read on the device's clock, so a server's reading of now comes in moved
    // by the difference between the two clocks (and by how far apart they are set).
    auto readingOf = [&](int serverZone, double drift) {
        const double deviceZone = -rt::Date(now).timezoneOffset();
        return rt::Date(now + (serverZone - deviceZone) * minute + drift);
    };
    struct Case {
        const char* what;
        std::optional<int> known;
        rt::Date reading;
        std::optional<int> zone;
    };
    const Case cases[] = {
        {"an office in UTC", std::nullopt, readingOf(0, 0), 0},
        {"a clock three minutes fast", std::nullopt, readingOf(newYorkInWinter, 3 * minute), newYorkInWinter},
        {"a clock set a day wrong", std::nullopt, readingOf(0, 20 * 60 * minute), std::nullopt},
        {"a zone the server wrote", tehran, readingOf(0, 0), tehran},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerZone server(c.known);
        ServerTime::compareClocks(c.reading);
        EXPECT_EQ(ServerTime::zoneOffset(), c.zone);
    }
}

}  // namespace
