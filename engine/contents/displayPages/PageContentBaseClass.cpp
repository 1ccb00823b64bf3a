/*
 * Gives pages two empty hooks, setUp and menuIsReady, so a subclass overrides only the one it
 * needs. The constructor registers the virtual menuIsReady for MENU_READY, so an override hears
 * the event without adding its own listener.
 */
#include "PageContentBaseClass.h"

#include "appManager/event/MenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

PageContentBaseClass::PageContentBaseClass() : PageContentBaseClass(rt::Symbol::of<PageContentBaseClass>()) {}

PageContentBaseClass::PageContentBaseClass(const rt::Symbol* art) : rt::MovieClip(art) {
    addEventListener(MenuEvent::MENU_READY, this, &PageContentBaseClass::menuIsReady);
}

void PageContentBaseClass::setUp(const rt::Ref<PageData>&) {}

void PageContentBaseClass::menuIsReady(MenuEvent&) {}

RT_REGISTER_CLASS(PageContentBaseClass, "contents.displayPages.PageContentBaseClass", "rt.display.MovieClip",
                  {DisplayPageInterface::interfaceName})
