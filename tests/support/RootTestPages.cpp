/*
 * Provides the pages and menus that tests open in the root, together with the art they draw.
 * Constructors hand their own symbol to the base class, so loadPageArt belongs before the first
 * page is made. Pages report what happens to them in the static PageLog, which outlives them and
 * keeps adding up across tests until it is cleared.
 */
#include "support/RootTestPages.h"

#include <gtest/gtest.h>

#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/event/PageControllEvent.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

namespace roottest {

void loadPageArt() {
    // The static makes the text load on the first call only. Later calls assert the stored result
    // again, so a failed load fails each test that asks for the art.
    static const bool loaded = rt::ArtLibrary::loadText(QStringLiteral(R"(<library>
      <symbol class="tests.Page"><rect width="768" height="200" fill="#ffffff"/></symbol>
      <symbol class="tests.LabelledPage" length="10"><label name="in" frame="4"/><rect width="100" height="100"/></symbol>
      <symbol class="tests.TextPage">
        <rect name="card" x="24" y="24" width="720" height="264" radius="12" fill="#ffffff"/>
        <use symbol="appManager.displayContentElemets.TextParag" name="body_txt" x="64" y="56"/>
      </symbol>
      <symbol class="tests.Menu">
        <rect name="hit" y="4" width="72" height="88" fill="#1f5c7a" fillAlpha="0"/>
        <circle name="lens" x="32" y="44" radius="11" fill="none" stroke="#ffffff" strokeWidth="3"/>
        <path name="handle" d="M40 52 L50 62" fill="none" stroke="#ffffff" strokeWidth="3" strokeCaps="round"/>
      </symbol>
      <symbol class="tests.SlowMenu" length="30"><label name="in" frame="2"/><rect width="200" height="80"/></symbol>
      <symbol class="tests.RootWithoutIntro">
        <use symbol="appManager.animatedPages.PageManager" name="page_manager_css"/>
      </symbol>
    </library>)"));
    ASSERT_TRUE(loaded) << rt::ArtLibrary::errors().join(u'\n').toStdString();
}

Page::Page() : Page(rt::Symbol::of<Page>()) {}

// The other constructors of Page and its subclasses end up here, so built counts LabelledPage and
// TextPage objects too, but not menus.
Page::Page(const rt::Symbol* art) : PageContentBaseClass(art) {
    ++PageLog::built;
    addEventListener(PageControllEvent::PAGE_ANIMATION_READY, [](rt::Event&) { ++PageLog::ready; });
}

void Page::setUp(const rt::Ref<PageData>& page) { record = page; }

// A page that hears of a menu before setUp has no record yet and logs "?" as its id.
void Page::menuIsReady(MenuEvent& event) {
    PageLog::menus << (record ? record->id : QStringLiteral("?")) + QStringLiteral(" <- ") +
                          (event.menuTarget ? event.menuTarget->className() : QStringLiteral("null"));
}

LabelledPage::LabelledPage() : Page(rt::Symbol::of<LabelledPage>()) {}

TextPage::TextPage() : Page(rt::Symbol::of<TextPage>()) {}

void TextPage::setUp(const rt::Ref<PageData>& page) {
    Page::setUp(page);
    // The paragraph is found by its class, not by its instance name body_txt.
    if (auto body = Obj::findThisClass<TextParag>(this)) body->setUp(page->content);
}

Menu::Menu() : PageContentBaseClass(rt::Symbol::of<Menu>()) {}

SlowMenu::SlowMenu() : PageContentBaseClass(rt::Symbol::of<SlowMenu>()) {}

// The first name of each registration equals a symbol's class in the text of loadPageArt, so both
// must be renamed together.
RT_REGISTER_CLASS(Page, "tests.Page", "contents.displayPages.PageContentBaseClass")
RT_REGISTER_CLASS(LabelledPage, "tests.LabelledPage", "tests.Page")
RT_REGISTER_CLASS(TextPage, "tests.TextPage", "tests.Page")
RT_REGISTER_CLASS(Menu, "tests.Menu", "contents.displayPages.PageContentBaseClass")
RT_REGISTER_CLASS(SlowMenu, "tests.SlowMenu", "contents.displayPages.PageContentBaseClass")

}  // namespace roottest
