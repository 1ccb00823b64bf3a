#pragma once
// One weekday name over a column of the calendar.
#include "diagrams/calender/CalenderText.h"
#include "runtime/display/MovieClip.h"

class CalenderTitle : public rt::MovieClip {
    RT_OBJECT("diagrams.calender::CalenderTitle")
public:
    /// Room left free on each side of a name, in its column.
    static constexpr double columnGap = 8;

    CalenderTitle();

    rt::Ref<CalenderText> myText;

    void setText(const QString& text);
    /// The column's width: the name is fitted inside it, columnGap in from both sides.
    void setWidth(double w) override;
    void setHeight(double h) override;
};
