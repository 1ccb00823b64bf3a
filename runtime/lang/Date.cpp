/*
 * Keeps a date as one double, milliseconds since 1970 in UTC, with NaN as the mark of an invalid
 * date. Getters shift that value by the zone's offset when local fields are wanted and split it
 * into calendar fields. Setters split it the same way, overwrite some fields, compose a new value
 * and clip it to the supported range, so fields that overflow roll over instead of failing. The
 * time zone and the clock source are shared by all dates, and changing the zone makes the
 * per-thread offset caches stale.
 */
#include "runtime/lang/Date.h"

#include "runtime/system/ClassRegistry.h"

#include <QDateTime>
#include <QDebug>
#include <QTimeZone>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMsPerSecond = 1000;
constexpr double kMsPerMinute = 60000;
constexpr double kMsPerHour = 3600000;
constexpr double kMsPerDay = 86400000;
// The original's range: 100,000,000 days either side of 1970.
constexpr double kMaxTime = 8.64e15;

// ---- calendar arithmetic on a proleptic Gregorian calendar, days counted from 1970-01-01 ------

int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, so the leap day falls at the end and month lengths follow
    // one formula. January and February belong to the year before: 1970-01-01 is worked out as
    // month 10 of 1969.
    y -= m <= 2;
    // Integer division rounds towards zero, so negative years are lowered first to get the floor.
    // That keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * month + 2) / 5 gives the days before a month counted from March, following its 31,
    // 30, 31, 30, 31 pattern. For 1 January it is 1532 / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the distance from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 the sum is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, using the same March-based years and 400-year eras; negative day
// numbers are valid.
void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, otherwise the last days of a long era would
    // count as an extra year. Day 0 has doe 135080, which gives 134991 / 365 = 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following calendar year, undoing the shift in
    // daysFromCivil: 369 + 1600 + 1 = 1970.
    y = yoe + era * 400 + (m <= 2);
}

// Calendar fields of a finite time value; month from 0.
struct Parts {
    double year, month, date, hours, minutes, seconds, ms, weekday;
};

// The argument must be finite, because the day number is cast to an integer; callers test for NaN
// first.
Parts split(double t) {
    // Rounding down, not towards zero, keeps the time within the day non-negative before 1970. A
    // time of -1 is day -1 with 86399999 ms left, so 1969-12-31 23:59:59.999.
    const double day = std::floor(t / kMsPerDay);
    double inDay = t - day * kMsPerDay;
    int64_t y;
    int m, d;
    civilFromDays(int64_t(day), y, m, d);
    Parts p;
    p.year = double(y);
    p.month = m - 1;
    p.date = d;
    // Day 0 was a Thursday, which is 4 with Sunday as 0. The second remainder lifts negative
    // results: day -5 gives -1, then 6, a Saturday.
    p.weekday = double(((int64_t(day) + 4) % 7 + 7) % 7);
    p.hours = std::floor(inDay / kMsPerHour);
    inDay -= p.hours * kMsPerHour;
    p.minutes = std::floor(inDay / kMsPerMinute);
    inDay -= p.minutes * kMsPerMinute;
    p.seconds = std::floor(inDay / kMsPerSecond);
    p.ms = inDay - p.seconds * kMsPerSecond;
    return p;
}

// Day number of the given fields, months and days rolling over into the next or previous
// year and month; NaN when a field is not finite.
double makeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return kNaN;
    const double y = std::trunc(year), m = std::trunc(month), dt = std::trunc(date);
    // Whole years are carried out of the month, downwards for negative ones. Month 14 of 2023
    // becomes month 2 of 2024, and month -1 of 2024 becomes month 11 of 2023.
    const double ym = y + std::floor(m / 12);
    // The test also has to come before the casts below, since a huge finite year would not fit the
    // integer.
    if (std::fabs(ym) > 400000) return kNaN;  // far outside the clip range anyway
    const int mn = int(m - std::floor(m / 12) * 12);
    // The date is added as a plain day count from the first of the month, so 0 is the last day of
    // the previous month and 32 runs into the next.
    return double(daysFromCivil(int64_t(ym), mn + 1, 1)) + dt - 1;
}

// Fields are not limited to their usual ranges: 90 minutes simply adds an hour and a half, and
// negative values subtract.
double makeTime(double h, double mi, double s, double ms) {
    if (!std::isfinite(h) || !std::isfinite(mi) || !std::isfinite(s) || !std::isfinite(ms)) return kNaN;
    return std::trunc(h) * kMsPerHour + std::trunc(mi) * kMsPerMinute + std::trunc(s) * kMsPerSecond +
           std::trunc(ms);
}

double makeDate(double day, double time) {
    if (!std::isfinite(day) || !std::isfinite(time)) return kNaN;
    return day * kMsPerDay + time;
}

// The weekday is ignored, since it follows from the other fields.
double compose(const Parts& p) {
    return makeDate(makeDay(p.year, p.month, p.date), makeTime(p.hours, p.minutes, p.seconds, p.ms));
}

double timeClip(double t) {
    if (!std::isfinite(t) || std::fabs(t) > kMaxTime) return kNaN;
    return std::trunc(t) + 0.0;  // + 0.0 turns -0 into 0
}

// Years 0 to 99 given to the constructor or to UTC() stand for 1900 to 1999.
double fullYearOf(double year) {
    // A fraction is dropped before the test, so 99.5 becomes 1999. The field setters do not come
    // through here, so setFullYear(99) means the year 99.
    if (std::isnan(year)) return year;
    const double y = std::trunc(year);
    return (y >= 0 && y <= 99) ? 1900 + y : year;
}

// ---- the runtime's time zone -------------------------------------------------------------------

struct ZoneState {
    QTimeZone zone = QTimeZone::systemTimeZone();
    QByteArray id = QTimeZone::systemTimeZoneId();
    std::atomic<unsigned> generation{1};  // bumped when the zone changes; empties the offset caches
};

ZoneState& zoneState() {
    static ZoneState state;
    return state;
}

// The zone's offset from UTC at a UTC instant, in ms (positive east of Greenwich).
// Asking the zone costs a few hundred nanoseconds and a date reads it for every local field, so
// answers are kept per minute (zones change their offset on whole minutes) in a small table.
double offsetAt(double utc) {
    const QTimeZone& zone = zoneState().zone;
    // Without a usable zone, local time equals UTC.
    if (!zone.isValid() || !std::isfinite(utc)) return 0;
    struct Slot {
        qint64 minute = 0;
        unsigned generation = 0;
        double offset = 0;
    };
    // One table per thread, so lookups need no lock.
    thread_local std::array<Slot, 256> cache;
    const qint64 minute = qint64(std::floor(utc / kMsPerMinute));
    const unsigned generation = zoneState().generation.load(std::memory_order_relaxed);
    // The low eight bits choose the slot, also for negative minutes. Minutes 256 apart share a
    // slot and replace each other, which is why the full minute is compared.
    Slot& slot = cache[size_t(minute) & 255];
    // Fresh slots carry generation 0 while the zone starts at 1, so an unused slot is not mistaken
    // for an answer about minute 0.
    if (slot.generation == generation && slot.minute == minute) return slot.offset;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(utc), QTimeZone::utc());
    slot = Slot{minute, generation, double(zone.offsetFromUtc(at)) * kMsPerSecond};
    return slot.offset;
}

double localFromUtc(double t) { return t + offsetAt(t); }

// The UTC instant of a local time. A local time that occurs twice (clocks turned back) is the
// earlier instant; one that never occurs (clocks turned forward) is read with the offset in force
// before the change, so 02:30 on a spring-forward night becomes 03:30.
double utcFromLocal(double local) {
    // A local time may lie just outside the range while its UTC instant is inside, hence the two
    // spare days; timeClip makes the exact cut afterwards.
    if (!std::isfinite(local) || std::fabs(local) > kMaxTime + 2 * kMsPerDay) return kNaN;
    // The offset is needed to find the instant, yet depends on it. Sampling a day to either side
    // yields the offsets before and after a nearby change.
    const double before = offsetAt(local - kMsPerDay);
    const double after = offsetAt(local + kMsPerDay);
    if (before == after) return local - before;
    double best = kNaN;
    for (double offset : {before, after}) {
        const double u = local - offset;
        // A candidate counts only if its own offset is really in force at that instant. When +2 h
        // turns to +1 h at 01:00 UTC, local 02:30 fits both 00:30 and 01:30 UTC, and the smaller
        // is kept. The negated comparison also accepts the first candidate, while best is still
        // NaN.
        if (offsetAt(u) == offset && !(u >= best)) best = u;
    }
    // No candidate fits inside a gap. When +1 h turns to +2 h at 01:00 UTC, local 02:30 becomes
    // 01:30 UTC, which reads back as 03:30.
    return std::isnan(best) ? local - before : best;
}

// An empty function means the system clock.
std::function<double()>& nowSource() {
    static std::function<double()> source;
    return source;
}

// Shared by the UTC setters: change edits the split fields, and the result is stored and returned.
// An invalid date stays invalid unless invalidAsZero is set, and a result out of range makes the
// date invalid.
template <class Change>
double changeUtc(double& time, bool invalidAsZero, Change change) {
    if (std::isnan(time) && !invalidAsZero) return time;
    Parts p = split(std::isnan(time) ? 0 : time);
    change(p);
    time = timeClip(compose(p));
    return time;
}

template <class Change>
double changeLocal(double& time, bool invalidAsZero, Change change) {
    if (std::isnan(time) && !invalidAsZero) return time;
    // The zero for an invalid date is already taken as local time, so it starts at local midnight
    // whatever the zone.
    Parts p = split(std::isnan(time) ? 0 : localFromUtc(time));
    change(p);
    // The offset is looked up again for the new fields, so moving a date across a clock change
    // keeps its wall-clock hour.
    time = timeClip(utcFromLocal(compose(p)));
    return time;
}

// NaN is answered before split, which cannot take it.
double localPart(double time, double Parts::*field) {
    return std::isnan(time) ? kNaN : split(localFromUtc(time)).*field;
}

double utcPart(double time, double Parts::*field) { return std::isnan(time) ? kNaN : split(time).*field; }

}  // namespace

// ---- construction ------------------------------------------------------------------------------

Date::Date() : time_(timeClip(nowTime())) {}

Date::Date(double time) : time_(timeClip(time)) {}

// The fields are read as local time in the current zone; UTC() takes the same fields without a
// zone.
Date::Date(double year, double month, double date, double hours, double minutes, double seconds,
           double milliseconds)
    : time_(timeClip(utcFromLocal(makeDate(makeDay(fullYearOf(year), month, date),
                                           makeTime(hours, minutes, seconds, milliseconds))))) {}

Ref<Date> Date::fromTime(double time) { return make<Date>(time); }

double Date::UTC(double year, double month, double date, double hours, double minutes, double seconds,
                 double milliseconds) {
    return timeClip(
        makeDate(makeDay(fullYearOf(year), month, date), makeTime(hours, minutes, seconds, milliseconds)));
}

// Unlike most field setters, this can make an invalid date valid again.
double Date::setTime(double time) {
    time_ = timeClip(time);
    return time_;
}

bool Date::isValid() const { return !std::isnan(time_); }

// ---- local fields ------------------------------------------------------------------------------

double Date::fullYear() const { return localPart(time_, &Parts::year); }
double Date::month() const { return localPart(time_, &Parts::month); }
double Date::date() const { return localPart(time_, &Parts::date); }
double Date::day() const { return localPart(time_, &Parts::weekday); }
double Date::hours() const { return localPart(time_, &Parts::hours); }
double Date::minutes() const { return localPart(time_, &Parts::minutes); }
double Date::seconds() const { return localPart(time_, &Parts::seconds); }
double Date::milliseconds() const { return localPart(time_, &Parts::ms); }

// The sign is reversed: the result is what must be added to local time to reach UTC, so a zone two
// hours ahead answers -120.
double Date::timezoneOffset() const { return std::isnan(time_) ? kNaN : -offsetAt(time_) / kMsPerMinute; }

double Date::setFullYear(double year, Maybe month, Maybe date) {
    // The one setter that gives an invalid date a value: its fields start from 1970-01-01 00:00.
    return changeLocal(time_, true, [&](Parts& p) {
        p.year = year;
        if (month) p.month = *month;
        if (date) p.date = *date;
    });
}

// The day of the month is kept unless given, and may roll over: 31 January 2023 set to month 1
// becomes 3 March.
double Date::setMonth(double month, Maybe date) {
    return changeLocal(time_, false, [&](Parts& p) {
        p.month = month;
        if (date) p.date = *date;
    });
}

double Date::setDate(double date) {
    return changeLocal(time_, false, [&](Parts& p) { p.date = date; });
}

// Omitted fields keep their current local values. Hour 25 gives 01:00 on the next day.
double Date::setHours(double hours, Maybe minutes, Maybe seconds, Maybe ms) {
    return changeLocal(time_, false, [&](Parts& p) {
        p.hours = hours;
        if (minutes) p.minutes = *minutes;
        if (seconds) p.seconds = *seconds;
        if (ms) p.ms = *ms;
    });
}

// A NaN or infinite argument makes the composed time NaN, which leaves the date invalid.
double Date::setMinutes(double minutes, Maybe seconds, Maybe ms) {
    return changeLocal(time_, false, [&](Parts& p) {
        p.minutes = minutes;
        if (seconds) p.seconds = *seconds;
        if (ms) p.ms = *ms;
    });
}

double Date::setSeconds(double seconds, Maybe ms) {
    return changeLocal(time_, false, [&](Parts& p) {
        p.seconds = seconds;
        if (ms) p.ms = *ms;
    });
}

double Date::setMilliseconds(double ms) {
    return changeLocal(time_, false, [&](Parts& p) { p.ms = ms; });
}

// ---- UTC fields --------------------------------------------------------------------------------

double Date::fullYearUTC() const { return utcPart(time_, &Parts::year); }
double Date::monthUTC() const { return utcPart(time_, &Parts::month); }
double Date::dateUTC() const { return utcPart(time_, &Parts::date); }
double Date::dayUTC() const { return utcPart(time_, &Parts::weekday); }
double Date::hoursUTC() const { return utcPart(time_, &Parts::hours); }
double Date::minutesUTC() const { return utcPart(time_, &Parts::minutes); }
double Date::secondsUTC() const { return utcPart(time_, &Parts::seconds); }
double Date::millisecondsUTC() const { return utcPart(time_, &Parts::ms); }

// As with setFullYear, an invalid date starts from 1970-01-01 00:00, here in UTC.
double Date::setUTCFullYear(double year, Maybe month, Maybe date) {
    return changeUtc(time_, true, [&](Parts& p) {
        p.year = year;
        if (month) p.month = *month;
        if (date) p.date = *date;
    });
}

double Date::setUTCMonth(double month, Maybe date) {
    return changeUtc(time_, false, [&](Parts& p) {
        p.month = month;
        if (date) p.date = *date;
    });
}

double Date::setUTCDate(double date) {
    return changeUtc(time_, false, [&](Parts& p) { p.date = date; });
}

// No offset is involved, so adding 24 hours moves the instant by exactly 86400000 ms; a local day
// can be shorter or longer when clocks change.
double Date::setUTCHours(double hours, Maybe minutes, Maybe seconds, Maybe ms) {
    return changeUtc(time_, false, [&](Parts& p) {
        p.hours = hours;
        if (minutes) p.minutes = *minutes;
        if (seconds) p.seconds = *seconds;
        if (ms) p.ms = *ms;
    });
}

double Date::setUTCMinutes(double minutes, Maybe seconds, Maybe ms) {
    return changeUtc(time_, false, [&](Parts& p) {
        p.minutes = minutes;
        if (seconds) p.seconds = *seconds;
        if (ms) p.ms = *ms;
    });
}

double Date::setUTCSeconds(double seconds, Maybe ms) {
    return changeUtc(time_, false, [&](Parts& p) {
        p.seconds = seconds;
        if (ms) p.ms = *ms;
    });
}

double Date::setUTCMilliseconds(double ms) {
    return changeUtc(time_, false, [&](Parts& p) { p.ms = ms; });
}

// ---- text --------------------------------------------------------------------------------------

QString Date::toString() const {
    // This must come first, since the weekday and month below index the name tables.
    if (std::isnan(time_)) return QStringLiteral("Invalid Date");
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Read once, so the printed fields and the GMT suffix agree.
    const double offset = offsetAt(time_);
    const Parts p = split(time_ + offset);
    // Whole minutes of the offset; the odd historical offsets with seconds lose them.
    const long long offsetMinutes = (long long)(std::fabs(offset) / kMsPerMinute);
    // The sign is printed apart from the absolute minutes, so an offset of -3.5 hours becomes 210
    // minutes and then -0330. Time 0 in UTC reads "Thu Jan 1 00:00:00 GMT+0000 1970".
    return QString::asprintf("%s %s %d %02d:%02d:%02d GMT%c%02lld%02lld %lld", kDays[size_t(p.weekday)],
                             kMonths[size_t(p.month)], int(p.date), int(p.hours), int(p.minutes),
                             int(p.seconds), offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60,
                             (long long)p.year);
}

// Gives the local text of toString, so the result depends on the zone and an invalid date yields
// "Invalid Date".
Value Date::toJSON(const QString&) const { return Value(toString()); }

// ---- zone and clock ----------------------------------------------------------------------------

bool Date::setTimeZone(const QByteArray& ianaId) {
    QTimeZone zone(ianaId);
    if (!zone.isValid()) {
        qWarning() << "Date: unknown time zone" << ianaId << "- keeping" << zoneState().id;
        return false;
    }
    // Existing dates keep their instant, as they store UTC; only their local fields change.
    zoneState().zone = zone;
    zoneState().id = ianaId;
    // Cached offsets of older generations no longer match and are looked up anew.
    zoneState().generation.fetch_add(1);
    return true;
}

QByteArray Date::timeZone() { return zoneState().id; }

// Passing an empty function returns to the system clock.
void Date::setNowSource(std::function<double()> source) { nowSource() = std::move(source); }

double Date::nowTime() {
    const auto& source = nowSource();
    return source ? source() : double(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace rt

namespace rt {
RT_REGISTER_CLASS(Date, "Date", "")
}  // namespace rt
