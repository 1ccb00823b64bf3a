/*
 * Finds the six buttons of the bar in the art by instance name, makes them clickable and labels
 * them from the language file. Labels and tab marks both go through tabOf, which finds the clip
 * nested in a button. Clicks are not handled here; whoever owns the bar listens to the public
 * button fields and calls markTab.
 */
#include "delmora/pages/MailMenuButtons.h"

#include "Lang.h"
#include "Obj.h"
#include "TextPutter.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

namespace {

rt::MovieClip* tabOf(const rt::MovieClip* button) { return button ? Obj::get<rt::MovieClip>(QStringLiteral("tab"), button) : nullptr; }

/// The button's label, from the language file.
void label(rt::MovieClip* button, const char* key) {
    rt::MovieClip* tab = tabOf(button);
    auto* holder = tab ? Obj::get<rt::MovieClip>(QStringLiteral("label_txt"), tab) : nullptr;
    // The text field sits in a clip of the same name inside the tab clip; if a level is missing,
    // the button stays unlabelled.
    if (auto* field = holder ? Obj::get<rt::TextField>(QStringLiteral("label_txt"), holder) : nullptr)
        TextPutter::OnButton(field, Lang::t(QString::fromLatin1(key)), true);
}

}  // namespace

MailMenuButtons::MailMenuButtons() : MailMenuButtons(rt::Symbol::of<MailMenuButtons>()) {}

MailMenuButtons::MailMenuButtons(const rt::Symbol* art) : rt::MovieClip(art) {
    erjaButton = Obj::get<rt::MovieClip>(QStringLiteral("erja_mc"), this);
    moreButton = Obj::get<rt::MovieClip>(QStringLiteral("more_mc"), this);
    erjaatButton = Obj::get<rt::MovieClip>(QStringLiteral("erjaat_mc"), this);
    yaddashtButton = Obj::get<rt::MovieClip>(QStringLiteral("yaddasht_mc"), this);
    viewMailMC = Obj::get<rt::MovieClip>(QStringLiteral("view_mc"), this);
    attachesButton = Obj::get<rt::MovieClip>(QStringLiteral("attaches_mc"), this);
    const std::pair<rt::MovieClip*, const char*> buttons[] = {
        {viewMailMC.get(), "tab_contents"}, {yaddashtButton.get(), "title_taddasht"}, {erjaatButton.get(), "title_erjaat"},
        {attachesButton.get(), "title_attaches"}, {erjaButton.get(), "erja"}, {moreButton.get(), "more"}};
    for (const auto& [button, key] : buttons) {
        button->setButtonMode(true);
        // Clicks then target the button itself, not the tab or label nested in it.
        button->setMouseChildren(false);
        label(button, key);
    }
}

void MailMenuButtons::markTab(const rt::MovieClip* shown) {
    // Refer and more are left out, so passing one of them puts all four tabs on frame 1, as null
    // does. With erjaatButton, that tab goes to frame 2 and the other three to frame 1.
    for (rt::MovieClip* button : {viewMailMC.get(), yaddashtButton.get(), erjaatButton.get(), attachesButton.get()})
        if (rt::MovieClip* tab = tabOf(button)) tab->gotoAndStop(button == shown ? 2 : 1);
}

RT_REGISTER_CLASS(MailMenuButtons, "delmora.pages.MailMenuButtons", "rt.display.MovieClip")
