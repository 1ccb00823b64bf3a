/*
 * Root of the application: it brings up the shared managers, connects the letter pages to their
 * dialogs and keeps the layout and the side menu in line with the stage size and the current page.
 * postConstruct does the wiring in a fixed order, and the base class starts the content from
 * inside it, directly or after a version check. Later, control arrives through events: page
 * changes lock or unlock the menu, resizing measures everything again, and a logout leads back to
 * the home page. Callbacks handed to other managers hold the root weakly, so they do nothing once
 * it is gone.
 */
#include "DelmoraMain.h"

#include "Capture.h"
#include "Constants.h"
#include "FullScreenDrawPad.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/com/quorvapp/VersionController.h"
#include "Tolvar/soundPlayer/SoundPlayer.h"
#include "Tolvar/stageManager/StageManager.h"
#include "Tolvar/stageManager/StageManagerEvent.h"
#include "appManager/animatedPages/PageManager.h"
#include "darkBox/DarkBox.h"
#include "darkBox/ImageFile.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "dataManager/SavedDatas2.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/dialogs/ImageManager.h"
#include "delmora/dialogs/PhotoLibraryDM.h"
#include "delmora/fax/FaxManager.h"
#include "delmora/pages/LetterHooks.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "delmora/pages/newMail/NewMailPage.h"
#include "delmora/pages/remind/RemindManager.h"
#include "netManager/urlSaver/URLSaver.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/core/Array.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlList.h"
#include "runtime/media/System.h"
#include "runtime/net/URLRequest.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Timer.h"
#include "webService/types/InboxModel.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"
#include "contents/Config.h"
#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "contents/Contents.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Stage.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/ClassRegistry.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "sliderMenu/SliderManager.h"

DelmoraMain::DelmoraMain()
    : AppWithContent(rt::Symbol::of<DelmoraMain>(), false, true, false, false, false, false, true, true) {}

// Undoes the listeners and the timer of postConstruct. The dispatchers of StageManager and
// WebManager are shared, so a listener left there would still point at this object after it is
// gone.
void DelmoraMain::unLoad() {
    StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZING, this, &DelmoraMain::stageResizing);
    StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZED, this, &DelmoraMain::onStageResized);
    WebManager::webDispatcher().removeEventListener(WebManagerEvent::LOGED_OUT, this, &DelmoraMain::userIsLogedOut);
    // The final true has to match the registration in postConstruct, as listeners for the way down
    // are kept apart from ordinary ones.
    if (stage()) stage()->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DelmoraMain::controllStageControll, true);
    removeEventListener(AppEvent::PAGE_CHANGES, this, &DelmoraMain::sliderLockerManager);
    removeEventListener(AppEvent::PAGE_CHANGES, this, &DelmoraMain::controllExitButton);
    if (auto* menu = Obj::findThisClass<DynamicMainMenu>(this, true)) menu->unLoad();
    PhotoLibraryDM::unLoad();
    // The timer is created near the end of postConstruct, so it can be missing when the root is
    // unloaded early.
    if (garbageTimer_) {
        garbageTimer_->stop();
        garbageTimer_->removeEventListener(rt::TimerEvent::TIMER, this, &DelmoraMain::callGarbageCollector);
    }
    AppWithContent::unLoad();
}

void DelmoraMain::postConstruct() {
    // Hyphen, square brackets, guillemets and the double quote are left as typed by the shaper.
    Unicode::estesna = QStringLiteral("-[]\u00BB\u00AB\"");
    // Has to come before the base postConstruct: that call runs startApp, which already takes the
    // version check's address from the language texts.
    Lang::load(QStringLiteral("Data/language.xml"));
    auto monthAgo = rt::make<rt::Date>();
    // Relies on the date rolling back over the month's start: on 10 March of a common year the day
    // becomes -20, which is 8 February. Saved files older than that are removed.
    monthAgo->setDate(monthAgo->date() - 30);
    URLSaver::deleteDatasOlderThan(*monthAgo);
    AppWithContent::postConstruct();  // reads the content and runs startApp
    // Looked up only after the base call has read the content. createStageSizes needs it, and the
    // menu and top bar found below, to place the pages.
    pageContanierMC = Obj::findThisClass<PageManager>(this, true);
    AnimData::alphaV = 0.05;
    SavedDatas2::setUp(false);
    WebManager::setUp();
    WebManager::webDispatcher().addEventListener(WebManagerEvent::LOGED_OUT, this, &DelmoraMain::userIsLogedOut);
    SoundPlayer::setUp(stage(), true, false);
    sliderMenuMC = Obj::get<rt::MovieClip>(QStringLiteral("slider_menu_mc"), this);
    topMenuAreaMC = Obj::getAllChilds(QStringLiteral("topMenuArea_mc"), this)[0];
    // On the way down, as every press begins: a press beside the open side menu reaches nothing
    // under it (the side menu takes it), yet it still closes the menu.
    stage()->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DelmoraMain::controllStageControll, true);
    StageManager::setUp(stage(), Contents::config->debugStageWidth, Contents::config->debugStageHeight, true);
    StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZING, this, &DelmoraMain::stageResizing);
    StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZED, this, &DelmoraMain::onStageResized);
    StageManager::add(QStringLiteral("top_menu_content_css"), -1, -1);
    StageManager::add(QStringLiteral("page_manager_css"), -1, -1);
    StageManager::add(QStringLiteral("delmora_logo_css"), 1, -1);
    // Uses the menu's actual instance name when it was found, so the entry still fits if that
    // differs from the usual one.
    StageManager::add(sliderMenuMC ? sliderMenuMC->name() : QStringLiteral("slider_menu_mc"), 1, -1);
    StageManager::add(QStringLiteral("topMenuArea_mc"), 0, -1);
    StageManager::add(QStringLiteral("app_version2_css"), -1, 1);
    StageManager::add(QStringLiteral("app_version_css"), -1, 1);
    StageManager::add(QStringLiteral("left_top_css"), -1, -1);
    StageManager::add(QStringLiteral("just_top_css"), 0, -1);
    StageManager::add(QStringLiteral("."), 0, 1);
    // The first layout is made by hand, with null in place of an event, which also locks the menu.
    // It reads the stage's measures, so StageManager must have been set up, and the parts above
    // looked up, by now.
    stageResized(nullptr);
    // Added after the base call, so page changes sent while that call runs do not reach this
    // handler; the layout above has already put the menu in its locked starting state.
    addEventListener(AppEvent::PAGE_CHANGES, this, &DelmoraMain::sliderLockerManager);
    // The back key and a tap on a window's background choose a button titled "back"; the close
    // mark stands for a "back" or "no" button.
    PopMenu::backEnable(Lang::t(QStringLiteral("back")));
    PopMenu::staticCanselEnabled({Lang::t(QStringLiteral("back")), Lang::t(QStringLiteral("no"))});
    addEventListener(AppEvent::PAGE_CHANGES, this, &DelmoraMain::controllExitButton);
    MailReffers2::openImage = &ImageManager::show;
    // The photo library's picker opens in the large window, as one of the file dialogs.
    PhotoLibraryDM::setUp();
    // The letter pages refer, answer, fax and remind of a letter through these flows; the
    // composer's attach button opens the attachments of the letter being written.
    LetterHooks::erja = [](const rt::Ref<InboxModel>& letter, std::function<void()> onDone) {
        ErjaManager::erja(letter, nullptr, false, std::move(onDone));
    };
    // None of the functions stored in these hooks captures the root, so they neither keep it alive
    // nor depend on it.
    LetterHooks::fastErja = &ErjaManager::fastErja;
    LetterHooks::reply = &ErjaManager::reply;
    LetterHooks::fax = [](const rt::Ref<InboxModel>& letter) { FaxManager::fax(letter); };
    LetterHooks::remindEmail = [](const rt::Ref<InboxModel>& letter) { RemindManager::remindEmail(letter); };
    NewMailPage::showAttaches = [](const rt::Ref<rt::Vector>& attachments) { AttachManager::showAttaches(attachments); };
    // The interval is in milliseconds, so a collection is requested three times a minute.
    garbageTimer_ = rt::make<rt::Timer>(20000);
    garbageTimer_->addEventListener(rt::TimerEvent::TIMER, this, &DelmoraMain::callGarbageCollector);
    garbageTimer_->start();
    if (Constants::use_fullScreen_erjaPage) {
        // The referral workflow opens its full-screen page through openErjaPage.
        auto fixedLinks = Contents::homePage()->links2;
        // The page is the fourth of the home page's second set of links, so at least four are
        // needed. With fewer the link stays null and openErjaPage does nothing.
        if (fixedLinks && fixedLinks->length() > 3) link_fullScreenErjaPage = fixedLinks->at(3).ref<LinkData>();
        rt::WeakRef<DelmoraMain> self(this);
        ErjaManager::changeErjaPage([self] { if (auto me = self.lock()) me->openErjaPage(); });
    }
}

// Called from within the base postConstruct. With the check switched on, the content starts only
// through itsOkToContinue, so nothing in postConstruct may count on a started page.
void DelmoraMain::startApp() {
    if (!Constants::debug_activate_version_control) {
        AppWithContent::startApp();
        return;
    }
    rt::WeakRef<DelmoraMain> self(this);
    VersionController::controllVersion([self] { if (auto me = self.lock()) me->itsOkToContinue(); },
                                       [self] { if (auto me = self.lock()) me->currentVersionIsNotUsable(); },
                                       rt::make<rt::URLRequest>(Lang::t(QStringLiteral("version_control_url"))),
                                       DevicePrefrence::appVersion());
}

void DelmoraMain::itsOkToContinue() { AppWithContent::startApp(); }

// Shows the check's own hint with a download button as its only choice. The base startApp is not
// called on this path, so the content stays closed.
void DelmoraMain::currentVersionIsNotUsable() {
    const QString title = DevicePrefrence::appDescriptor()->child(QStringLiteral("name"))->toString();
    auto content = rt::make<PopMenuContent>(VersionController::hintText, nullptr,
                                            std::vector<rt::Value>{rt::Value(Lang::t(QStringLiteral("download_button")))});
    rt::WeakRef<DelmoraMain> self(this);
    PopMenu2::popUp(title, nullptr, content, 0, [self](PopMenuEvent& e) { if (auto me = self.lock()) me->loadAppURL(e); });
}

// The store opens outside the application, so the next click on the stage is taken as the user's
// return and brings the notice back.
void DelmoraMain::loadAppURL(PopMenuEvent&) {
    rt::navigateToURL(VersionController::appStoreURL);
    stage()->addEventListener(rt::MouseEvent::CLICK, this, &DelmoraMain::reOpenTheVersionError);
}

void DelmoraMain::reOpenTheVersionError(rt::MouseEvent&) {
    // Removed first so that one return shows the notice once; pressing download again registers it
    // anew.
    stage()->removeEventListener(rt::MouseEvent::CLICK, this, &DelmoraMain::reOpenTheVersionError);
    currentVersionIsNotUsable();
}

void DelmoraMain::openErjaPage() {
    if (link_fullScreenErjaPage) dispatchEvent(rt::make<AppEventContent>(link_fullScreenErjaPage, false, false));
}

void DelmoraMain::callGarbageCollector() { rt::System::gc(); }

// "exit" is handled as a page id: a link to it, such as a menu entry, logs the user out and is
// answered by a move to the home page. All other page changes pass by.
void DelmoraMain::controllExitButton(AppEvent& event) {
    if (event.myID != QLatin1String("exit")) return;
    WebManager::logOut();
    dispatchEvent(rt::make<AppEventContent>(Contents::homeLink(), false, false));
}

void DelmoraMain::sliderLockerManager(AppEvent& event) {
    // A refresh (after every resize) builds the same page again: the menu keeps its state, so a
    // turned phone does not unlock it at home.
    if (AppEvent::isRefereshEvent(event)) return;
    if (event.myID == AppEvent::home) {
        // Closed as well as locked, so a menu left open on another page does not stay open over
        // the home page.
        SliderManager::hide(false);
        SliderManager::lock(true);
    } else {
        SliderManager::unLock();
    }
}

void DelmoraMain::controllStageControll(rt::MouseEvent&) {
    // The top bar beside the open menu is part of the page it covers: a press there reaches none
    // of the bar's buttons either, so it closes the menu as a press lower down does.
    if (!sliderMenuMC || !stage()) return;
    // mouseX is measured from the menu's own origin, and the menu sits at the right: with its left
    // edge at 200, a press at 150 gives -50 and closes it, while one at 260 gives 60 and is left
    // to the menu.
    if (SliderManager::isOpen() && sliderMenuMC->mouseX() < 0) SliderManager::hide(false);
}

void DelmoraMain::userIsLogedOut() {
    // Builds a bare home link from the id and level 0 instead of taking the one in the contents.
    auto link = rt::make<LinkData>();
    link->id = AppEvent::home;
    link->level = 0;
    dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

void DelmoraMain::controllBackButton(rt::KeyboardEvent& event) {
    // Page Up is treated like the device's back key; every other key is ignored here.
    if (event.keyCode != rt::Keyboard::BACK && event.keyCode != rt::Keyboard::PAGE_UP) return;
    // Returning without the base call keeps one key press from both answering the window and
    // moving the page beneath it.
    if (PopMenu1::isOpen() || PopMenu2::isOpen()) {
        event.preventDefault();  // the open window answers the key itself
        return;
    }
    AppWithContent::controllBackButton(event);
}

// Measures the stage and passes the result on. The Constants are filled first because the calls
// further down read the new size from them, so a step that uses them belongs after these lines.
void DelmoraMain::createStageSizes() {
    Constants::stageSize = StageManager::stageRect();
    Constants::stageRealSize = StageManager::stageVisibleArea();
    const double barHeight = topMenuAreaMC ? topMenuAreaMC->height() : 0;
    // Pages get the height below the top bar and are moved down by the same amount: a stage 1000
    // high with a bar of 120 leaves pages 880 high, starting at 120. Without a bar they fill the
    // stage.
    Constants::setPagesSize(rt::Rectangle(0, 0, Constants::stageSize.width, Constants::stageSize.height - barHeight));
    Constants::setStageDeltaRect(StageManager::stageDelta());
    if (pageContanierMC) pageContanierMC->setY(barHeight);
    const rt::Rectangle design = StageManager::stageOldRect();
    Capture::setUp(stage(), design.width, design.height, Constants::stageSize.width, Constants::stageSize.height);
    // Centres the stage's area on the design's: for a design 768 wide and a stage 1024 wide, x is
    // (768 - 1024) * 0.5 = -128, so 128 stick out on either side.
    FullScreenDrawPad::setUp(rt::Rectangle((design.width - Constants::stageSize.width) * 0.5,
                                           (design.height - Constants::stageSize.height) * 0.5,
                                           Constants::stageSize.width, Constants::stageSize.height));
    DynamicMainMenu::updateSize(Constants::stageSize.height);
    rt::WeakRef<DelmoraMain> self;
    self.reset(this);
    // Set up again at every measuring, because the viewer is given the visible area as a fixed
    // rectangle that a resize makes outdated.
    DarkBox::setUp(StageManager::stageVisibleArea(), Lang::t(QStringLiteral("no_internet")), QString(), [self] {
        if (auto root = self.lock()) root->downloadCurretnDarkBoxMedia();
    }, false, true);
}

void DelmoraMain::downloadCurretnDarkBoxMedia() {
    rt::Ref<ImageFile> item = DarkBox::currentMedia();
    // The viewer may have no current item when its download button calls back; then there is
    // nothing to save.
    if (!item) return;
    // The file manager downloads it when needed and saves it to the photo library or a folder.
    FileManagerDM::saveFile(item);
}

// Closes the menu before the layout changes and asks for the page to be built again.
// sliderLockerManager skips this refresh event, so the menu's lock is left as it was.
void DelmoraMain::stageResizing(StageManagerEvent&) {
    SliderManager::hide(true);
    dispatchEvent(AppEvent::refreshEvent());
}

// Sizes come first, then the menu is attached again so that it fits the new stage. Null marks the
// first call from postConstruct, the only one that locks the menu; a later resize must not lock it
// on an inner page.
void DelmoraMain::stageResized(StageManagerEvent* event) {
    createStageSizes();
    if (sliderMenuMC) SliderManager::setMenu(sliderMenuMC.get(), Constants::sliderWidth, SliderManager::RIGHT_MENU, true, false);
    if (!event) SliderManager::lock(true);
}

// Repeats the lock rule of sliderLockerManager, which covers the opening that happens before that
// listener exists, and shows the menu button on every page but home.
void DelmoraMain::hopePageOppened(bool isHome) {
    AppWithContent::hopePageOppened(isHome);
    if (isHome) SliderManager::lock(true);
    else SliderManager::unLock();
    // Called first from the root's construction, before this class looks its parts up.
    if (!sliderButtonMC) sliderButtonMC = Obj::findThisClass<SliderButtonSwitcher>(this, true);
    // Stops when the button already has the wanted state: going from one inner page to another it
    // is visible and should be, so the fade does not play again.
    if (!sliderButtonMC || sliderButtonMC->visible() == !isHome) return;
    sliderButtonMC->setVisible(!isHome);
    if (!isHome) {
        // Cleared before the fade starts, so the button rises from nothing instead of flashing at
        // its former opacity.
        sliderButtonMC->setAlpha(0);
        AnimData::fadeIn(sliderButtonMC.get());
    }
}

RT_REGISTER_CLASS(DelmoraMain, "DelmoraMain", "appManager.mains.AppWithContent")
