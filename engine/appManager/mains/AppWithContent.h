#pragma once
// The application root with its content: it reads the configuration and the page table through
// the content registry, lets a page hold page changes until it agrees, records accepted changes
// in the back-navigation history, keeps the content rectangle, runs the engine's version check
// and checks the application descriptor at start.
//
// The eight flags, in order: language module, automatic language update, page animation,
// automatic page music, skip animations, stage fitting, configuration file, version check.
#include "App.h"
#include "runtime/core/Function.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class MouseEvent;
}
class PageControllEvent;

class AppWithContent : public App {
    RT_OBJECT("appManager.mains::AppWithContent")
public:
    AppWithContent(const rt::Symbol* art, bool multiLanguage = false, bool autoLanguageUpdate = true,
                   bool pageAnimation = false, bool autoPlayPageMusics = false, bool skipAnimations = false,
                   bool stageFitting = false, bool configFile = false, bool versionCheck = true);
    ~AppWithContent() override;
    void postConstruct() override;

    rt::Ref<rt::Function> preventorFunction;
    rt::WeakRef<rt::DisplayObject> preventorPage;
    rt::Ref<AppEvent> preventedEvent;
    bool prventedPageWasLastPage = false;
    bool activeVersionControll = false;

    static rt::Rectangle _contentRect;
    static AppWithContent* ME;
    /// The design content size widened by the stage's extra room; a copy.
    static rt::Rectangle contentRect();
    /// A page holds page changes and is still on the stage.
    static bool permitionRequiredToChangePage();
    /// Whether a page on the stage holds this root's page changes for its permission.
    bool holdsPageChanges() const;

    bool managePages(AppEvent& event) override;
    /// Also lets go of a page change held back for a page's permission (it keeps the object it
    /// was dispatched on, often this root).
    void unLoad() override;
    virtual void letThePreventedAppEventRelease(PageControllEvent& event);
    virtual void preventPageChanging(PageControllEvent& event);
    virtual void activateStageManager(double width = 0, double height = 0, bool listenToRotation = true);
    /// Called when the content files are read; an override may check first and must call this
    /// one to go on.
    virtual void startApp();
    virtual void openDownloadLink();
    /// Starts the application, unless the version check stopped this version meanwhile.
    void intoIsOver() override;

protected:
    bool startsWithoutIntroAtConstruction() const override { return false; }

private:
    bool haveToGetPermition(const rt::Ref<AppEvent>& event);
    void updateConfigRects();
    void currentVersionIsOk();
    void stopThisVersion();
    void checkDescriptor();

    bool multiLanguage_, autoLanguageUpdate_, pageAnimation_, skipAnimationsFlag_, stageFitting_, configFile_;
    /// The version check found this version outdated: the intro covers the application for good.
    bool versionStopped_ = false;
};
