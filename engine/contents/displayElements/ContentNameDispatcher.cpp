/*
 * Turns a click on a named clip into a navigation event that the clip itself dispatches.
 * generateLink chooses by instance name: the back button first, then clips to ignore, then a page
 * link. defaultLevel and refresh are read at click time, so they may be set after construction.
 */
#include "ContentNameDispatcher.h"

#include "appManager/event/AppEventContent.h"
#include "appManager/pageManager/History.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/multiLanguage/Language.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

ContentNameDispatcher::ContentNameDispatcher() : ContentNameDispatcher(rt::Symbol::of<ContentNameDispatcher>()) {}

ContentNameDispatcher::ContentNameDispatcher(const rt::Symbol* art) : rt::MovieClip(art) {
    setButtonMode(true);
    addEventListener(rt::MouseEvent::CLICK, this, &ContentNameDispatcher::generateLink);
}

void ContentNameDispatcher::generateLink(rt::MouseEvent&) {
    if (name() == backButtonDispatcher) {
        auto back = AppEventContent::lastPage();
        rt::trace(QStringLiteral("ev  : ") + back->myType);
        dispatchEvent(back);
        return;
    }
    // The runtime names unnamed instances "instanceN": such a clip opens nothing.
    if (name().contains(QLatin1String("instan"))) return;
    auto link = rt::make<LinkData>();
    link->level = name() == Contents::homeID ? 0 : defaultLevel;
    link->id = name();
    if (Contents::langEnabled) {
        const rt::Value text = Contents::lang->t->get(link->id);
        // The name serves as a key here: if the table holds "about_fr" under "about", a clip named
        // about opens about_fr, and without an entry the name stays the id. The level was already
        // chosen from the untranslated name.
        if (!text.isUndefined()) link->id = text.toString();
    }
    dispatchEvent(rt::make<AppEventContent>(link, false, refresh));
}

RT_REGISTER_CLASS(ContentNameDispatcher, "contents.displayElements.ContentNameDispatcher", "rt.display.MovieClip")
