#pragma once
// One weekday name over a column of the calendar.
#include "diagrams/calender/CalenderText.h"
#include "runtime/display/MovieClip.h"

class CalenderTitle : public rt::MovieClip {
    RT_OBJECT("diagrams.calender::CalenderTitle")
public:
    CalenderTitle();

    rt::Ref<CalenderText> myText;

    void setText(const QString& text);
    void setWidth(double w) override;
    void setHeight(double h) override;
};
