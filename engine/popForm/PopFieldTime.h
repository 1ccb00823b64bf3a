#pragma once
// A time of day typed into two numeric boxes (hours, minutes), read as that time today. 24:00 is
// midnight of the next day; minutes past 59 read as no time.
#include "popForm/PopFieldInterface.h"
#include "runtime/lang/Date.h"

namespace rt {
class Date;
class TextField;
}  // namespace rt

class PopFieldTime : public PopFieldInterface {
    RT_OBJECT("popForm::PopFieldTime")
public:
    explicit PopFieldTime(const QString& tagName = QString(), const rt::Ref<rt::Date>& date = nullptr,
                          bool isArabic = false, uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1);

    QString title() const override { return myTitle; }
    /// Today at the typed time, or null.
    rt::Value data() const override;
    rt::Ref<rt::Date> date() const;

    /// Today at the typed hours and minutes; null when they are no time of day.
    static rt::Ref<rt::Date> readTime(const QString& hours, const QString& minutes);

    rt::Ref<rt::TextField> houreTF;
    rt::Ref<rt::TextField> minutesTF;
    QString myTitle;
};
