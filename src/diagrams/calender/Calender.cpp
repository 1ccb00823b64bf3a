/*
 * Draws a month as a row of weekday titles over a grid of day boxes, built anew for each month. A
 * move asks dateData for a day in the wanted month and sets the model up for it; the model then
 * calls generateCalender, which lays the grid and hands each box the contents that cover its day.
 * Boxes in use sit in storedBoxes and retired ones in trashBoxes until the next grid is laid.
 */
#include "diagrams/calender/Calender.h"

#include <algorithm>
#include <cmath>

#include "diagrams/calender/CalenderBox.h"
#include "diagrams/calender/CalenderConstants.h"
#include "diagrams/calender/CalenderTitle.h"
#include "runtime/system/Log.h"

namespace {
const QString kUnknownKind = QStringLiteral("this kind of calender is not defined yet 2");
}  // namespace

Calender::Calender(const rt::Rectangle& rect, const rt::Ref<rt::Date>& today, const QString& type)
    : W(rect.width), H(rect.height), myType(type), todayDate(today), calenderData(rt::make<CalenderContents>()) {
    // An unsupported type or a missing today leaves dateData null, which is why the month methods
    // check it first.
    if (myType != MONTHLY || !todayDate) {
        rt::trace(kUnknownKind);
        return;
    }
    dateData = rt::make<CalenderDateData>();
    showMonthOf(todayDate);
}

void Calender::showMonthOf(const rt::Ref<rt::Date>& day) {
    if (!day) return;
    // The month model calls back synchronously; the widget is alive for that call.
    dateData->setUp([this] { generateCalender(); }, *day, *todayDate);
}

void Calender::generateCalender() {
    if (myType != MONTHLY) {
        rt::trace(kUnknownKind);
        return;
    }
    generateMontlyCalender(dateData->lengthOfTheMonth, dateData->firstDayOfTheWeek);
    updateCalenderContentInterFace();
}

void Calender::generateMontlyCalender(uint32_t lengthOfTheMonth, uint32_t firstDayOfTheWeek) {
    const int n = int(CalenderConstants::dayNames.size());
    const double cw = W / n;

    storedTitles.clear();
    removeChildren();
    double th = 0;
    for (int i = 0; i < n; ++i) {
        auto title = rt::make<CalenderTitle>();
        addChild(title.get());
        title->setWidth(cw);
        // Counts columns from the right: at a width of 700 the first name stands at x 600 and the
        // seventh at 0.
        title->setX(cw * (n - i - 1));
        title->setText(CalenderConstants::dayNames[i]);
        storedTitles.push_back(title);
        th = title->height();
    }
    // One size for the whole row: that of the name that had to shrink most.
    double scale = 1;
    for (const auto& title : storedTitles) scale = std::min(scale, title->fittingScale());
    for (const auto& title : storedTitles)
        if (title->fittingScale() != scale) title->drawAtScale(scale);

    // A month of 31 days gives 5 rows and one of 28 gives 4. The minimum of 1 keeps the next line
    // from dividing by zero when the length is 0.
    const int rows = std::max(1, int(std::ceil(double(lengthOfTheMonth) / n)));
    const double rh = (H - th) / rows;

    for (const auto& box : trashBoxes)
        if (box->parent() == this) removeChild(box.get());
    trashBoxes.clear();
    clearOldBoxes();

    // Bounded by the data as well, so a month length beyond the day list cannot index past its
    // end.
    const size_t count = std::min<size_t>(lengthOfTheMonth, dateData->eachDayData.size());
    for (size_t i = 0; i < count; ++i) {
        auto box = rt::make<CalenderBox>(dateData->eachDayData[i], cw, rh);
        addChild(box.get());
        // Example: 31 days starting in column 6 put the last day in cell 36, which is row 5 of a
        // grid with rows 0 to 4. It goes to column 1 of the first row, which is free because that
        // row's days begin at column 6.
        const int cell = int(firstDayOfTheWeek) + int(i);
        const int row = cell / n;
        // A sixth row would leave the grid: its days take the empty cells at the start of the first.
        box->setY(row == rows ? th : th + rh * row);
        box->setX(cw * (n - (cell % n) - 1));
        // Staggers the days: at 50 ms a step the first shows at once and the 31st after 1500 ms.
        box->show(showDelay * uint32_t(i));
        storedBoxes.push_back(box);
    }
}

void Calender::clearOldBoxes() {
    for (const auto& box : storedBoxes) {
        box->hide(int(box->showSpeed() / 10));
        // Keeps a reference to the hidden box, so that the next grid can take it off if it is
        // still attached.
        trashBoxes.push_back(box);
    }
    storedBoxes.clear();
}

void Calender::updateCalenderContentInterFace() {
    for (const auto& box : storedBoxes) {
        auto dayContents = rt::make<CalenderContents>();
        // A content without a begin or an end is skipped, and one that spans several days goes
        // into the box of each. A day with none gets an empty list.
        for (const auto& content : calenderData->contents)
            if (content->begin && content->end && box->data->isContaining(*content->begin, *content->end))
                dayContents->addContent(content->id, content->title, content->begin, content->end, content->color);
        box->addContents(dayContents);
    }
}

void Calender::preveMonth() {
    if (!dateData) return;
    const auto d = dateData->prevMonth();
    clearOldBoxes();
    showMonthOf(d);
}

void Calender::nextMonth() {
    if (!dateData) return;
    const auto d = dateData->nextMonth();
    clearOldBoxes();
    showMonthOf(d);
}

void Calender::currentMonth() {
    if (!dateData || dateData->todayIsInThisMonth()) return;
    clearOldBoxes();
    showMonthOf(todayDate);
}

QString Calender::currentYear() const {
    if (!dateData || !dateData->firstDateShamsi) return QString();
    return rt::Value::numberToString(dateData->firstDateShamsi->fullYear);
}

QString Calender::currentMonthName() const {
    if (!dateData || !dateData->firstDateShamsi) return QString();
    const int m = int(dateData->firstDateShamsi->month);
    // Months count from 0, so 0 picks the first name; a number outside the list gives an empty
    // string.
    return m >= 0 && m < CalenderConstants::monthNames.size() ? CalenderConstants::monthNames[m] : QString();
}

void Calender::updateCalendetContents(const rt::Ref<CalenderContents>& contents) {
    // Null becomes an empty set, so the loop over the contents needs no check. The object is
    // shared with the caller and read again whenever a month is drawn.
    calenderData = contents ? contents : rt::make<CalenderContents>();
    updateCalenderContentInterFace();
}
