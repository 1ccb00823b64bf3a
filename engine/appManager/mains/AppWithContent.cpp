/*
 * Extends the root with content loading, held page changes, history and the version check.
 * postConstruct() runs the base start-up and then the content registry, which calls startApp() to
 * play the intro and begin the version check. While a page holds changes, managePages() parks the
 * event in preventedEvent and calls the page's approval function; LET_PAGE_CHANGE drops the holder
 * and sends the parked event through managePages() again. A change reaches the history only after
 * the base class has accepted it.
 */
#include "AppWithContent.h"

#include <cmath>

#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/com/quorvapp/VersionController.h"
#include "Tolvar/stageManager/StageManager.h"
#include "Tolvar/stageManager/StageManagerEvent.h"
#include "appManager/animatedPages/Intro.h"
#include "appManager/animatedPages/PageManager.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/PageControllEvent.h"
#include "appManager/pageManager/History.h"
#include "contents/Config.h"
#include "contents/Contents.h"
#include "contents/ContentsEvent.h"
#include "contents/PageData.h"
#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/net/URLRequest.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "sliderMenu/SliderManager.h"

rt::Rectangle AppWithContent::_contentRect;
AppWithContent* AppWithContent::ME = nullptr;

AppWithContent::AppWithContent(const rt::Symbol* art, bool multiLanguage, bool autoLanguageUpdate, bool pageAnimation,
                               bool autoPlayPageMusics, bool skipAnimations, bool stageFitting, bool configFile,
                               bool versionCheck)
    : App(art, autoPlayPageMusics, skipAnimations), activeVersionControll(versionCheck), multiLanguage_(multiLanguage),
      autoLanguageUpdate_(autoLanguageUpdate), pageAnimation_(pageAnimation), skipAnimationsFlag_(skipAnimations),
      stageFitting_(stageFitting), configFile_(configFile) {
    // This ME is separate from App::ME, which the base constructor has set; both point to the same
    // root, typed differently.
    ME = this;
}

AppWithContent::~AppWithContent() {
    if (ME == this) ME = nullptr;
}

void AppWithContent::postConstruct() {
    App::postConstruct();
    if (pageAnimation_) PageManager::activatePageAnimation();
    // Holds the intro still until startApp() plays it, once the content has been read.
    stopIntro();
    // The registry calls startApp from inside this call: a subclass's startApp runs here.
    rt::WeakRef<AppWithContent> self(this);
    // The callback holds the root weakly, so it does nothing if the root is gone by the time it is
    // called.
    Contents::setUp([self] { if (auto root = self.lock()) root->startApp(); }, multiLanguage_, autoLanguageUpdate_,
                    stage(), configFile_);
    if (stageFitting_) {
        StageManager::setUp(stage(), Contents::config->debugStageWidth, Contents::config->debugStageHeight, true);
        StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZED, this,
                                                         &AppWithContent::updateConfigRects);
        // Sets the rectangles for the first time; later STAGE_RESIZED events repeat it.
        updateConfigRects();
    }
    auto home = Contents::homePage();
    // NaN marks a size the home page does not give. The stage size is written into the home record
    // instead, or 0 without a stage: on a stage 768 wide, an unset contentW becomes 768.
    if (std::isnan(home->contentW)) home->contentW = stage() ? stage()->stageWidth() : 0;
    if (std::isnan(home->contentH)) home->contentH = stage() ? stage()->stageHeight() : 0;
    _contentRect = rt::Rectangle(0, 0, home->contentW, home->contentH);
    addEventListener(PageControllEvent::PREVENT_PAGE_CHANGING, this, &AppWithContent::preventPageChanging);
    addEventListener(PageControllEvent::LET_PAGE_CHANGE, this, &AppWithContent::letThePreventedAppEventRelease);
    // startApp() has run by now, so it tests the skip settings itself; what is left to do here is
    // send the intro it started to its end and set the engine-wide flag.
    if (skipAnimationsFlag_ || Contents::config->skipAnimations) {
        activeVersionControll = false;
        skipIntro();
        App::skipAnimations = true;
    }
    checkDescriptor();
}

rt::Rectangle AppWithContent::contentRect() {
    rt::trace(QStringLiteral("AppWithContent.contentRect() >> Expired and moved to Config class"));
    const rt::Rectangle delta = StageManager::stageDelta();
    rt::trace(QStringLiteral("StageManager.stageDelta.height : ") + rt::Value(delta.height).toString());
    rt::Rectangle widened = _contentRect;
    // A NaN delta counts as no extra room. For content of 768 by 1024 and a delta of 0 by 100 the
    // result is 768 by 1124, and _contentRect itself keeps the design size.
    widened.width += std::isnan(delta.width) ? 0 : delta.width;
    widened.height += std::isnan(delta.height) ? 0 : delta.height;
    auto text = [](const rt::Rectangle& r) {
        return QStringLiteral("(x=%1, y=%2, w=%3, h=%4)").arg(r.x).arg(r.y).arg(r.width).arg(r.height);
    };
    rt::trace(QStringLiteral("_contentRect : ") + text(_contentRect) + QStringLiteral(" vs ") + text(widened));
    return widened;
}

bool AppWithContent::permitionRequiredToChangePage() { return ME && ME->holdsPageChanges(); }

bool AppWithContent::holdsPageChanges() const {
    // Three things make a hold: an approval function, a page still alive and that page on the
    // stage. A page removed without sending LET_PAGE_CHANGE therefore stops blocking by itself.
    if (!preventorFunction) return false;
    auto page = preventorPage.lock();
    return page && page->stage();
}

bool AppWithContent::managePages(AppEvent& event) {
    SliderManager::hide(false);
    // Permission comes before the base class acts, so a held change leaves currentAppEvent, the
    // music and the areas untouched.
    if (haveToGetPermition(rt::Ref<AppEvent>(&event))) return false;
    if (!App::managePages(event)) return false;
    auto* content = dynamic_cast<AppEventContent*>(&event);
    // Reached only for accepted changes, so a refused duplicate adds no history entry. Plain
    // AppEvents carry no link to record.
    if (content && !content->SkipHistory) {
        rt::trace(QStringLiteral("History changed"));
        History::pushHistory(content->linkData);
    }
    return true;
}

void AppWithContent::unLoad() {
    App::unLoad();
    preventorFunction = nullptr;
    preventorPage = nullptr;
    preventedEvent = nullptr;
}

bool AppWithContent::haveToGetPermition(const rt::Ref<AppEvent>& event) {
    // Stored before the page is asked, because it may release the change inside the call below.
    // There is one slot: a second change made during the hold replaces the first, and only the
    // latest is carried out on release.
    preventedEvent = event;
    // Asked of this root's own holder: a root still listening while a newer one holds a page
    // must not call a holder it never had.
    if (holdsPageChanges()) {
        rt::trace(QStringLiteral("The page changing needs a permition"));
        // A held back step waits undone, and is undone before the page is asked: a page that
        // agrees at once, inside this call, has the step taken again on release and the change
        // carried out there, with the stack as the page shown.
        auto* content = dynamic_cast<AppEventContent*>(event.get());
        prventedPageWasLastPage = content && content->backStep && History::undoLastPageHisotry();
        // A page that agrees at once clears preventorFunction during the call; this local
        // reference keeps the function alive until it returns.
        auto function = preventorFunction;
        // The approval function may take the held event or nothing; its declared parameter count
        // decides which call is made.
        if (function->length() >= 1) function->call({rt::Value(event)});
        else function->call();
        return true;
    }
    // Also clears what a holder that has left the stage or been destroyed left behind.
    preventorFunction = nullptr;
    preventorPage = nullptr;
    preventedEvent = nullptr;
    prventedPageWasLastPage = false;
    return false;
}

void AppWithContent::preventPageChanging(PageControllEvent& event) {
    rt::trace(QStringLiteral("Permition sat"));
    // A later request replaces the earlier holder. The page is kept weakly, so this member does
    // not keep it alive.
    preventorFunction = event.permitionReceiver;
    preventorPage = event.preventerPage.get();
}

void AppWithContent::letThePreventedAppEventRelease(PageControllEvent&) {
    // The holder goes first; otherwise managePages() below would find it and park the same event
    // again.
    preventorFunction = nullptr;
    preventorPage = nullptr;
    // Moved to a local reference because managePages() clears preventedEvent on its way, and the
    // event must outlive that.
    rt::Ref<AppEvent> held = preventedEvent;
    preventedEvent = nullptr;
    if (prventedPageWasLastPage) {
        // Takes the undone back step again before the change is carried out. The event it returns
        // is dropped, since the held one already describes the change.
        History::lastPage();
        prventedPageWasLastPage = false;
    }
    if (held) {
        rt::trace(QStringLiteral("Prevented page event is released"));
        managePages(*held);
    } else {
        rt::trace(QStringLiteral("No AppEvent was prevented to be release"));
    }
}

void AppWithContent::activateStageManager(double width, double height, bool listenToRotation) {
    StageManager::setUp(stage(), width, height, listenToRotation);
}

void AppWithContent::startApp() {
    if (auto* s = stage()) s->dispatchEvent(rt::make<ContentsEvent>());
    playIntro();
    // The application is already starting under the intro here, so the version check runs beside
    // it and delays nothing.
    if (App::skipAnimations || Contents::config->skipAnimations || !activeVersionControll) return;
    const QString id = DevicePrefrence::appID();
    // Takes the part after the last dot: "com.example.shop" gives "shop", and the file asked for
    // is "shop.xml" under the configured address. An id without a dot is used whole.
    const QString name = id.contains(QLatin1Char('.')) ? id.mid(id.lastIndexOf(QLatin1Char('.')) + 1) : id;
    const QString address = Contents::config->version_controll_url + name + QStringLiteral(".xml");
    rt::WeakRef<AppWithContent> self(this);
    VersionController::controllVersion([self] { if (auto r = self.lock()) r->currentVersionIsOk(); },
                                       [self] { if (auto r = self.lock()) r->stopThisVersion(); },
                                       rt::make<rt::URLRequest>(address), DevicePrefrence::appVersion());
}

void AppWithContent::currentVersionIsOk() { rt::trace(QStringLiteral("*** The versions are ok ***")); }

void AppWithContent::intoIsOver() {
    // An outdated version heard while the intro played keeps the intro over everything: start-up
    // goes no further.
    if (versionStopped_) return;
    // The base listener calls this override because the method is virtual. When a stopped version
    // returns before this line, the intro stays and the clips it hid remain hidden.
    App::intoIsOver();
}

void AppWithContent::stopThisVersion() {
    rt::trace(QStringLiteral("Switch to the download url instantly"));
    versionStopped_ = true;
    // Still playing, the intro covers the application already; it is brought above the windows
    // and plays to its end.
    if (introMC && introMC->parent() == this) setChildIndex(introMC.get(), numChildren() - 1);
    // Covers the other case, an intro that has already left: it is added again on top and faded
    // in. For one still attached the call does nothing.
    resetIntro();
    // The download page opens once right away and again on each click that reaches the stage.
    if (auto* s = stage()) s->addEventListener(rt::MouseEvent::CLICK, this, &AppWithContent::openDownloadLink);
    openDownloadLink();
}

void AppWithContent::openDownloadLink() { rt::navigateToURL(VersionController::appStoreURL); }

void AppWithContent::updateConfigRects() {
    Contents::config->setStageOrgRect(StageManager::stageOldRect());
    Contents::config->setStageRect(StageManager::stageRect());
}

void AppWithContent::checkDescriptor() {
    if (DevicePrefrence::isAndroid()) return;
    const QString descriptor = rt::NativeApplication::nativeApplication()->applicationDescriptorText();
    // Problems are gathered so that one error can report them all. The resolution entry is checked
    // only on a desktop, the load setting everywhere but on Android.
    QStringList problems;
    if (!descriptor.contains(QLatin1String("NSAllowsArbitraryLoads")))
        problems << QStringLiteral(
            "The application descriptor must allow arbitrary loads (NSAllowsArbitraryLoads under "
            "NSAppTransportSecurity in its iPhone InfoAdditions): without it the iOS version cannot reach the "
            "internet.");
    if (DevicePrefrence::isItPC() &&
        !descriptor.contains(QLatin1String("<requestedDisplayResolution>high</requestedDisplayResolution>")))
        problems << QStringLiteral(
            "Add <requestedDisplayResolution>high</requestedDisplayResolution> to the iPhone section of the "
            "application descriptor.");
    // The error leaves through postConstruct(), whose last step this check is.
    if (!problems.isEmpty()) throw rt::Error(problems.join(QLatin1Char('\n')));
}

RT_REGISTER_CLASS(AppWithContent, "appManager.mains.AppWithContent", "appManager.mains.App")
