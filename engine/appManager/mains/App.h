#pragma once
// The application root: the main timeline. It takes the page, menu and title areas, the intro and
// the main animation from its art, receives every page change that bubbles up the display list,
// decides whether it happens, hands it to the areas, keeps the current top menu, changes the
// title on request and turns the device back key into a step back. The application starts as the
// intro starts to play, under it; the intro leaves at its last frame.
//
// Built in two phases: the constructor takes the flags, postConstruct() runs the start-up that
// reaches a subclass's overrides (hopePageOppened, and startApp in AppWithContent), as the class
// registry and rt::Stage::createMainTimeline do.
#include <vector>

#include "runtime/display/MovieClip.h"

namespace rt {
class KeyboardEvent;
}
class AppEvent;
class Intro;
class MainAnim;
class MenuEvent;
class MenuManager;
class PageManager;
class TitleEvent;
class TitleManager;

class App : public rt::MovieClip {
    RT_OBJECT("appManager.mains::App")
public:
    App(const rt::Symbol* art, bool autoPlayThePageMusics = false, bool skipAnimations = false);
    ~App() override;
    void postConstruct() override;

    rt::Ref<PageManager> pageManagerObject;
    rt::Ref<MenuManager> menuManagerObject;
    rt::Ref<TitleManager> titleManager;
    rt::Ref<Intro> introMC;
    rt::Ref<MainAnim> mainAnim;

    // ---- engine-wide state ----
    static App* ME;
    static rt::Ref<rt::DisplayObject> _currentMenu;
    /// The last accepted page change: the page shown or being shown.
    static rt::Ref<AppEvent> currentAppEvent;
    static bool is_in_home;
    /// Areas and the main animation jump to the end of each phase.
    static bool skipAnimations;
    static bool AutoPlayThePageMusics;

    static rt::DisplayObject* currentMenu() { return _currentMenu.get(); }
    static bool isInHome() { return is_in_home; }
    /// Asks the root to build the page shown anew.
    static void refresh();
    /// The state before any root (tests start each case afresh).
    static void resetState();
    /// Stops this root: the back key and the frame steps of its areas. The application's root
    /// lives as long as the program; a program that replaces it (tests do) stops the old one.
    virtual void unLoad();

    virtual void removeCurrentMenu(MenuEvent& event);
    virtual void setTheCurrentMenu(MenuEvent& event);
    virtual void changeTheTitle(TitleEvent& event);
    virtual void controllBackButton(rt::KeyboardEvent& event);
    void stopIntro();
    void resetIntro();
    void playIntro();
    void skipIntro();
    virtual void intoIsOver();
    virtual void appIsStarts();
    /// Carries out a page change; false when it is refused.
    virtual bool managePages(AppEvent& event);
    virtual void setPageId(const QString& id);
    virtual void hopePageOppened(bool isHome);
    virtual void changePage();
    virtual void backToHomePage();
    virtual void showExternalPages();

protected:
    void onPageChanges(AppEvent& event) { managePages(event); }
    /// Without an intro clip the start sequence runs from construction; a root that reads its
    /// content first starts it when the content is ready instead.
    virtual bool startsWithoutIntroAtConstruction() const { return true; }

private:
    void manageAllAnimatedPaged(const rt::Ref<AppEvent>& event);
    bool startedOnce_ = false;
    /// The root's children the playing intro covers, hidden until it leaves.
    std::vector<rt::Ref<rt::DisplayObject>> underTheIntro_;
};
