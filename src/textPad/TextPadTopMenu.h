#pragma once
// The tool bar of the text pad, bound to its art by instance names: "size_p_mc" (larger text),
// "size_n_mc" (smaller text), "align_mc" (switch alignment), "add_mc" holding "add_txt" (the
// owner's option, right-aligned, titled by the owner) and the bar "back_mc".
//
// A touch down on a size or alignment button dispatches its event from the bar, not bubbling;
// a tap on the option button bubbles EVENT_USER_OPTION up to the pad's owner.
#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
class TextField;
}  // namespace rt

class TextPadTopMenu : public rt::MovieClip {
    RT_OBJECT("textPad::TextPadTopMenu")
public:
    static inline const QString EVENT_SIZE_INCREASE = QStringLiteral("EVENT_SIZE_INCREASE");
    static inline const QString EVENT_SIZE_DECREASE = QStringLiteral("EVENT_SIZE_DECREASE");
    static inline const QString EVENT_CHANGE_ALIGNMENT = QStringLiteral("EVENT_CHANGE_ALIGNMENT");
    static inline const QString EVENT_USER_OPTION = QStringLiteral("EVENT_USER_OPTION");

    explicit TextPadTopMenu(double barWidth = 0, const QString& optionTitle = QString());
    TextPadTopMenu(const rt::Symbol* art, double barWidth, const QString& optionTitle);

    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> button_size_p;
    rt::Ref<rt::MovieClip> button_size_n;
    rt::Ref<rt::MovieClip> button_align;
    rt::Ref<rt::MovieClip> button_user_optionMC;
    rt::Ref<rt::TextField> user_optionTF;

private:
    void userOptionEvent(rt::MouseEvent& event);
    void onMouseDown(rt::MouseEvent& event);
};
