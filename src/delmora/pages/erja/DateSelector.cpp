/*
 * Waits for today's date, then shows a month calendar and reports the day tapped in it. The
 * constructor binds the art and either starts the server request or goes straight to dateLoaded,
 * which builds mainCalender once; until then the month handlers do nothing. serverDate->data
 * serves twice, as the calendar's today and as the limit in dateSelects. A failed request ends in
 * onError, and leaving the stage or destruction cancels the request.
 */
#include "delmora/pages/erja/DateSelector.h"

#include "Constants.h"
#include "Lang.h"
#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "diagrams/calender/Calender.h"
#include "diagrams/calender/CalenderContents.h"
#include "diagrams/calender/CalenderEvent.h"
#include "diagrams/calender/DateManager.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "webService/webCallers/GetServerDateTimeReq.h"

DateSelector::DateSelector(OnDone done, OnSignal error, OnSignal back, const rt::Ref<rt::Date>& startDate,
                           bool serverDateFlag)
    : rt::MovieClip(rt::Symbol::of<DateSelector>()), onDone(std::move(done)), onError(std::move(error)),
      onBack(std::move(back)) {
    currentDate = startDate ? startDate : rt::make<rt::Date>();

    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    calAreaMC = Obj::get<rt::MovieClip>(QStringLiteral("calender_area_mc"), this);
    if (calAreaMC) calAreaMC->setVisible(false);
    okMC = Obj::get<PopButton>(QStringLiteral("ok_mc"), this);
    if (okMC) {
        okMC->setUp(Lang::t(QStringLiteral("back")), rt::Value(0), okMC->currentFrame());
        okMC->addEventListener(rt::MouseEvent::CLICK, this, &DateSelector::backFunc);
    }
    canselMC = Obj::get<PopButton>(QStringLiteral("cansel_mc"), this);
    if (canselMC) {
        canselMC->setUp(Lang::t(QStringLiteral("cansel_date")), rt::Value(0), canselMC->currentFrame());
        canselMC->addEventListener(rt::MouseEvent::CLICK, this, &DateSelector::sendNullDate);
    }
    topMenuMC = Obj::get<rt::MovieClip>(QStringLiteral("top_menu_mc"), this);
    if (topMenuMC) {
        monthNameTF = Obj::get<rt::TextField>(QStringLiteral("month_name_txt"), topMenuMC.get());
        nextMonth = Obj::get<rt::MovieClip>(QStringLiteral("next_month_mc"), topMenuMC.get());
        prevMonth = Obj::get<rt::MovieClip>(QStringLiteral("preve_month_mc"), topMenuMC.get());
        todayMC = Obj::get<rt::MovieClip>(QStringLiteral("today_mc"), topMenuMC.get());
        if (nextMonth) nextMonth->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DateSelector::nextMonthFunc);
        if (prevMonth) prevMonth->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DateSelector::prevMonthFunc);
        if (todayMC) todayMC->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DateSelector::shoCurrentDate);
        // Stays hidden until dateLoaded, since its buttons have no calendar to turn before that.
        topMenuMC->setVisible(false);
    }

    errorMC = Obj::get<rt::MovieClip>(QStringLiteral("error_box_mc"), this);
    if (errorMC) {
        errorText = Obj::get<rt::TextField>(QStringLiteral("text_txt"), errorMC.get());
        if (errorText) UnicodeStatic::fastUnicodeOnLines(*errorText, Lang::t(QStringLiteral("wrong_date")));
        // The notice is invisible at first but lies over the calendar, so it must let taps through
        // to the days.
        errorMC->setAlpha(0);
        errorMC->setMouseEnabled(false);
        errorMC->setMouseChildren(false);
    }

    // The application's busy indicator, made by its class name: a build without it waits without one.
    preLoaderMC = rt::ClassRegistry::create(QStringLiteral("delmora.displayElements.PreLoaderDM")).cast<rt::MovieClip>();
    if (preLoaderMC && calAreaMC) {
        preLoaderMC->setX(calAreaMC->x() + calAreaMC->width() * 0.5);
        preLoaderMC->setY(calAreaMC->y() + calAreaMC->height() * 0.5);
        addChild(preLoaderMC.get());
    }

    // Made even when the server is not asked, because dateLoaded and dateSelects read its data in
    // both cases.
    serverDate = rt::makePart<GetServerDateTimeReq>(this, true, false);
    if (serverDateFlag) {
        serverDate->addEventListener(rt::Event::COMPLETE, this, &DateSelector::dateLoaded);
        serverDate->addEventListener(rt::Event::UNLOAD, this, &DateSelector::noInternet);
        // The load starts after both listeners are on, so that neither outcome is missed.
        serverDate->load();
    } else {
        // Without the server's clock the device's time, which the caller holds until a reply,
        // serves as today.
        dateLoaded();
    }
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DateSelector::unLoad);
}

DateSelector::~DateSelector() {
    // Covers a picker that is destroyed without having left the stage, where unLoad has not run.
    if (serverDate) serverDate->cansel();
}

double DateSelector::width() const { return backMC ? backMC->width() : rt::MovieClip::width(); }

double DateSelector::height() const { return backMC ? backMC->height() : rt::MovieClip::height(); }

void DateSelector::backFunc() {
    if (onBack) onBack();
}

void DateSelector::sendNullDate() {
    // A null date means that the date is to be removed; ErjaDynamicItem clears its answer date on
    // it.
    if (onDone) onDone(nullptr);
}

void DateSelector::nextMonthFunc() {
    if (!mainCalender) return;
    mainCalender->nextMonth();
    showMonthTitle();
}

void DateSelector::prevMonthFunc() {
    if (!mainCalender) return;
    mainCalender->preveMonth();
    showMonthTitle();
}

void DateSelector::shoCurrentDate() {
    if (!mainCalender) return;
    mainCalender->currentMonth();
    showMonthTitle();
}

void DateSelector::dateLoaded() {
    if (mainCalender) return;  // a late second answer changes nothing
    if (preLoaderMC) preLoaderMC->setVisible(false);
    if (topMenuMC) topMenuMC->setVisible(true);

    // Bounds are taken in the picker's own coordinates because the calendar becomes its child;
    // without the art's area the calendar gets the whole picker.
    const rt::Rectangle area = calAreaMC ? calAreaMC->getBounds(this) : rt::Rectangle(0, 0, width(), height());
    mainCalender = rt::make<Calender>(area, serverDate->data, Calender::MONTHLY);

    auto marks = rt::make<CalenderContents>();
    // Start and end are the same date, so the mark covers one day.
    marks->addContent(rt::Value(0), Lang::t(QStringLiteral("selected_date")), currentDate, currentDate, 0xFFFFFF);
    mainCalender->updateCalendetContents(marks);

    mainCalender->setX(area.x);
    mainCalender->setY(area.y);
    addChild(mainCalender.get());
    // Adding the notice again lifts it above the calendar just added, which would otherwise cover
    // it.
    if (errorMC) addChild(errorMC.get());
    mainCalender->addEventListener(CalenderEvent::DATE_SELECTED, this, &DateSelector::dateSelects);
    showMonthTitle();
}

void DateSelector::noInternet() {
    // There is no retry here: the calendar stays unbuilt and the owner decides what follows.
    if (onError) onError();
}

void DateSelector::dateSelects(CalenderEvent& event) {
    // The day's end is compared, not its start: at 10:00 today began earlier but has not ended, so
    // it is accepted, while yesterday is refused.
    if (Constants::controll_current_date_for_erja_dates
        && event.endDate->time() < serverDate->data->time()) {
        if (errorMC) {
            // Full alpha comes first, so that each refused tap shows the notice in full again
            // before it fades.
            errorMC->setAlpha(1);
            AnimData::fadeOut(errorMC.get());
        }
        return;
    }
    // Only the day is chosen here; ErjaDynamicItem passes it on to ClockSelector for the hour and
    // minute.
    if (onDone) onDone(event.beginDate);
}

void DateSelector::showMonthTitle() {
    if (!monthNameTF || !mainCalender) return;
    monthNameTF->setText(UnicodeStatic::arabicNumber(mainCalender->currentYear()) + u'/' + UnicodeStatic::convert(mainCalender->currentMonthName()));
}

void DateSelector::unLoad() {
    if (serverDate) serverDate->cansel();
}

RT_REGISTER_CLASS(DateSelector, "delmora.pages.erja.DateSelector", "rt.display.MovieClip")
