/*
 * Eases a child clip between two heights: a mouse press only flips a flag, the frame tick reads
 * it, and leaving the stage ends the ticking.
 */
#include "Switch.h"

#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"

Switch::Switch() : Switch(rt::Symbol::of<Switch>()) {}

Switch::Switch(const rt::Symbol* art) : rt::MovieClip(art) {
    item = rt::Symbol::part<rt::MovieClip>(this, QStringLiteral("item_mc"));
    Y0 = item ? item->y() : 0;
    // With the knob drawn at y = -10, Y0 is -10 and Y1 is 10; the first tick after a press moves
    // it to -10 + 20 / 5 = -6.
    Y1 = -Y0;
    addEventListener(rt::Event::ENTER_FRAME, this, &Switch::anim);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Switch::unLoad);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Switch::switchMe);
}

void Switch::switchMe() { status = !status; }

void Switch::anim() {
    // Without a knob in the art the switch still toggles its status.
    if (!item) return;
    const double target = status ? Y1 : Y0;
    item->setY(item->y() + (target - item->y()) / speed);
}

void Switch::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &Switch::anim);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Switch::unLoad);
}

RT_REGISTER_CLASS(Switch, "delmora.displayElements.Switch", "rt.display.MovieClip")
