/*
 * Builds small inline art for the root tests and the page and menu classes bound to it, whose
 * constructors and handlers write to the static counts of PageLog that the tests read.
 */
#include "RootTestPages.h"

#include <gtest/gtest.h>

#include "appManager/event/PageControllEvent.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

namespace roottest {

void loadPageArt() {
    // The static initialiser loads the art on the first call; later calls check the stored result
    // again, so a failed load fails those tests too.
    static const bool loaded = rt::ArtLibrary::loadText(QStringLiteral(R"(<library>
      <symbol class="tests.Page"><rect width="768" height="200" fill="#ffffff"/></symbol>
      <symbol class="tests.LabelledPage" length="10"><label name="in" frame="4"/><rect width="100" height="100"/></symbol>
      <symbol class="tests.Menu"><rect width="200" height="80" fill="#e3eef4"/></symbol>
    </library>)"));
    ASSERT_TRUE(loaded) << rt::ArtLibrary::errors().join(u'\n').toStdString();
}

Page::Page() : Page(rt::Symbol::of<Page>()) {}

Page::Page(const rt::Symbol* art) : PageContentBaseClass(art) {
    ++PageLog::built;
    // The page listens to itself from construction, so a page built but not yet animated in raises
    // built and not ready.
    addEventListener(PageControllEvent::PAGE_ANIMATION_READY, [](rt::Event&) { ++PageLog::ready; });
}

void Page::setUp(const rt::Ref<PageData>& page) { record = page; }

void Page::menuIsReady(MenuEvent& event) {
    // A page that hears of a menu before it has a record is logged as "?".
    PageLog::menus << (record ? record->id : QStringLiteral("?")) + QStringLiteral(" <- ") +
                          (event.menuTarget ? event.menuTarget->className() : QStringLiteral("null"));
}

LabelledPage::LabelledPage() : Page(rt::Symbol::of<LabelledPage>()) {}

Menu::Menu() : PageContentBaseClass(rt::Symbol::of<Menu>()) {}

RT_REGISTER_CLASS(Page, "tests.Page", "contents.displayPages.PageContentBaseClass")
RT_REGISTER_CLASS(LabelledPage, "tests.LabelledPage", "tests.Page")
RT_REGISTER_CLASS(Menu, "tests.Menu", "contents.displayPages.PageContentBaseClass")

}  // namespace roottest
