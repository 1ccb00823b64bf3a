/*
 * Shows a date in three text boxes and reads it back from them. The boxes are the only store:
 * update writes them, and date parses them anew on each call, so the result follows what is typed.
 * An edit in one box is passed on as a change of the whole widget.
 */
#include "popForm/PopFieldDate.h"

#include <cmath>

#include "Tolvar/Obj.h"
#include "diagrams/calender/MyShamsi.h"
#include "runtime/art/Symbol.h"
#include "runtime/events/Event.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

namespace {

QString n(double v) { return rt::Value::numberToString(v); }

// A box's text as a number; NaN for an empty box or one that holds no number.
double boxNumber(const QString& text) {
    // NaN stands for "no number" here, so the untouched placeholders "yyyy", "mm" and "dd" read as
    // no date.
    if (text.isEmpty()) return NAN;
    return rt::Value::stringToNumber(text);
}

}  // namespace

PopFieldDate::PopFieldDate(const QString& tagName, const rt::Ref<rt::Date>& date, bool isArabic,
                           uint32_t frameForDirection, uint32_t fieldColorFrame)
    : PopFieldInterface(rt::Symbol::of<PopFieldDate>()) {
    stop();
    // Tests for null, not for empty: a tag name of "" still sets the widget up.
    if (!tagName.isNull()) setUp(tagName, date, isArabic, frameForDirection, fieldColorFrame);
}

void PopFieldDate::setUp(const QString& tagName, const rt::Ref<rt::Date>& date, bool isArabic,
                         uint32_t frameForDirection, uint32_t fieldColorFrame) {
    IsArabic = isArabic;
    myTitle = tagName;
    // The frame is laid out before the boxes are looked up, since they are children of the frame
    // shown.
    layOutFrame(frameForDirection, fieldColorFrame, tagName, isArabic, true);
    yearTF = Obj::get<rt::TextField>(QStringLiteral("year_txt"), this);
    monthTF = Obj::get<rt::TextField>(QStringLiteral("month_txt"), this);
    dayTF = Obj::get<rt::TextField>(QStringLiteral("day_txt"), this);
    if (yearTF) yearTF->setMaxChars(4);
    if (monthTF) monthTF->setMaxChars(2);
    if (dayTF) dayTF->setMaxChars(2);
    update(date ? rt::Value(date) : rt::Value::null());
}

void PopFieldDate::update(const rt::Value& value) {
    const auto* date = value.as<rt::Date>();
    QString texts[3] = {QStringLiteral("yyyy"), QStringLiteral("mm"), QStringLiteral("dd")};
    if (date) {
        // Both calendars count months from 0, so 1 is added for display and taken off again in
        // readDate.
        if (IsArabic) {
            const auto s = MyShamsi::miladiToShamsi(*date);
            texts[0] = n(s->fullYear), texts[1] = n(s->month + 1), texts[2] = n(s->date);
        } else {
            texts[0] = n(date->fullYear()), texts[1] = n(date->month() + 1), texts[2] = n(date->date());
        }
    }
    rt::TextField* boxes[3] = {yearTF.get(), monthTF.get(), dayTF.get()};
    for (int i = 0; i < 3; ++i) {
        if (!boxes[i]) continue;
        boxes[i]->setText(texts[i]);
        numberBox(boxes[i], IsArabic, !date);
        boxes[i]->addEventListener(rt::Event::CHANGE, this, &PopFieldDate::imUpdated);
    }
}

rt::Value PopFieldDate::data() const {
    const auto d = date();
    return d ? rt::Value(d) : rt::Value::null();
}

rt::Ref<rt::Date> PopFieldDate::date() const {
    if (!yearTF || !monthTF || !dayTF) return nullptr;
    return readDate(yearTF->text(), monthTF->text(), dayTF->text());
}

rt::Ref<rt::Date> PopFieldDate::readDate(const QString& yearText, const QString& monthText, const QString& dayText) {
    double year = boxNumber(yearText);
    const double month = boxNumber(monthText);
    const double day = boxNumber(dayText);
    // Has to come before the range checks: every comparison with NaN is false, so a missing number
    // would pass them all.
    if (std::isnan(year) || std::isnan(month) || std::isnan(day)) return nullptr;
    // The text 98 becomes 1398 and is read as Solar Hijri; 1403 is too, 2024 is Gregorian, and
    // 1600 lies in the gap and gives null.
    if (year < 100) year += 1300;  // two digits: a Solar Hijri year of the 1300s
    if (year < 1200 || year > 2100 || (year > 1500 && year < 1850)) return nullptr;
    if (month < 1 || month > 12 || day < 1 || day > 31) return nullptr;
    if (year <= 1500) {
        // Solar Hijri, 1500 included: the Gregorian years accepted start at 1850.
        if (day > MyShamsi::monthLength(int(year), int(month) - 1)) return nullptr;
        return MyShamsi::shamsiToMiladi(rt::Value(rt::make<MyShamsi>(year, month - 1, day)));
    }
    auto date = rt::make<rt::Date>(year, month - 1, day);
    // Date rolls a day that is too large into the next month: 31 April becomes 1 May, and 1
    // differs from 31, so the result is null. The typed day is truncated for the comparison
    // because Date drops fractions as well.
    if (date->date() != std::trunc(day)) return nullptr;  // past the end of its month
    return date;
}

// Fires while a date is still half typed, so a listener must expect data to be null.
void PopFieldDate::imUpdated(rt::Event&) { dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE)); }

RT_REGISTER_CLASS(PopFieldDate, "popForm.PopFieldDate", "popForm.PopFieldInterface")
