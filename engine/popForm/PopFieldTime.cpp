/*
 * Shows a time of day in two number boxes and turns what is typed back into a date of today. The
 * constructor lays out the art before it looks up the boxes and fills them; data() goes through
 * date() to readTime, which does the checking.
 */
#include "popForm/PopFieldTime.h"

#include <cmath>

#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

PopFieldTime::PopFieldTime(const QString& tagName, const rt::Ref<rt::Date>& date, bool isArabic,
                           uint32_t frameForDirection, uint32_t fieldColorFrame)
    : PopFieldInterface(rt::Symbol::of<PopFieldTime>()) {
    myTitle = tagName;
    layOutFrame(frameForDirection, fieldColorFrame, tagName, isArabic, false);
    houreTF = Obj::get<rt::TextField>(QStringLiteral("houre_txt"), this);
    minutesTF = Obj::get<rt::TextField>(QStringLiteral("minutes_txt"), this);
    // Without a date the boxes get "hh" and "mm", and the same missing date makes numberBox treat
    // them as placeholders.
    const QString texts[2] = {date ? rt::Value::numberToString(date->hours()) : QStringLiteral("hh"),
                              date ? rt::Value::numberToString(date->minutes()) : QStringLiteral("mm")};
    rt::TextField* boxes[2] = {houreTF.get(), minutesTF.get()};
    for (int i = 0; i < 2; ++i) {
        if (!boxes[i]) continue;
        boxes[i]->setText(texts[i]);
        numberBox(boxes[i], isArabic, !date);
    }
}

rt::Value PopFieldTime::data() const {
    const auto d = date();
    return d ? rt::Value(d) : rt::Value::null();
}

rt::Ref<rt::Date> PopFieldTime::date() const {
    if (!houreTF || !minutesTF) return nullptr;
    return readTime(houreTF->text(), minutesTF->text());
}

// Hours "7" and minutes "5" give 07:05:00.000 today; an empty box, or text such as "hh" that is no
// number, gives null.
rt::Ref<rt::Date> PopFieldTime::readTime(const QString& hoursText, const QString& minutesText) {
    if (hoursText.isEmpty() || minutesText.isEmpty()) return nullptr;
    const double hours = rt::Value::stringToNumber(hoursText);
    const double minutes = rt::Value::stringToNumber(minutesText);
    if (std::isnan(hours) || std::isnan(minutes)) return nullptr;
    // 24 hours is midnight of the next day; a 60th minute is no minute (it would be the next hour).
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 59) return nullptr;
    // A new date stands for now, so only the time of day is replaced; seconds and milliseconds
    // become 0.
    auto date = rt::make<rt::Date>();
    date->setHours(hours, minutes, 0, 0);
    return date;
}


RT_REGISTER_CLASS(PopFieldTime, "popForm.PopFieldTime", "popForm.PopFieldInterface")
