/*
 * Finds the bar's parts by name in its art, fits them to the given width and turns presses into
 * events. TextPad hears the size and alignment events on the bar itself, while the option event
 * bubbles past it to the owner. Parts the art lacks are skipped.
 */
#include "textPad/TextPadTopMenu.h"

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

TextPadTopMenu::TextPadTopMenu(double barWidth, const QString& optionTitle)
    : TextPadTopMenu(rt::Symbol::of<TextPadTopMenu>(), barWidth, optionTitle) {}

TextPadTopMenu::TextPadTopMenu(const rt::Symbol* art, double barWidth, const QString& optionTitle) : rt::MovieClip(art) {
    button_user_optionMC = Obj::get<rt::MovieClip>(QStringLiteral("add_mc"), this);
    if (button_user_optionMC) {
        // Two levels bear the same name: the outer "add_txt" is a clip, the inner one its text
        // field.
        if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("add_txt"), button_user_optionMC.get()))
            user_optionTF = Obj::get<rt::TextField>(QStringLiteral("add_txt"), holder);
        if (user_optionTF) TextPutter::OnButton(user_optionTF.get(), optionTitle, true, true);
        Obj::setButton(button_user_optionMC.get(), this, &TextPadTopMenu::userOptionEvent);
        // Puts the button against the right end: a bar of 600 and a button of 120 give x = 480.
        button_user_optionMC->setX(barWidth - button_user_optionMC->width());
        // A pad whose owner offers nothing shows no empty button.
        button_user_optionMC->setVisible(!optionTitle.isEmpty());
    }
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    if (barWidth != 0 && backMC) backMC->setWidth(barWidth);
    button_size_p = Obj::get<rt::MovieClip>(QStringLiteral("size_p_mc"), this);
    button_size_n = Obj::get<rt::MovieClip>(QStringLiteral("size_n_mc"), this);
    button_align = Obj::get<rt::MovieClip>(QStringLiteral("align_mc"), this);
    // onMouseDown compares the target with the button itself, so a press on a shape inside must
    // count as the button's.
    for (rt::MovieClip* button : {button_size_p.get(), button_size_n.get(), button_align.get()})
        if (button) button->setMouseChildren(false);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TextPadTopMenu::onMouseDown);
}

void TextPadTopMenu::userOptionEvent(rt::MouseEvent&) { dispatchEvent(rt::make<rt::Event>(EVENT_USER_OPTION, true)); }

// Sends at most one event for a press; one on the back or the option button matches none of the
// three.
void TextPadTopMenu::onMouseDown(rt::MouseEvent& event) {
    rt::Object* target = event.target();
    if (!target) return;
    if (button_size_n && target == button_size_n.get()) dispatchEvent(rt::make<rt::Event>(EVENT_SIZE_DECREASE));
    else if (button_size_p && target == button_size_p.get()) dispatchEvent(rt::make<rt::Event>(EVENT_SIZE_INCREASE));
    else if (button_align && target == button_align.get()) dispatchEvent(rt::make<rt::Event>(EVENT_CHANGE_ALIGNMENT));
}

RT_REGISTER_CLASS(TextPadTopMenu, "textPad.TextPadTopMenu", "rt.display.MovieClip")
