#pragma once
// The top bar's menu clip, chosen per page by the page table's menu type. Its art holds the phone
// layout on frame 1 and the tablet layout on frame 2, a strip "back_mc" under its buttons, and one
// pop-up window of its own. Its height is the strip's, so that nothing the menu shows only in
// its pop-up counts.
#include "runtime/display/MovieClip.h"

class PopMenu;

class TopMenuMovieClip : public rt::MovieClip {
    RT_OBJECT("delmora.menus::TopMenuMovieClip")
public:
    TopMenuMovieClip();
    explicit TopMenuMovieClip(const rt::Symbol* art);

    /// The height of "back_mc" when the art has one, else the clip's own.
    double height() const override;

    rt::Ref<rt::DisplayObject> back_mc;
    rt::Ref<PopMenu> popMenu;

protected:
    /// A child button of `parent` by name, with the hand cursor.
    static rt::MovieClip* button(const QString& name, rt::DisplayObjectContainer* parent);
    /// Fills the caption of a choice button of the menu's pop-up with a language text.
    static void caption(rt::MovieClip* choice, const QString& key);
};
