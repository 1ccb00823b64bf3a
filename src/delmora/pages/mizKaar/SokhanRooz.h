#pragma once
// The tip of the day on the workbench: one short saying at a time, picked at random from the
// sayings the server sends, changed every ten seconds with a fade out and in. It works by itself
// from the moment it is made until it leaves the stage, which stops its request, fade and timer
// for good. A failed request is asked again 20 seconds later; an empty list leaves the box
// empty and starts no cycle.
//
// Art: a TextParag as a direct child (the saying), optionally a TitleText "title_mc" (the
// heading, filled from the language table). SokhanRooz1 and SokhanRooz2 are two looks.
#include "runtime/display/MovieClip.h"

class GetDayTips;
class TextParag;
class TitleText;

class SokhanRooz : public rt::MovieClip {
    RT_OBJECT("delmora.pages.mizKaar::SokhanRooz")
public:
    SokhanRooz();
    explicit SokhanRooz(const rt::Symbol* art);

    /// The sayings arrived: the first one fades in.
    void sokhanLoaded();
    /// The request failed: asked again in 20 seconds.
    void reloadSokhan();
    /// Fades the saying out, then shows another.
    void randomText();
    /// Shows a random saying, fades it in and schedules the next change.
    void changeTheTextAndFadeItIn();
    /// Off the stage: the request, the fade and the timer stop.
    void unLoad();

    rt::Ref<TextParag> textMC;
    rt::Ref<TitleText> titleMC;
    rt::Ref<GetDayTips> service_get_sokhan;
    /// The pending change; 0 when none is.
    unsigned intervalId = 0;
};
