#pragma once
// Page and menu classes of the root tests: they count what the engine hands them.
#include <QStringList>

#include "appManager/event/MenuEvent.h"
#include "contents/PageData.h"
#include "contents/displayPages/PageContentBaseClass.h"

namespace roottest {

/// Loads the art of the test pages (once).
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
    rt::Ref<PageData> record;
};

/// A page whose own timeline has a label on frame 4 of 10.
class LabelledPage : public Page {
    RT_OBJECT("tests::LabelledPage")
public:
    LabelledPage();
};

/// A top menu: a clip that takes its page's record.
class Menu : public PageContentBaseClass {
    RT_OBJECT("tests::Menu")
public:
    Menu();
};

}  // namespace roottest
