/*
 * Turns presses on the art's buttons into events for the bar's listeners. The constructor binds
 * the children by name, fits the bar to barWidth and starts with the first pen whose name gives a
 * width. From then on buttonDispatcher finds what was pressed, stores thickness and, for a pen,
 * color, and dispatches the event last, so that a listener can already read the new values from
 * the bar. The full-screen button has its own handler.
 */
#include "drawPad/DrawPadMenu.h"

#include <cmath>

#include "Lang.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

DrawPadMenu::DrawPadMenu(double barWidth) : DrawPadMenu(rt::Symbol::of<DrawPadMenu>(), barWidth) {}

DrawPadMenu::DrawPadMenu(const rt::Symbol* art, double barWidth) : rt::MovieClip(art) {
    fullMC = Obj::get<rt::MovieClip>(QStringLiteral("full_screen_mc"), this);
    if (fullMC) Obj::setButton(fullMC.get(), this, &DrawPadMenu::fullScreenFunc);

    hintText = Obj::get<rt::TextField>(QStringLiteral("hint_txt"), this);
    // Art without a hint field gets one that is not on the display list, so showHint can write to
    // hintText without a null test.
    if (!hintText) hintText = rt::make<rt::TextField>();
    hintText->setMouseEnabled(false);
    showHint(QStringLiteral("pen"));
    hintText->setX(barWidth - hintText->width());

    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    if (barWidth != 0 && backMC) backMC->setWidth(barWidth);

    button_move = Obj::get<rt::MovieClip>(QStringLiteral("move_mc"), this);
    button_refresh = Obj::get<rt::MovieClip>(QStringLiteral("refresh_mc"), this);

    // Buttons are touched as a whole, never by their icons' parts.
    for (int i = 0; i < numChildren(); ++i)
        if (auto* clip = dynamic_cast<rt::MovieClip*>(getChildAt(i))) clip->setMouseChildren(false);

    thickness = 0;
    for (int i = 0; i < numChildren(); ++i) {
        auto* clip = dynamic_cast<rt::MovieClip*>(getChildAt(i));
        if (!clip || !clip->name().contains(penName)) continue;
        // This call also tints the button, so the loop stops at the first width found and the bar
        // opens with one button highlighted. If no pen gives a width, thickness stays 0.
        const double width = getPenThickness(clip);
        if (!std::isnan(width)) {
            thickness = width;
            break;
        }
    }
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DrawPadMenu::buttonDispatcher);
}

void DrawPadMenu::setEnableFullScreenButton(bool on) {
    if (fullMC) fullMC->setVisible(on);
}

void DrawPadMenu::fullScreenFunc(rt::MouseEvent&) { dispatchEvent(rt::make<rt::Event>(EVENT_FULL)); }

void DrawPadMenu::buttonDispatcher(rt::MouseEvent& event) {
    auto* target = event.targetAs<rt::DisplayObject>();
    if (!target) return;
    if (button_move && target == button_move.get()) {
        dispatchEvent(rt::make<rt::Event>(EVENT_DRAG));
    } else if (button_refresh && target == button_refresh.get()) {
        dispatchEvent(rt::make<rt::Event>(EVENT_REFRESH));
    } else if (!dynamic_cast<rt::MovieClip*>(target)) {
        return;
    } else if (const double pen = getPenThickness(target); !std::isnan(pen)) {
        thickness = pen;
        color = penColor;
        showHint(QStringLiteral("pen"));
        dispatchEvent(rt::make<rt::Event>(EVENT_PEN));
    } else if (const double eraser = getEraserThickness(target); !std::isnan(eraser)) {
        // Unlike a pen, an eraser leaves color as it was.
        thickness = eraser;
        showHint(QStringLiteral("eraser"));
        dispatchEvent(rt::make<rt::Event>(EVENT_ERASER));
    }
}

double DrawPadMenu::getEraserThickness(rt::DisplayObject* button) { return widthFromName(button, eraserName); }

double DrawPadMenu::getPenThickness(rt::DisplayObject* button) { return widthFromName(button, penName); }

double DrawPadMenu::widthFromName(rt::DisplayObject* button, const QString& prefix) {
    // With the pen prefix, "pen_mc5" leaves "5" and gives 5. "erase_mc20" stays whole and gives
    // NaN, which sends buttonDispatcher on to the eraser test.
    QString rest = button->name();
    rest.remove(prefix);
    const double width = rt::Value::stringToNumber(rest);
    if (!std::isnan(width)) setSelectColorOn(button);
    return width;
}

void DrawPadMenu::setSelectColorOn(rt::DisplayObject* button) {
    // The earlier choice loses its tint first; other colour transforms on the bar's direct clips
    // are reset with it.
    for (int i = 0; i < numChildren(); ++i)
        if (auto* clip = dynamic_cast<rt::MovieClip*>(getChildAt(i))) clip->setColorTransform(rt::ColorTransform());
    rt::ColorTransform tint;
    tint.setColor(selectedColor);
    button->setColorTransform(tint);
}

void DrawPadMenu::showHint(const QString& key) { hintText->setText(UnicodeStatic::convert(Lang::t(key), false, false)); }

RT_REGISTER_CLASS(DrawPadMenu, "drawPad.DrawPadMenu", "rt.display.MovieClip")
