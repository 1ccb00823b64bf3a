#pragma once
// The list of the workbench's counters: every row made at once and the list as tall as its rows,
// never scrolling by itself; the page's scroller moves it with the rest of the page.
//
// Making one sets the shared row spacing of lists (DynamicLinks::deltaY) to 0 for every list
// made after it: lists opened after sign-in carry their own margins in their art.
#include "Layout/DynamicLinks.h"

class ItemsLists : public DynamicLinks {
    RT_OBJECT("delmora.pages.mizKaar::ItemsLists")
public:
    ItemsLists();
    explicit ItemsLists(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
};
