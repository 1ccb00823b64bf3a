/*
 * Runs the application's start sequence and carries out page changes. postConstruct() looks up the
 * areas in the art and registers the listeners; a PAGE_CHANGES event then passes through
 * managePages(), which stores it in currentAppEvent, and changePage() hands that stored event to
 * the page, menu and title managers. With a main animation, changePage() also runs when the
 * animation reports MAIN_ANIM_IS_READY. The start sequence can be reached from construction,
 * playIntro() or intoIsOver(), and only the first call takes effect. The static state is shared by
 * all roots, with ME pointing to the one constructed last.
 */
#include "App.h"

#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "appManager/animatedPages/Intro.h"
#include "appManager/animatedPages/MainAnim.h"
#include "appManager/animatedPages/MenuManager.h"
#include "appManager/animatedPages/PageManager.h"
#include "appManager/animatedPages/TitleManager.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/event/MenuEvent.h"
#include "appManager/event/TitleEvent.h"
#include "appManager/pageManager/History.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "contents/soundControll/ContentSoundManager.h"
#include "runtime/display/Stage.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

App* App::ME = nullptr;
rt::Ref<rt::DisplayObject> App::_currentMenu;
rt::Ref<AppEvent> App::currentAppEvent;
bool App::is_in_home = true;
bool App::skipAnimations = false;
bool App::AutoPlayThePageMusics = false;

App::App(const rt::Symbol* art, bool autoPlayThePageMusics, bool skip) : rt::MovieClip(art) {
    ME = this;
    skipAnimations = skip;
    AutoPlayThePageMusics = autoPlayThePageMusics;
}

App::~App() {
    // A newer root may have taken ME over already; destroying the old one must not clear it.
    if (ME == this) ME = nullptr;
}

void App::postConstruct() {
    rt::MovieClip::postConstruct();
    // The art may lack any of these clips, so every later use tests the pointer first.
    pageManagerObject = Obj::findThisClass<PageManager>(this, true);
    menuManagerObject = Obj::findThisClass<MenuManager>(this, true);
    titleManager = Obj::findThisClass<TitleManager>(this, true);
    introMC = Obj::findThisClass<Intro>(this, true);
    mainAnim = Obj::findThisClass<MainAnim>(this, true);
    if (mainAnim) mainAnim->addEventListener(AppEvent::MAIN_ANIM_IS_READY, this, &App::changePage);
    if (introMC) introMC->addEventListener(Intro::IM_FINISHED, this, &App::intoIsOver);
    else if (startsWithoutIntroAtConstruction()) appIsStarts();
    addEventListener(AppEvent::PAGE_CHANGES, this, &App::onPageChanges);
    addEventListener(TitleEvent::CHANGE_TITLE, this, &App::changeTheTitle);
    // The listener sits on the application object rather than in this root's display list, so
    // unLoad() has to remove it explicitly.
    rt::NativeApplication::nativeApplication()->addEventListener(rt::KeyboardEvent::KEY_DOWN, this,
                                                                 &App::controllBackButton, false, 0, true);
    is_in_home = true;
    hopePageOppened(true);
    addEventListener(MenuEvent::MENU_READY, this, &App::setTheCurrentMenu);
    addEventListener(MenuEvent::MENU_DELETED, this, &App::removeCurrentMenu);
}

void App::unLoad() {
    rt::NativeApplication::nativeApplication()->removeEventListener(rt::KeyboardEvent::KEY_DOWN, this,
                                                                    &App::controllBackButton);
    if (pageManagerObject) pageManagerObject->unLoad();
    if (menuManagerObject) menuManagerObject->unLoad();
    if (titleManager) titleManager->unLoad();
    if (mainAnim) mainAnim->unLoad();
}

void App::refresh() {
    if (ME) ME->dispatchEvent(AppEvent::refreshEvent());
}

void App::resetState() {
    ME = nullptr;
    _currentMenu = nullptr;
    currentAppEvent = nullptr;
    is_in_home = true;
    skipAnimations = false;
    AutoPlayThePageMusics = false;
}

void App::removeCurrentMenu(MenuEvent&) { _currentMenu = nullptr; }

void App::setTheCurrentMenu(MenuEvent& event) {
    rt::trace(QStringLiteral("New menu is ready"));
    _currentMenu = event.menuTarget;
}

void App::changeTheTitle(TitleEvent& event) {
    if (!titleManager) return;
    auto page = rt::make<PageData>();
    page->title = event.title;
    // The event is handed straight to the title manager and not dispatched, so currentAppEvent and
    // the history stay as they are.
    auto titleEvent = rt::make<AppEventContent>(rt::make<LinkData>(), true, true);
    titleEvent->pageData = page;
    titleManager->setUp(titleEvent, true);
}

void App::controllBackButton(rt::KeyboardEvent& event) {
    if (event.keyCode != rt::Keyboard::BACK && event.keyCode != rt::Keyboard::PAGE_UP) return;
    // With nowhere to go back to, the key keeps its default action, because preventDefault() comes
    // after this test.
    if (!History::backAvailable()) return;
    event.preventDefault();
    dispatchEvent(History::lastPage());
}

void App::stopIntro() {
    if (introMC) introMC->stop();
}

void App::resetIntro() {
    if (!introMC) return;
    // Acts only when the intro has left the display list; one still attached keeps its frame and
    // alpha.
    if (!introMC->parent()) {
        introMC->setAlpha(0);
        addChild(introMC.get());
        AnimData::rewind(introMC.get());
        AnimData::fadeIn(introMC.get(), nullptr, 0);
    }
}

void App::playIntro() {
    if (!introMC) {
        appIsStarts();
        return;
    }
    introMC->play();
    // The application starts under the intro, which covers it until its last frame: the screen
    // it then uncovers is ready for input, not built in the frames after. Meanwhile what lies
    // under the intro is not drawn (nor reached by a tap).
    if (introMC->parent() == this)
        for (int i = getChildIndex(introMC.get()) - 1; i >= 0; --i)
            if (rt::DisplayObject* under = getChildAt(i); under->visible()) {
                // Only clips visible now are hidden and remembered, so those already hidden stay
                // hidden when intoIsOver() restores the rest. With the intro at index 3, indexes
                // 2, 1 and 0 are looked at.
                under->setVisible(false);
                underTheIntro_.emplace_back(under);
            }
    appIsStarts();
}

void App::skipIntro() {
    // Lands one frame before the end, frame 49 of 50, so playback still enters the last frame,
    // where the intro leaves.
    if (introMC) introMC->gotoAndPlay(rt::Value(introMC->totalFrames() - 1));
}

void App::intoIsOver() {
    if (introMC && introMC->parent()) introMC->parent()->removeChild(introMC.get());
    for (const auto& under : underTheIntro_) under->setVisible(true);
    underTheIntro_.clear();
    appIsStarts();  // already under way, unless the intro was played some other way
}

void App::appIsStarts() {
    // The start sequence runs once: a second run would set the music channels back to their
    // first roles whichever of them holds the music.
    if (startedOnce_) return;
    // Set before anything is dispatched, so a listener that leads back here finds the sequence
    // already begun.
    startedOnce_ = true;
    ContentSoundManager::setUp(stage());
    dispatchEvent(rt::make<AppEvent>(QString(), AppEvent::APP_STARTS, QString()));
    // Seeds the current page as home, with id "home". A later change with id "home" and no reload
    // is therefore refused as a duplicate until another page has been accepted.
    currentAppEvent = rt::make<AppEvent>(AppEvent::home, AppEvent::PAGE_CHANGES);
    backToHomePage();
    dispatchEvent(rt::make<AppEvent>(QString(), AppEvent::HOME_IS_READY, QString()));
}

bool App::managePages(AppEvent& event) {
    // The same id is refused unless the event asks for a reload or the current event is itself a
    // refresh. With "news" shown, a second "news" stops here, while one with reload set goes on.
    if (currentAppEvent && currentAppEvent->myID == event.myID && currentAppEvent->myType != AppEvent::refresh &&
        !event.reload) {
        rt::trace(QStringLiteral("Duplicated page id : ") + event.myID);
        return false;
    }
    if (event.myType == AppEvent::refresh && (!currentAppEvent || currentAppEvent->myType == AppEvent::home)) {
        rt::trace(QStringLiteral("refresh is not works on home page"));
        return false;
    }
    // Stored before any area is set up, since changePage() takes no argument and reads the event
    // from here. The reference also keeps the event alive after its dispatch, for a main animation
    // that reports later.
    currentAppEvent = &event;
    auto* content = dynamic_cast<AppEventContent*>(&event);
    // Only a change made from a link has a page record; a plain AppEvent leaves the music as it
    // is.
    if (AutoPlayThePageMusics && content)
        ContentSoundManager::changeMainMusic(content->pageData->musicURL, content->pageData->musicVolume);
    // With a main animation, an inner page is not set up here: its areas wait for
    // MAIN_ANIM_IS_READY, which calls changePage().
    if (!mainAnim) changePage();
    if (event.myType == AppEvent::home) {
        backToHomePage();
        changePage();
        is_in_home = true;
        hopePageOppened(true);
    } else {
        showExternalPages();
        is_in_home = false;
        hopePageOppened(false);
    }
    if (dynamic_cast<AppEventContent*>(currentAppEvent.get())) setPageId(currentAppEvent->myID);
    return true;
}

// Empty here: setPageId() and hopePageOppened() are hooks for subclasses that want to follow the
// page id and the home state.
void App::setPageId(const QString&) {}

void App::hopePageOppened(bool) {}

void App::changePage() { manageAllAnimatedPaged(currentAppEvent); }

void App::manageAllAnimatedPaged(const rt::Ref<AppEvent>& event) {
    if (!event) return;
    if (pageManagerObject) pageManagerObject->setUp(event);
    // A refresh rebuilds the page alone; the menu and the title keep what they show.
    if (AppEvent::isRefereshEvent(*event)) return;
    // The cast gives null for a plain AppEvent, so the menu manager's setUp() is called with null
    // for changes not made from a link.
    if (menuManagerObject) menuManagerObject->setUp(rt::Ref<AppEventContent>(dynamic_cast<AppEventContent*>(event.get())));
    if (titleManager) titleManager->setUp(event, false);
}

void App::backToHomePage() {
    if (mainAnim) mainAnim->goHome();
}

void App::showExternalPages() {
    if (mainAnim) mainAnim->goInternalPage();
}

RT_REGISTER_CLASS(App, "appManager.mains.App", "rt.display.MovieClip")
