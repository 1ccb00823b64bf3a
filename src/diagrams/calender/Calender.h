#pragma once
// The month calendar, drawn in code: a row of weekday names over a grid of day boxes, right to
// left with Saturday in the rightmost column, Fridays dark and today orange, the titles of its
// contents in the boxes of the days they cover. It moves to the previous, next or current
// month; a tapped day bubbles up as CalenderEvent::DATE_SELECTED.
//
//   auto calendar = rt::make<Calender>(rt::Rectangle(0, 0, 600, 476), today, Calender::MONTHLY);
//   calendar->addEventListener(CalenderEvent::DATE_SELECTED, this, &Page::dateChosen);
//   calendar->nextMonth();
#include <vector>

#include "diagrams/calender/CalenderContents.h"
#include "diagrams/calender/CalenderDateData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

class CalenderBox;
class CalenderTitle;

class Calender : public rt::MovieClip {
    RT_OBJECT("diagrams.calender::Calender")
public:
    static inline const QString MONTHLY = QStringLiteral("MONTHLY");

    /// Draws today's month at once in a grid of the rectangle's size (the owner places it).
    Calender(const rt::Rectangle& rect, const rt::Ref<rt::Date>& today, const QString& type);

    double W = 0;
    double H = 0;
    QString myType;
    rt::Ref<rt::Date> todayDate;
    rt::Ref<CalenderDateData> dateData;
    rt::Ref<CalenderContents> calenderData;
    std::vector<rt::Ref<CalenderTitle>> storedTitles;
    std::vector<rt::Ref<CalenderBox>> storedBoxes;
    std::vector<rt::Ref<CalenderBox>> trashBoxes;
    /// ms between the appearance of consecutive day boxes.
    uint32_t showDelay = 50;

    void preveMonth();
    void nextMonth();
    /// Back to today's month; nothing while it is shown.
    void currentMonth();
    /// The Solar Hijri year of the month shown, in decimal digits.
    QString currentYear() const;
    QString currentMonthName() const;
    /// Replaces the contents and shows them in the boxes of the days they cover.
    void updateCalendetContents(const rt::Ref<CalenderContents>& contents);

    void generateCalender();
    void generateMontlyCalender(uint32_t lengthOfTheMonth, uint32_t firstDayOfTheWeek);
    void updateCalenderContentInterFace();
    void clearOldBoxes();

private:
    void showMonthOf(const rt::Ref<rt::Date>& day);
};
