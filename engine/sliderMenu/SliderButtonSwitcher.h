#pragma once
// The menu button: a tap opens the side menu when it is closed and closes it when it is open.
// Its art is any clip.
#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
}

class SliderButtonSwitcher : public rt::MovieClip {
    RT_OBJECT("sliderMenu::SliderButtonSwitcher")
public:
    SliderButtonSwitcher();
    explicit SliderButtonSwitcher(const rt::Symbol* art);

    void clicked(rt::MouseEvent& event);
};
