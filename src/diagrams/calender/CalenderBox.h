#pragma once
// One day box of the calendar: a rounded rectangle (orange for today, dark for a Friday, white
// otherwise) with the day number, and the bands of the contents that cover the day. A tap sends
// CalenderEvent::DATE_SELECTED with the day's start, its exclusive end and its contents.
#include <cstdint>

#include "diagrams/calender/CalenderContents.h"
#include "diagrams/calender/CalenderDayData.h"
#include "runtime/display/MovieClip.h"

namespace rt {
class Event;
class MouseEvent;
class Timer;
}  // namespace rt

class CalenderText;
class CelenderBoxContent;

class CalenderBox : public rt::MovieClip {
    RT_OBJECT("diagrams.calender::CalenderBox")
public:
    static constexpr double padding = 1;
    static constexpr double maskPadding = 5;
    /// The least room above the bands; the day number's height when it is taller.
    static constexpr double maskPaddingT = 20;
    static constexpr double ellipse = 10;

    CalenderBox(rt::Ref<CalenderDayData> data, double width, double height);

    rt::Ref<CalenderDayData> data;
    double Width = 0;
    double Height = 0;
    rt::Ref<CalenderText> dateTitle;
    uint32_t myDelay = 0;
    rt::Ref<rt::Timer> myTimer;
    rt::Ref<CalenderContents> cahsedContents;
    rt::Ref<CelenderBoxContent> contentInterface;
    rt::Ref<rt::MovieClip> contentMask;

    /// Shows the box after `delay` ms, fading in (at once while boxes show instantly).
    void show(uint32_t delay);
    /// Fades the box out after `delay` ms (its last show delay when negative) and removes it
    /// (at once while boxes show instantly).
    void hide(int delay);
    double showSpeed() const { return myDelay; }
    /// Shows these contents of the day, replacing the ones before.
    void addContents(const rt::Ref<CalenderContents>& contents);

    double width() const override { return Width; }
    double height() const override { return Height; }
    void setWidth(double) override {}
    void setHeight(double) override {}

private:
    void showMe();
    void hideMe();
    void deleteMe();
    void canselTimer();
    void startTimer(uint32_t delay, void (CalenderBox::*onDone)());
    void calBoxSelected(rt::MouseEvent& e);
};
