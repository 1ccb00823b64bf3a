#pragma once
// Page and menu classes of the root tests: they count what the engine hands them. Both engine
// and application tests open them in the root.
#include <QStringList>

#include "appManager/event/MenuEvent.h"
#include "contents/PageData.h"
#include "contents/displayPages/PageContentBaseClass.h"

namespace roottest {

/// Loads the art of the test pages and of a root without an intro (once).
void loadPageArt();

struct PageLog {
    static inline int built = 0;
    static inline int ready = 0;
    static inline QStringList menus;  // "page <- menu" for every MENU_READY a page heard
    static void clear() { built = ready = 0; menus.clear(); }
};

/// A page that records its record and the menus it hears of.
class Page : public PageContentBaseClass {
    RT_OBJECT("tests::Page")
public:
    Page();
    explicit Page(const rt::Symbol* art);
    void setUp(const rt::Ref<PageData>& page) override;
    void menuIsReady(MenuEvent& event) override;
    bool comesBackAsItIs() const override { return !done; }
    rt::Ref<PageData> record;
    /// Done with its work: asked for again, it is made anew.
    bool done = false;
};

/// A page whose own timeline has a label on frame 4 of 10.
class LabelledPage : public Page {
    RT_OBJECT("tests::LabelledPage")
public:
    LabelledPage();
};

/// A page showing its record's content as a paragraph on a card.
class TextPage : public Page {
    RT_OBJECT("tests::TextPage")
public:
    TextPage();
    void setUp(const rt::Ref<PageData>& page) override;
};

/// A top menu: a search button for the top bar, left of the title.
class Menu : public PageContentBaseClass {
    RT_OBJECT("tests::Menu")
public:
    Menu();
};

/// A top menu with its own animation: in at frame 2, out over the 28 frames after it.
class SlowMenu : public PageContentBaseClass {
    RT_OBJECT("tests::SlowMenu")
public:
    SlowMenu();
};

}  // namespace roottest
