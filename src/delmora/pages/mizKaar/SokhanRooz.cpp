/*
 * Runs a cycle over the sayings of its own request: sokhanLoaded starts it, randomText fades the
 * old text out, and changeTheTextAndFadeItIn picks a new one, fades it in and sets the timer that
 * calls randomText again. Either a fade-out or a timer carries the cycle on, so unLoad must stop
 * both.
 */
#include "SokhanRooz.h"

#include <cmath>

#include "Constants.h"
#include "Lang.h"
#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/events/Parts.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "webService/webCallers/GetDayTips.h"

SokhanRooz::SokhanRooz() : SokhanRooz(rt::Symbol::of<SokhanRooz>()) {}

SokhanRooz::SokhanRooz(const rt::Symbol* art) : rt::MovieClip(art) {
    textMC = Obj::findThisClass<TextParag>(this);
    // Invisible until the first saying, so the art's own text does not show.
    if (textMC) textMC->setAlpha(0);
    titleMC = Obj::get<TitleText>(QStringLiteral("title_mc"), this);
    if (titleMC) titleMC->setUp(Lang::t(QStringLiteral("tip_of_the_day")));
    service_get_sokhan = rt::makePart<GetDayTips>(this, true);
    service_get_sokhan->addEventListener(rt::Event::COMPLETE, this, &SokhanRooz::sokhanLoaded);
    service_get_sokhan->addEventListener(rt::Event::UNLOAD, this, &SokhanRooz::reloadSokhan);
    service_get_sokhan->load(10);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &SokhanRooz::unLoad);
}

void SokhanRooz::sokhanLoaded() {
    // No saying: the box stays empty and nothing cycles.
    if (!service_get_sokhan->data || service_get_sokhan->data->length() == 0) return;
    randomText();
}

void SokhanRooz::reloadSokhan() { service_get_sokhan->reLoad(20000); }

void SokhanRooz::randomText() {
    // The timer has fired, or none was set yet, so unLoad has nothing to clear.
    intervalId = 0;
    if (!textMC) return;
    rt::WeakRef<SokhanRooz> weak(this);
    AnimData::fadeOut(textMC.get(), [weak] {
        if (auto self = weak.lock()) self->changeTheTextAndFadeItIn();
    }, 0);
}

void SokhanRooz::changeTheTextAndFadeItIn() {
    const rt::Ref<rt::Array> sayings = service_get_sokhan->data;
    const unsigned n = sayings ? sayings->length() : 0;
    if (!textMC || n == 0) return;
    // With 4 sayings, a random 0.99 gives floor(3.96) = 3, the last index, and min() guards the
    // upper end. The zero check must come first, since n - 1 would wrap around for an unsigned 0.
    // The same saying can come twice running.
    const unsigned index = std::min(n - 1, unsigned(std::floor(rt::Math::random() * n)));
    textMC->setUp(sayings->at(index).toString());
    AnimData::fadeIn(textMC.get(), {}, 0);
    // Weak holds: a box gone meanwhile is not kept alive by its fade or its timer.
    rt::WeakRef<SokhanRooz> weak(this);
    intervalId = rt::setTimeout(
        [weak] {
            if (auto self = weak.lock()) self->randomText();
        },
        Constants::sokhant_rooz_interval);
}

void SokhanRooz::unLoad() {
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &SokhanRooz::unLoad);
    service_get_sokhan->removeEventListener(rt::Event::COMPLETE, this, &SokhanRooz::sokhanLoaded);
    service_get_sokhan->removeEventListener(rt::Event::UNLOAD, this, &SokhanRooz::reloadSokhan);
    service_get_sokhan->cansel();
    // During a fade-out no timer is pending, and the end of the fade would set a new one, so
    // clearing the timer alone would not end the cycle.
    if (textMC) AnimData::cansel(textMC.get());
    if (intervalId) rt::clearTimeout(intervalId);
    intervalId = 0;
}

RT_REGISTER_CLASS(SokhanRooz, "delmora.pages.mizKaar.SokhanRooz", "rt.display.MovieClip")
