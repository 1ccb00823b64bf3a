#pragma once
// The time picker of the small pop-up: an hour dial of 12 sectors and a minute dial of 60, slid
// over with a finger, an afternoon switch, and the picked hour and minute as plain numbers. It
// works on its own copy of the date and answers through two callbacks, never closing the pop-up
// itself: on-done with the date at the picked time, on-cancel with nothing.
//
//   auto picker = rt::make<ClockSelector>([](const rt::Ref<rt::Date>& at) { ... }, onBack, day);
//   PopMenu2::popUp(title, nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
//
// Art: "back_mc" (its size is the picker's), the PopButtons "ok_mc" (confirm) and "cansel_mc"
// (back), the Switch "switch_mc" with its caption field "switch_title" (in a holder clip of
// that name), the fields "hou_txt" and
// "min_txt", and the hidden markers "houre_area_mc" and "minuts_area_mc": each dial's centre
// is its marker's position and its radius half the marker's width.
#include <cstdint>
#include <functional>

#include "runtime/display/MovieClip.h"
#include "runtime/lang/Date.h"

namespace rt {
class TextField;
}

class ClockDivider;
class PopButton;
class Switch;

class ClockSelector : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja::ClockSelector")
public:
    using OnDone = std::function<void(const rt::Ref<rt::Date>&)>;
    using OnSignal = std::function<void()>;

    ClockSelector(OnDone onDone, OnSignal onCanseled, const rt::Ref<rt::Date>& date = nullptr);

    double width() const override;
    double height() const override;

    rt::Ref<rt::Date> myDate;
    OnDone onDone;
    OnSignal onCanseled;
    rt::Ref<ClockDivider> houreDivider;
    rt::Ref<ClockDivider> minutesDivider;
    rt::Ref<Switch> switchMC;

    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<PopButton> button_ok;
    rt::Ref<PopButton> button_cansel;
    rt::Ref<rt::TextField> switchTitleTF;
    rt::Ref<rt::TextField> houreTF;
    rt::Ref<rt::TextField> minutesTF;

private:
    rt::Ref<ClockDivider> makeDial(const QString& markerName, uint32_t parts, std::function<void(uint32_t)> onSelect);
    void onHoureChanged(uint32_t index);
    void onMiutesChanged(uint32_t index);
    void okTheTime();
    void justReturn();
};
