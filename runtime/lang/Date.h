#pragma once
// A moment in time, as the original runtime's Date: a time value in milliseconds since
// 1970-01-01 UTC (NaN for an invalid date), read and written through local or UTC calendar fields.
//
// Local fields follow the runtime's time zone (settable, so tests can run east and west of UTC)
// with the zone's offset at that instant, daylight saving included. Building a date from local
// fields, or setting one, lets out-of-range fields roll over the way the original does: day 31 of
// a 30-day month is the 1st of the next, 24:00 is the next day, day 0 the last of the month
// before, setMinutes(minutes() - 43200) walks back 30 days. Nothing here throws: a field that is
// not a number makes the date invalid.
//
// Setters answer the new time value, as the original's do. Optional trailing fields of a setter
// keep their current value when left out.
#include <QByteArray>
#include <functional>
#include <optional>

#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace rt {

class Date : public Object {
    RT_OBJECT("Date")
public:
    /// A trailing setter argument that may be left out.
    using Maybe = std::optional<double>;

    /// Now, from the current now source.
    Date();
    /// The given time value (ms since 1970 UTC); a non-finite or out-of-range value is invalid.
    explicit Date(double time);
    /// Local calendar fields; month counts from 0. Years 0 to 99 mean 1900 to 1999, as in the
    /// original's constructor.
    Date(double year, double month, double date = 1, double hours = 0, double minutes = 0, double seconds = 0,
         double milliseconds = 0);

    static Ref<Date> fromTime(double time);
    /// The time value of the UTC moment with these fields (years 0 to 99 as in the constructor).
    static double UTC(double year, double month, double date = 1, double hours = 0, double minutes = 0,
                      double seconds = 0, double milliseconds = 0);

    double time() const { return time_; }
    double setTime(double time);
    bool isValid() const;

    // Local fields; NaN for an invalid date.
    double fullYear() const;
    double month() const;  // 0-11
    double date() const;   // 1-31
    double day() const;    // weekday, Sunday 0 to Saturday 6
    double hours() const;
    double minutes() const;
    double seconds() const;
    double milliseconds() const;
    /// Minutes to add to local time to get UTC: -210 at +03:30, 300 at -05:00.
    double timezoneOffset() const;

    double setFullYear(double year, Maybe month = {}, Maybe date = {});
    double setMonth(double month, Maybe date = {});
    double setDate(double date);
    double setHours(double hours, Maybe minutes = {}, Maybe seconds = {}, Maybe ms = {});
    double setMinutes(double minutes, Maybe seconds = {}, Maybe ms = {});
    double setSeconds(double seconds, Maybe ms = {});
    double setMilliseconds(double ms);

    // UTC fields.
    double fullYearUTC() const;
    double monthUTC() const;
    double dateUTC() const;
    double dayUTC() const;
    double hoursUTC() const;
    double minutesUTC() const;
    double secondsUTC() const;
    double millisecondsUTC() const;

    double setUTCFullYear(double year, Maybe month = {}, Maybe date = {});
    double setUTCMonth(double month, Maybe date = {});
    double setUTCDate(double date);
    double setUTCHours(double hours, Maybe minutes = {}, Maybe seconds = {}, Maybe ms = {});
    double setUTCMinutes(double minutes, Maybe seconds = {}, Maybe ms = {});
    double setUTCSeconds(double seconds, Maybe ms = {});
    double setUTCMilliseconds(double ms);

    /// The original's default text, in local time: "Tue Mar 5 09:07:03 GMT+0330 2024";
    /// "Invalid Date" for an invalid date.
    QString toString() const override;
    /// JSON writes a date as that same text.
    Value toJSON(const QString& key) const override;
    /// Number(date) is its time value.
    std::optional<double> primitiveNumber() const override { return time_; }

    /// The zone local fields are read in, by IANA id ("Asia/Tehran"). Answers false and keeps the
    /// current zone when the id is unknown. Meant to be set at start-up or by a test, not while
    /// other threads read dates.
    static bool setTimeZone(const QByteArray& ianaId);
    static QByteArray timeZone();
    /// Where "now" comes from (ms since 1970 UTC); the program's clock installs its own, an empty
    /// function restores the system clock.
    static void setNowSource(std::function<double()> source);
    static double nowTime();

private:
    double time_;
};

}  // namespace rt
