#include "webService/ServerTime.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>

#include "Shamsi.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/events/Parts.h"
#include "runtime/net/soap/WebService.h"
#include "webService/WebEvent.h"
#include "webService/WebEventDispatcher.h"
#include "webService/myWebService.h"
#include "webService/webCallers/GetServerDateTimeReq.h"

namespace {

constexpr double kMinute = 60000;

/// Hears the service connect and the server's time arrive, for the whole run.
class ServerClockFollower : public rt::Object {
    RT_OBJECT("webService::ServerClockFollower")
public:
    ServerClockFollower() {
        // No stored reply: an old reading of the server's clock would tell a wrong zone.
        clock = rt::makeLasting<GetServerDateTimeReq>(false, false);
        clock->addEventListener(rt::Event::COMPLETE, this, &ServerClockFollower::clockRead);
        myWebService::eventListen().addEventListener(WebEvent::CONNECTED, this, &ServerClockFollower::connected);
    }
    void connected() {
        if (!ServerTime::zoneOffset()) clock->load();
    }
    void clockRead() {
        if (clock->data) ServerTime::compareClocks(*clock->data);
    }
    rt::Ref<GetServerDateTimeReq> clock;
};

// A display text of a date and a time of day, "1402/12/15 10:05" (year, month, day, hours,
// minutes), read by hand: lists are full of them and most are other texts.
bool readDisplayTime(const QString& text, int (&fields)[5]) {
    static constexpr char16_t after[] = {u'/', u'/', u' ', u':'};
    static constexpr int fewest[] = {3, 1, 1, 1, 2};
    static constexpr int most[] = {4, 2, 2, 2, 2};
    qsizetype i = 0;
    for (int f = 0; f < 5; ++f) {
        int value = 0, digits = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) value = value * 10 + (text[i].unicode() - u'0');
        if (digits < fewest[f] || digits > most[f]) return false;
        fields[f] = value;
        if (f < 4 && (i >= text.size() || text[i] != after[f])) return false;
        if (f < 4) ++i;
    }
    return i == text.size();
}

}  // namespace

std::optional<int> ServerTime::zoneOffset() { return myWebService::ws().serverTimeZone; }

void ServerTime::follow() {
    static ServerClockFollower* follower = [] {
        auto made = rt::make<ServerClockFollower>();
        rt::LiveObjects::lasting(made.get());
        return made.leak();
    }();
    (void)follower;
}

void ServerTime::compareClocks(const rt::Date& serverNow) {
    if (zoneOffset() || !serverNow.isValid()) return;
    // Its wall clock as the client read it, against the device's clock.
    const double wall = rt::Date::UTC(serverNow.fullYear(), serverNow.month(), serverNow.date(), serverNow.hours(),
                                      serverNow.minutes(), serverNow.seconds(), serverNow.milliseconds());
    const int minutes = int(std::lround((wall - rt::Date::nowTime()) / (15 * kMinute))) * 15;
    if (std::abs(minutes) <= 14 * 60) myWebService::ws().serverTimeZone = minutes;
}

rt::Ref<rt::Date> ServerTime::wallClockAsUTC(const rt::Date* moment) {
    if (!moment) return nullptr;
    if (const auto zone = zoneOffset()) return rt::Date::fromTime(moment->time() + *zone * kMinute);
    return rt::Date::fromTime(rt::Date::UTC(moment->fullYear(), moment->month(), moment->date(), moment->hours(),
                                            moment->minutes(), moment->seconds(), moment->milliseconds()));
}

QString ServerTime::deviceText(const QString& serverText) {
    const auto zone = zoneOffset();
    int f[5];
    if (!zone || !readDisplayTime(serverText, f)) return serverText;
    const auto day = Shamsi::ShamsiToMiladi(f[0], f[1], f[2]);
    const double moment = rt::Date::UTC(day[0], day[1] - 1, day[2], f[3], f[4]) - *zone * kMinute;
    if (!std::isfinite(moment)) return serverText;
    // The device's wall clock of that moment, read from UTC fields shifted by its offset then.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(moment - rt::Date(moment).timezoneOffset() * kMinute), Qt::UTC);
    const auto shown = Shamsi::MiladiToShamsi(local.date().year(), local.date().month(), local.date().day());
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(shown[0])
        .arg(shown[1], 2, 10, QLatin1Char('0'))
        .arg(shown[2], 2, 10, QLatin1Char('0'))
        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}
