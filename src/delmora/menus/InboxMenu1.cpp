/*
 * Looks up four named buttons in the menu's art and lends the inherited pop-up to a caller that
 * supplies both the content and the handler; no click is handled here.
 */
#include "InboxMenu1.h"

#include "popForm/PopMenu.h"
#include "popForm/PopMenuContent.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

InboxMenu1::InboxMenu1() : InboxMenu1(rt::Symbol::of<InboxMenu1>()) {}

InboxMenu1::InboxMenu1(const rt::Symbol* art) : TopMenuMovieClip(art) {
    button_moreMC = button(QStringLiteral("more_mc"), this);
    button_erjaMC = button(QStringLiteral("erja_mc"), this);
    button_attachMC = button(QStringLiteral("attached_mc"), this);
    button_erjaatMC = button(QStringLiteral("erjaat_mc"), this);
}

void InboxMenu1::popUp(const rt::Ref<PopMenuContent>& content, std::function<void(PopMenuEvent&)> onButton) {
    // When the art holds no pop-up nothing opens, and onButton is dropped without being called.
    if (popMenu) popMenu->popUp2(QString(), nullptr, content, 0, std::move(onButton));
}

RT_REGISTER_CLASS(InboxMenu1, "delmora.menus.InboxMenu1", "delmora.menus.TopMenuMovieClip")
