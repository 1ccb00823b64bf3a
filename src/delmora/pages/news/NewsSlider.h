#pragma once
// The row of dots under the announcement banner, one dot per announcement, and the rotation:
// every ten seconds it chooses the next announcement, and every choice, its own or a finger's
// over a dot, starts the ten seconds again. Its art is only a template: the colour of its
// top-left pixel is the dots' colour and its size is the row's; the art goes when it is made.
// NewsSlider1 and NewsSlider2 are two looks.
#include <vector>

#include "runtime/display/MovieClip.h"

class NewsSliderElement;
class NewsSliderEvent;

class NewsSlider : public rt::MovieClip {
    RT_OBJECT("delmora.pages.news::NewsSlider")
public:
    NewsSlider();
    explicit NewsSlider(const rt::Symbol* art);

    /// The most recently made row, which the dots listen to; null once it is gone.
    static rt::Ref<NewsSlider> ME();

    /// One dot per announcement, centred as a group, the first on the left; then the first is
    /// chosen. With none the row stays hidden and nothing rotates.
    void setUp(unsigned count);
    /// Chooses the announcement: ITEM_SELECTED from the row.
    void select(unsigned index);
    /// Every choice that reaches the row restarts the wait.
    void newsChanged(NewsSliderEvent& e);
    void startNextItem();
    /// The announcement after the one the row chose last.
    void nextNews();
    void canselNextNews();
    void unLoad();

    uint32_t color = 0;
    double W = 0;
    double H = 0;
    double maxDelta = 50;
    double itemsDeltaX = 0;
    std::vector<rt::Ref<NewsSliderElement>> items;
    unsigned total = 0;
    unsigned selectedItem = 0;
    unsigned changeIntervalTime = 10000;
    unsigned changeTimeIntervalId = 0;
};
