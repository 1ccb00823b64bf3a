#pragma once
// The date picker of the small pop-up: one Solar Hijri month with month buttons and a title,
// the date it was opened with marked, today taken from the server's clock. It answers through
// three callbacks and never closes the pop-up itself: on-done with the chosen day's start (or
// null from the remove-date button), on-error when the server's date cannot be had, on-back.
// With `controll_current_date_for_erja_dates` on, days that ended before the server's time are
// refused with a notice.
//
//   auto picker = rt::make<DateSelector>([](const rt::Ref<rt::Date>& day) { ... }, onError, onBack, fireDate);
//   PopMenu2::popUp(title, nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
//
// Art: "back_mc" (its size is the picker's), "calender_area_mc" (hidden; the calendar takes its
// bounds), the PopButtons "ok_mc" (back) and "cansel_mc" (remove the date), "top_menu_mc" with
// "month_name_txt", "next_month_mc", "preve_month_mc", "today_mc", and "error_box_mc" holding
// "text_txt".
#include <functional>

#include "runtime/display/MovieClip.h"
#include "runtime/lang/Date.h"

namespace rt {
class Event;
class MouseEvent;
class TextField;
}  // namespace rt

class Calender;
class CalenderEvent;
class GetServerDateTimeReq;
class PopButton;

class DateSelector : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja::DateSelector")
public:
    using OnDone = std::function<void(const rt::Ref<rt::Date>&)>;
    using OnSignal = std::function<void()>;

    DateSelector(OnDone onDone, OnSignal onError, OnSignal onBack, const rt::Ref<rt::Date>& startDate = nullptr,
                 bool serverDateFlag = true);
    ~DateSelector() override;

    double width() const override;
    double height() const override;

    OnDone onDone;
    OnSignal onError;
    OnSignal onBack;
    rt::Ref<rt::Date> currentDate;
    rt::Ref<GetServerDateTimeReq> serverDate;
    rt::Ref<Calender> mainCalender;
    rt::Ref<rt::MovieClip> preLoaderMC;

    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> calAreaMC;
    rt::Ref<PopButton> okMC;
    rt::Ref<PopButton> canselMC;
    rt::Ref<rt::MovieClip> topMenuMC;
    rt::Ref<rt::TextField> monthNameTF;
    rt::Ref<rt::MovieClip> nextMonth;
    rt::Ref<rt::MovieClip> prevMonth;
    rt::Ref<rt::MovieClip> todayMC;
    rt::Ref<rt::MovieClip> errorMC;
    rt::Ref<rt::TextField> errorText;

private:
    void backFunc();
    void sendNullDate();
    void nextMonthFunc();
    void prevMonthFunc();
    void shoCurrentDate();
    void dateLoaded();
    void noInternet();
    void dateSelects(CalenderEvent& event);
    void showMonthTitle();
    void unLoad();
};
