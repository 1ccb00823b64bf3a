#pragma once
// The application's main class: the main timeline of the shipped art. It fixes the order in
// which the system comes up (shaper exceptions, language table, content files, stage fitting)
// and anchors the named parts of the main art to the screen's edges, keeping the side menu
// registered, closed and locked while the home state shows. The menu button of the top bar is
// hidden there, as the menu it opens is out of reach; it fades in on every other page.
#include "appManager/mains/AppWithContent.h"

class PageManager;
class SliderButtonSwitcher;
class StageManagerEvent;

class DelmoraMain : public AppWithContent {
    RT_OBJECT("DelmoraMain")
public:
    DelmoraMain();
    void postConstruct() override;
    /// Also stops following the stage's size.
    void unLoad() override;

    rt::Ref<rt::MovieClip> sliderMenuMC;
    rt::Ref<rt::DisplayObjectContainer> topMenuAreaMC;
    rt::Ref<PageManager> pageContanierMC;
    /// The menu button of the top bar.
    rt::Ref<SliderButtonSwitcher> sliderButtonMC;

    /// The back key and page-up step back in the history only while no pop-up window is open.
    void controllBackButton(rt::KeyboardEvent& event) override;

    void createStageSizes();
    void stageResizing(StageManagerEvent& event);
    /// After a resize (and once from construction, with no event, which also locks the side menu).
    void stageResized(StageManagerEvent* event);
    /// Locks the side menu and hides its button at home; unlocks it and shows the button elsewhere.
    void hopePageOppened(bool isHome) override;

private:
    void onStageResized(StageManagerEvent& event) { stageResized(&event); }
};
