/*
 * Draws the day's background and number once in the constructor, then lets the owner replace the
 * bands below the number through addContents and bring the box in or out with show and hide. Those
 * two share one timer, whose end starts the fade; a new request or leaving the stage drops the
 * pending one. A click turns the stored day and the last contents given into a CalenderEvent.
 */
#include "diagrams/calender/CalenderBox.h"

#include <algorithm>

#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "diagrams/calender/CalenderConstants.h"
#include "diagrams/calender/CalenderEvent.h"
#include "diagrams/calender/CalenderText.h"
#include "diagrams/calender/CelenderBoxContent.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/Log.h"
#include "runtime/time/Timer.h"

CalenderBox::CalenderBox(rt::Ref<CalenderDayData> dayData, double width, double height)
    : data(std::move(dayData)), Width(width), Height(height) {
    // Today is tested first, so a Friday that is also today gets the current day's colour.
    const uint32_t fill = data->isCurrentDay() ? CalenderConstants::Color_boxBackGround_currentDay
                          : data->isFriday()   ? CalenderConstants::Color_boxBackGround_friday
                                               : CalenderConstants::Color_boxBackGround;
    graphics()->beginFill(fill, 1);
    graphics()->drawRoundRect(padding, padding, Width - 2 * padding, Height - 2 * padding, ellipse, ellipse);
    graphics()->endFill();

    dateTitle = rt::make<CalenderText>(CalenderConstants::Color_boxNames, CalenderConstants::Font_size_dates,
                                       CalenderConstants::Font_boxNames, QStringLiteral("center"), 0);
    dateTitle->setWidth(Width);
    dateTitle->setHeight(Height);
    dateTitle->setText(data->title());
    addChild(dateTitle.get());

    setButtonMode(true);
    setMouseEnabled(true);
    // With the children shut off from the mouse, a click on the number or a band has the box
    // itself as its target.
    setMouseChildren(false);
    addEventListener(rt::MouseEvent::CLICK, this, &CalenderBox::calBoxSelected);
}

void CalenderBox::show(uint32_t delay) {
    if (CalenderConstants::Debug_instantShow) return;
    setAlpha(0);
    myDelay = delay;
    startTimer(delay, &CalenderBox::showMe);
}

void CalenderBox::hide(int delay) {
    if (CalenderConstants::Debug_instantShow) {
        Obj::remove(this);
        return;
    }
    startTimer(delay < 0 ? myDelay : uint32_t(delay), &CalenderBox::hideMe);
}

// Cancelling first lets a hide asked for during a pending show replace it, and keeps the removal
// listener from being added twice. That listener drops the timer when the box leaves the stage, so
// no fade starts on a detached box.
void CalenderBox::startTimer(uint32_t delay, void (CalenderBox::*onDone)()) {
    canselTimer();
    myTimer = rt::make<rt::Timer>(delay, 1);
    myTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, onDone);
    myTimer->start();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &CalenderBox::canselTimer);
}

void CalenderBox::showMe() {
    canselTimer();
    AnimData::fadeIn(this);
}

void CalenderBox::hideMe() {
    canselTimer();
    // The captured reference keeps the box alive until the fade ends, even if its parent lets go
    // of it meanwhile.
    AnimData::fadeOut(this, [self = rt::Ref<CalenderBox>(this)] { self->deleteMe(); });
}

void CalenderBox::deleteMe() { Obj::remove(this); }

void CalenderBox::canselTimer() {
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &CalenderBox::canselTimer);
    if (!myTimer) return;
    // Nothing records which of the two callbacks the timer was started with, so both are taken
    // off.
    myTimer->removeEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &CalenderBox::showMe);
    myTimer->removeEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &CalenderBox::hideMe);
    myTimer->reset();
    myTimer = nullptr;
}

void CalenderBox::addContents(const rt::Ref<CalenderContents>& contents) {
    cahsedContents = contents;
    if (contentMask) {
        contentMask->graphics()->clear();
        Obj::remove(contentMask.get());
        contentMask = nullptr;
    }
    if (contentInterface) {
        Obj::remove(contentInterface.get());
        contentInterface = nullptr;
    }
    if (contents && !contents->contents.empty()) {
        // The bands begin under the day number, never over it, leaving them at least a third
        // of the box.
        const double numberHeight = std::max(dateTitle->textHeight(), CalenderConstants::Font_size_dates * 1.3);
        // In a box 90 high whose number measures at most 32.5 (25 * 1.3), top is 32.5 and the
        // bands get 90 - 32.5 - 5 = 52.5. At 45 high the cap of 45 * 2 / 3 = 30 applies, leaving
        // 10.
        const double top = std::clamp(numberHeight, maskPaddingT, Height * 2 / 3);
        const double w = Width - 2 * maskPadding;
        const double h = Height - top - maskPadding;
        contentMask = rt::make<rt::MovieClip>();
        contentMask->setX(maskPadding);
        contentMask->setY(top);
        contentMask->graphics()->beginFill(0x000000, 1);
        contentMask->graphics()->drawRoundRect(0, 0, w, h, ellipse, ellipse);
        contentMask->graphics()->endFill();
        contentInterface = rt::make<CelenderBoxContent>(w, h, *contents);
        contentInterface->setX(maskPadding);
        contentInterface->setY(top);
        addChild(contentMask.get());
        addChild(contentInterface.get());
        if (CalenderConstants::maskAvailable) contentInterface->setMask(contentMask.get());
        else contentMask->setVisible(false);
    }
    // The number goes back on top, since the mask and bands were added after it.
    addChild(dateTitle.get());
}

void CalenderBox::calBoxSelected(rt::MouseEvent&) {
    rt::trace(QStringLiteral("show calender data now"));
    // A day without contents sends an empty list rather than null, so listeners can read it
    // without a test.
    dispatchEvent(rt::make<CalenderEvent>(CalenderEvent::DATE_SELECTED,
                                          cahsedContents ? cahsedContents : rt::make<CalenderContents>(),
                                          *data->Mdate, *data->to));
}
