/*
 * Turns any clip into a toggle for the side menu. It keeps no state of its own: each tap asks
 * SliderManager whether a menu is open, so it stays right when a drag has opened or closed the
 * menu in between.
 */
#include "sliderMenu/SliderButtonSwitcher.h"

#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "sliderMenu/SliderManager.h"

SliderButtonSwitcher::SliderButtonSwitcher() : SliderButtonSwitcher(rt::Symbol::of<SliderButtonSwitcher>()) {}

SliderButtonSwitcher::SliderButtonSwitcher(const rt::Symbol* art) : rt::MovieClip(art) {
    Obj::setButton(this, this, &SliderButtonSwitcher::clicked);
}

void SliderButtonSwitcher::clicked(rt::MouseEvent&) {
    if (SliderManager::isOpen()) {
        rt::trace(QStringLiteral("Hide the menu"));
        // Not instant: the menu eases back over the next frames.
        SliderManager::hide(false);
    } else {
        rt::trace(QStringLiteral("Show the menu"));
        SliderManager::openMenu();
    }
}

RT_REGISTER_CLASS(SliderButtonSwitcher, "sliderMenu.SliderButtonSwitcher", "rt.display.MovieClip")
