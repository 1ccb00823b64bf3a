#pragma once
// A date typed into three numeric boxes (year, month, day). A Persian field shows its date in the
// Solar Hijri calendar; whatever the field, the typed year decides the calendar it is read in:
// 1200 to 1500 (and two-digit years, taken as 13xx) are Solar Hijri, 1850 to 2100 Gregorian.
// A date that does not exist in its calendar (a 31st in a 30-day month) reads as no date.
#include "popForm/PopFieldInterface.h"
#include "runtime/lang/Date.h"

namespace rt {
class Date;
class Event;
class TextField;
}  // namespace rt

class PopFieldDate : public PopFieldInterface {
    RT_OBJECT("popForm::PopFieldDate")
public:
    /// With a tag name the widget is set up at once; without one it waits for setUp.
    explicit PopFieldDate(const QString& tagName = QString(), const rt::Ref<rt::Date>& date = nullptr,
                          bool isArabic = false, uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1);

    void setUp(const QString& tagName, const rt::Ref<rt::Date>& date = nullptr, bool isArabic = false,
               uint32_t frameForDirection = 1, uint32_t fieldColorFrame = 1);
    /// A Date fills the boxes; anything else shows the placeholders "yyyy", "mm", "dd".
    void update(const rt::Value& value) override;
    QString title() const override { return myTitle; }
    /// The typed date as a Date, or null.
    rt::Value data() const override;
    rt::Ref<rt::Date> date() const;

    /// The date of typed year, month (from 1) and day texts, by the rules above; null when none.
    static rt::Ref<rt::Date> readDate(const QString& year, const QString& month, const QString& day);

    rt::Ref<rt::TextField> yearTF;
    rt::Ref<rt::TextField> monthTF;
    rt::Ref<rt::TextField> dayTF;
    QString myTitle;
    bool IsArabic = false;

private:
    void imUpdated(rt::Event& event);
};
