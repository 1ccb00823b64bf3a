/*
 * Selects the layout for the device, finds the strip and the pop-up, and gives derived menus
 * lookup helpers that tolerate missing art.
 */
#include "TopMenuMovieClip.h"

#include "Lang.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "popForm/PopMenu.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

TopMenuMovieClip::TopMenuMovieClip() : TopMenuMovieClip(rt::Symbol::of<TopMenuMovieClip>()) {}

TopMenuMovieClip::TopMenuMovieClip(const rt::Symbol* art) : rt::MovieClip(art) {
    // The frame is chosen before any lookup, here or in a derived constructor, so the children
    // found belong to that layout.
    gotoAndStop(DevicePrefrence::isTablet() ? 2 : 1);
    back_mc = Obj::get(QStringLiteral("back_mc"), this);
    popMenu = Obj::findThisClass<PopMenu>(this, true);
}

double TopMenuMovieClip::height() const {
    if (const rt::DisplayObject* back = Obj::get(QStringLiteral("back_mc"), this)) return back->height();
    return rt::MovieClip::height();
}

rt::MovieClip* TopMenuMovieClip::button(const QString& name, rt::DisplayObjectContainer* parent) {
    auto* clip = parent ? Obj::get<rt::MovieClip>(name, parent) : nullptr;
    if (clip) {
        clip->setButtonMode(true);
        // With mouse children off, a click targets the button clip itself and not a shape or text
        // inside it.
        clip->setMouseChildren(false);
    }
    return clip;
}

void TopMenuMovieClip::caption(rt::MovieClip* choice, const QString& key) {
    if (!choice) return;
    // A choice without a caption clip is left as drawn.
    if (auto* title = Obj::get<TitleText>(QStringLiteral("caption_mc"), choice)) title->setUp(Lang::t(key));
}

RT_REGISTER_CLASS(TopMenuMovieClip, "delmora.menus.TopMenuMovieClip", "rt.display.MovieClip")
