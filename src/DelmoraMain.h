#pragma once
// The application's main class: the main timeline of the shipped art. It fixes the order in
// which the system comes up (shaper exceptions, language table, clean-up of old downloads, content
// files, key-value store, login manager, sound, stage fitting, pop-up back texts, the garbage
// collection call, the full-screen referral link) and anchors the named parts of the main art to
// the screen's edges. The side menu is closed and locked while the home state (the login page)
// shows; the menu button of the top bar is hidden there and fades in on every other page. A
// logout, and the menu entry "exit", bring the home state back.
#include "appManager/mains/AppWithContent.h"

namespace rt {
class MouseEvent;
class Timer;
}  // namespace rt
class AppEvent;
class LinkData;
class PageManager;
class PopMenuEvent;
class SliderButtonSwitcher;
class StageManagerEvent;

class DelmoraMain : public AppWithContent {
    RT_OBJECT("DelmoraMain")
public:
    DelmoraMain();
    void postConstruct() override;
    /// Also stops following the stage's size, the stage's presses, the logout and the timer, and
    /// stops the side menu's counters.
    void unLoad() override;

    rt::Ref<rt::MovieClip> sliderMenuMC;
    rt::Ref<rt::DisplayObjectContainer> topMenuAreaMC;
    rt::Ref<PageManager> pageContanierMC;
    /// The link that opens the full-screen referral page (the home page's fourth fixed link).
    rt::Ref<LinkData> link_fullScreenErjaPage;
    /// The menu button of the top bar.
    rt::Ref<SliderButtonSwitcher> sliderButtonMC;

    /// With the compiled version check on, asks the version document first; else goes on.
    void startApp() override;
    /// The back key and page-up step back in the history only while no pop-up window is open.
    void controllBackButton(rt::KeyboardEvent& event) override;
    /// Locks the side menu and hides its button at home; unlocks it and shows the button elsewhere.
    void hopePageOppened(bool isHome) override;

    void openErjaPage();
    void callGarbageCollector();
    void itsOkToContinue();
    /// The blocking update prompt: the version document's text and a download button.
    void currentVersionIsNotUsable();
    void loadAppURL(PopMenuEvent& event);
    void reOpenTheVersionError(rt::MouseEvent& event);
    void createStageSizes();
    void downloadCurretnDarkBoxMedia();
    void stageResizing(StageManagerEvent& event);
    /// After a resize (and once from construction, with no event, which also locks the side menu).
    void stageResized(StageManagerEvent* event);
    /// The page id "exit" logs out and returns to the home link.
    void controllExitButton(AppEvent& event);
    /// Home closes and locks the side menu; every other page unlocks it.
    void sliderLockerManager(AppEvent& event);
    /// A press left of the open side menu closes the menu.
    void controllStageControll(rt::MouseEvent& event);
    /// Every logout cuts the history to its root and shows home.
    void userIsLogedOut();

private:
    void onStageResized(StageManagerEvent& event) { stageResized(&event); }
    rt::Ref<rt::Timer> garbageTimer_;
};
