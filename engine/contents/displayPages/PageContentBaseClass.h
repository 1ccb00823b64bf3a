#pragma once
// The base clip of newer pages: it takes its page record (ignored unless a subclass wants it)
// and hears, through menuIsReady, when its top menu is on screen, so that it can bind the menu's
// buttons or start holding page changes.
#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/display/MovieClip.h"

class MenuEvent;

class PageContentBaseClass : public rt::MovieClip, public DisplayPageInterface {
    RT_OBJECT("contents.displayPages::PageContentBaseClass")
public:
    PageContentBaseClass();
    explicit PageContentBaseClass(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
    virtual void menuIsReady(MenuEvent& event);
};
