#pragma once
// The holder of the current page inside the page area: it builds the page from the class named
// by the event's page type, hands it its record, wraps it in a scroller when the record asks for
// one and tells it about its top menu.
#include "AnimatedContainer.h"

class AppEvent;
class ScrollQV;
class MenuEvent;

class PageContainer : public AnimatedContainer {
    RT_OBJECT("appManager.animatedPages::PageContainer")
public:
    PageContainer();
    explicit PageContainer(const rt::Symbol* art);

    /// Removes the page held; with an event, builds and adds that event's page.
    void setUp(const rt::Ref<AppEvent>& event = nullptr);
    /// A menu reported ready while this page is held: the page hears of it.
    void menuIsReady(MenuEvent& event);
    /// Whether the page held may come back as it is when it is asked for again.
    bool pageComesBack() const;

    rt::Ref<rt::MovieClip> currentPage;
    rt::Ref<ScrollQV> scrollerMC;

protected:
    rt::MovieClip* held() const override { return currentPage.get(); }

private:
    void removePage();
    void buildPage(const rt::Ref<AppEvent>& event);
    rt::WeakRef<rt::DisplayObject> menuListenerRoot_;
};
