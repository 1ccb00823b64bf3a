/*
 * Turns taps on two dials and a switch into a time on a private date. The constructor binds the
 * art, copies the date, builds the dials and selects the starting sectors, which runs the change
 * handlers and so fills the number fields. While the hour dial is used, myDate holds an hour from
 * 0 to 11; the switch is added only in okTheTime, which hands myDate to onDone.
 */
#include "delmora/pages/erja/ClockSelector.h"

#include "Lang.h"
#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/TimeToString.h"
#include "Tolvar/UnicodeStatic.h"
#include "delmora/displayElements/Switch.h"
#include "delmora/pages/erja/ClockDivider.h"
#include "diagrams/calender/DateManager.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

ClockSelector::ClockSelector(OnDone done, OnSignal canseled, const rt::Ref<rt::Date>& date)
    : rt::MovieClip(rt::Symbol::of<ClockSelector>()), onDone(std::move(done)), onCanseled(std::move(canseled)) {
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    button_ok = Obj::get<PopButton>(QStringLiteral("ok_mc"), this);
    if (button_ok) {
        button_ok->setUp(Lang::t(QStringLiteral("set_time")), rt::Value(0), button_ok->currentFrame());
        button_ok->addEventListener(rt::MouseEvent::CLICK, this, &ClockSelector::okTheTime);
    }
    button_cansel = Obj::get<PopButton>(QStringLiteral("cansel_mc"), this);
    if (button_cansel) {
        button_cansel->setUp(Lang::t(QStringLiteral("back")), rt::Value(0), button_cansel->currentFrame());
        button_cansel->addEventListener(rt::MouseEvent::CLICK, this, &ClockSelector::justReturn);
    }
    switchMC = Obj::get<Switch>(QStringLiteral("switch_mc"), this);
    // The caption is filled (and so placed) within a holder of its own name.
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("switch_title"), this)) {
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
        switchTitleTF = Obj::get<rt::TextField>(QStringLiteral("switch_title"), holder);
    }
    if (switchTitleTF) TextPutter::OnButton(switchTitleTF.get(), Lang::t(QStringLiteral("afternoon")), true);
    houreTF = Obj::get<rt::TextField>(QStringLiteral("hou_txt"), this);
    minutesTF = Obj::get<rt::TextField>(QStringLiteral("min_txt"), this);

    myDate = date ? DateManager::copy(*date) : rt::make<rt::Date>();
    // The switch must read the hour before the hour dial is set: for 15:20 it turns on here, and
    // select(3) below then puts 3 into myDate.
    if (switchMC) switchMC->status = myDate->hours() >= 12;

    houreDivider = makeDial(QStringLiteral("houre_area_mc"), 12, [this](uint32_t i) { onHoureChanged(i); });
    // select() calls onHoureChanged at once, so houreTF and myDate have to be ready by now.
    if (houreDivider) houreDivider->select(uint32_t(myDate->hours()) % 12);
    minutesDivider = makeDial(QStringLiteral("minuts_area_mc"), 60, [this](uint32_t i) { onMiutesChanged(i); });
    if (minutesDivider) minutesDivider->select(uint32_t(myDate->minutes()));

    // The numbers lie above the dials.
    if (houreTF) addChild(houreTF.get());
    if (minutesTF) addChild(minutesTF.get());
}

rt::Ref<ClockDivider> ClockSelector::makeDial(const QString& markerName, uint32_t parts,
                                              std::function<void(uint32_t)> onSelect) {
    rt::DisplayObject* marker = Obj::get(markerName, this);
    // Without its marker no dial is made, and the constructor then skips the starting selection.
    if (!marker) return nullptr;
    marker->setVisible(false);
    auto dial = rt::make<ClockDivider>(parts, marker->width() / 2, std::move(onSelect));
    dial->setX(marker->x());
    dial->setY(marker->y());
    addChild(dial.get());
    return dial;
}

double ClockSelector::width() const { return backMC ? backMC->width() : rt::MovieClip::width(); }

double ClockSelector::height() const { return backMC ? backMC->height() : rt::MovieClip::height(); }

void ClockSelector::onHoureChanged(uint32_t index) {
    myDate->setHours(index);
    // Sector 0 is stored as hour 0 but shown as 12, as on a clock face; sectors 1 to 11 show their
    // own number.
    if (houreTF) houreTF->setText(UnicodeStatic::arabicNumber(TimeToString::numToString(index == 0 ? 12.0 : double(index))));
}

void ClockSelector::onMiutesChanged(uint32_t index) {
    myDate->setMinutes(index);
    if (minutesTF) minutesTF->setText(UnicodeStatic::arabicNumber(TimeToString::numToString(double(index))));
}

void ClockSelector::okTheTime() {
    // With the switch on, hour 3 becomes 3 % 12 + 12 = 15 and hour 0 becomes 12, noon. The
    // remainder keeps a second confirm at 15 instead of 27. With it off, hour 0 stays midnight.
    if (switchMC && switchMC->status) myDate->setHours(int(myDate->hours()) % 12 + 12);
    // The receiver gets myDate itself, not a copy.
    if (onDone) onDone(myDate);
}

void ClockSelector::justReturn() {
    if (onCanseled) onCanseled();
}

RT_REGISTER_CLASS(ClockSelector, "delmora.pages.erja.ClockSelector", "rt.display.MovieClip")
