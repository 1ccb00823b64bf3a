#pragma once
// The Solar Hijri date that pages, fields and the calendar use: a DateShamsi (month from 0, day
// from 1, the time of day carried along) with the texts the screens show it in.
//
//   auto day = MyShamsi::miladiToShamsi(*today);
//   label->setUp(day->showStringFormat(false));          // "1402/1/1"
//   field->setText(day->shownText(true));                 // "۱۴۰۲/۰۱/۰۱  ۰۹:۰۵", as a user reads it
#include "Tolvar/DateManager/DateShamsi.h"

class MyShamsi : public DateShamsi {
    RT_OBJECT("diagrams.calender::MyShamsi")
public:
    using DateShamsi::DateShamsi;

    /// year/month/day (month from 1); with showTime four spaces and hours:minutes, with
    /// showSeconds also :seconds. Plain decimals without leading zeros.
    QString showStringFormat(bool showTime = true, bool showSeconds = true) const;
    /// year/month/day, three spaces, hours:minutes:seconds.
    QString toString() const override;
    /// The date as the screens show it to a user: Persian digits, month and day of two digits
    /// ("۱۴۰۲/۰۱/۰۱"); with the time two spaces and the time as a clock writes it.
    QString shownText(bool withTime = false) const;
    /// A time of day as a clock writes it: Persian digits, two for each part, no seconds ("۰۹:۰۵").
    static QString clockText(double hours, double minutes);

    /// The Solar Hijri day of the date's local calendar day, with its time of day.
    static rt::Ref<MyShamsi> miladiToShamsi(const rt::Date& date);
    /// The local Date of a MyShamsi or DateShamsi, or of a Date whose year, month and day are read
    /// as Solar Hijri fields; anything else is reported and gives the current moment.
    static rt::Ref<rt::Date> shamsiToMiladi(const rt::Value& value);
    /// The number of days of a Solar Hijri month (month from 0): 31, 30, or 29/30 for Esfand.
    static int monthLength(int fullYear, int month);
};
