#pragma once
// The title area: on each page change it plays its timeline back to frame 1, swaps the text for
// the new page's title and plays forward again. A page asks for another title through the root
// with a forcing flag, which animates even when the page stays the same. It does not skip its
// animation when the root skips the others.
#include "appManager/event/AppEvent.h"
#include "runtime/display/MovieClip.h"

class TitleText;

class TitleManager : public rt::MovieClip {
    RT_OBJECT("appManager.animatedPages::TitleManager")
public:
    TitleManager();
    explicit TitleManager(const rt::Symbol* art);

    rt::Ref<AppEvent> toEvent = rt::make<AppEvent>();
    rt::Ref<TitleText> myTitle;
    /// The event whose title is shown or being shown.
    static rt::Ref<AppEvent> currentEvent;

    void setUp(const rt::Ref<AppEvent>& event, bool force = false);
    void anim();
    /// Stops the frame steps and lets go of the page changes held (the area lives as long as its
    /// root; a program that replaces its root stops the old one's areas). A page change keeps the
    /// object it was dispatched on, often the root that holds this area: kept, the two would
    /// keep each other alive once the root is dropped.
    void unLoad();

private:
    // The event whose title the field holds. The area changes whenever its target differs from
    // it, so a second setUp before the swap never leaves the previous page's title on screen.
    rt::Ref<AppEvent> shown_ = rt::make<AppEvent>();
};
