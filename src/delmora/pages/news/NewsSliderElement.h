#pragma once
// One dot of the announcement row: a filled circle in the row's colour with an invisible square
// around it that widens its touch area. A finger pressed and moving over it chooses its
// announcement; the dot of the announcement shown grows to full size and the others shrink, a
// fifth of the way on every frame.
#include "runtime/display/Sprite.h"

namespace rt {
class MouseEvent;
}
class NewsSlider;
class NewsSliderEvent;

class NewsSliderElement : public rt::Sprite {
    RT_OBJECT("delmora.pages.news::NewsSliderElement")
public:
    NewsSliderElement(unsigned index, uint32_t color, double W, double deselectScale = 0.5);

    /// A pointer moving over the dot: with the finger (or button) down it chooses the dot's
    /// announcement. A mouse only hovering chooses nothing.
    void imSelectedFunction(rt::MouseEvent& e);
    /// Any choice on the row: this dot is selected when the index is its own.
    void somthingSelected(NewsSliderEvent& e);
    /// Eases the scale towards its target.
    void anim();
    void unLoad();

    unsigned index;
    /// The dot's diameter.
    double W;
    double deselectScale;
    bool imSelected = false;

private:
    /// The row whose choices the dot follows.
    rt::WeakRef<NewsSlider> row_;
};
