#pragma once
// The workbench (page "mizKar"), where the user lands after choosing a position: in one
// vertically scrolling area the organisation's logo, the chosen position (a tap goes back, to
// the position list), the server's counters on one card, and under them the tip of the day and
// the announcements. The counters come from the login manager's shared dashboard request and
// are drawn once; a busy indicator turns until they are. A failed request is asked again 20
// seconds later, for as long as the page shows.
//
// Art: "scroll_container_mc" holding a DynamicLogo, a LoginItem, "list_title_mc" (optionally
// with a title-text clip "title_mc", filled from the language table), "background_mc" (the card
// behind the counters), "preLoader_mc", an ItemsLists, a SokhanRooz and a NewsBanner.
#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class MouseEvent;
}
class DynamicLogo;
class ItemsLists;
class LoginItem;
class NewsBanner;
class ScrollQV;
class SokhanRooz;

class MizKaar2 : public PageContentBaseClass {
    RT_OBJECT("delmora.pages.mizKaar::MizKaar2")
public:
    MizKaar2();
    explicit MizKaar2(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
    void menuIsReady(MenuEvent& e) override;
    /// The first dashboard reply: the counters, the card fitted to them, and what is under it
    /// moved down as much as the card grew.
    void showUnreadCounts();
    /// The dashboard failed: asked again in 20 seconds.
    void reloadDashboard();
    /// The whole content, and 50 more, takes touches for scrolling.
    void updateArea();
    /// The position card's tap: back to the page before.
    void backToLoginPage(rt::MouseEvent& e);
    void unLoad();

    rt::Ref<ItemsLists> unReadList;
    rt::Ref<DynamicLogo> logoMC;
    rt::Ref<LoginItem> loginItem;
    rt::Ref<rt::MovieClip> scrollContainerMC;
    rt::Ref<rt::DisplayObjectContainer> titleMC;
    rt::Ref<rt::DisplayObjectContainer> backGroundMC;
    rt::Ref<rt::DisplayObjectContainer> myPreLoaderMC;
    rt::Ref<SokhanRooz> sokhanMC;
    rt::Ref<NewsBanner> newsMC;
    rt::Ref<ScrollQV> scrollMC;
};
