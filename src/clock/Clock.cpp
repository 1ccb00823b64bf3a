/*
 * Turns the time into positions of the clock's hands: anim runs on every frame event and passes
 * the time to showTime only when the whole second has changed. Parts are looked up by name in the
 * art, and a missing one is skipped.
 */
#include "Clock.h"

#include <cmath>

#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"

Clock::Clock() : Clock(rt::Symbol::of<Clock>()) {}

Clock::Clock(const rt::Symbol* art) : rt::MovieClip(art) {
    secMC = Obj::get<rt::MovieClip>(QStringLiteral("sec_mc"), this);
    minMC = Obj::get<rt::MovieClip>(QStringLiteral("min_mc"), this);
    houMC = Obj::get<rt::MovieClip>(QStringLiteral("houre_mc"), this);
    pmMC = Obj::get<rt::MovieClip>(QStringLiteral("pm_mc"), this);
    // The clip would otherwise play through its frames by itself; showTime alone picks the frame.
    if (secMC) secMC->stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &Clock::anim);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Clock::unLoad);
}

std::function<double()> Clock::timeSource;

void Clock::anim() {
    const rt::Date now = timeSource ? rt::Date(timeSource()) : rt::Date();
    // The hands move once a second: within the same second nothing is set, so nothing is drawn again.
    const double second = std::floor(now.time() / 1000);
    if (second == shownSecond_) return;
    shownSecond_ = second;
    showTime(now);
}

void Clock::showTime(const rt::Date& now) {
    const double hours = now.hours(), minutes = now.minutes(), seconds = now.seconds();
    if (secMC) secMC->gotoAndStop(rt::Value(seconds + 1));
    // At 22:30:20 the minute hand stands at 30 * 6 + 20 / 10 = 182 degrees and the hour hand at 10
    // * 30 + 30 * 0.5 = 315.
    if (minMC) minMC->setRotation(minutes * 6 + seconds / 10);
    if (houMC) houMC->setRotation(std::fmod(hours, 12) * 30 + minutes * 0.5);
    if (pmMC) pmMC->setVisible(hours >= 12);
}

void Clock::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &Clock::anim);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Clock::unLoad);
}

RT_REGISTER_CLASS(Clock, "clock.Clock", "rt.display.MovieClip")
