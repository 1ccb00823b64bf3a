#include "DelmoraMain.h"

#include "Capture.h"
#include "Constants.h"
#include "FullScreenDrawPad.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/AnimData.h"
#include "Tolvar/Obj.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/stageManager/StageManager.h"
#include "Tolvar/stageManager/StageManagerEvent.h"
#include "appManager/animatedPages/PageManager.h"
#include "appManager/event/AppEvent.h"
#include "contents/Config.h"
#include "contents/Contents.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Stage.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "sliderMenu/SliderManager.h"

DelmoraMain::DelmoraMain()
    : AppWithContent(rt::Symbol::of<DelmoraMain>(), false, true, false, false, false, false, true, true) {}

void DelmoraMain::unLoad() {
    StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZING, this, &DelmoraMain::stageResizing);
    StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZED, this, &DelmoraMain::onStageResized);
    AppWithContent::unLoad();
}

void DelmoraMain::postConstruct() {
    // Hyphen, square brackets and the double quote are left as typed by the shaper.
    Unicode::estesna = QStringLiteral("-[]\"");
    Lang::load(QStringLiteral("Data/language.xml"));
    AppWithContent::postConstruct();  // reads the content and runs startApp
    pageContanierMC = Obj::findThisClass<PageManager>(this, true);
    AnimData::alphaV = 0.05;
    sliderMenuMC = Obj::get<rt::MovieClip>(QStringLiteral("slider_menu_mc"), this);
    topMenuAreaMC = Obj::getAllChilds(QStringLiteral("topMenuArea_mc"), this)[0];
    StageManager::setUp(stage(), Contents::config->debugStageWidth, Contents::config->debugStageHeight, true);
    StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZING, this, &DelmoraMain::stageResizing);
    StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZED, this, &DelmoraMain::onStageResized);
    StageManager::add(QStringLiteral("top_menu_content_css"), -1, -1);
    StageManager::add(QStringLiteral("page_manager_css"), -1, -1);
    StageManager::add(QStringLiteral("delmora_logo_css"), 1, -1);
    StageManager::add(sliderMenuMC ? sliderMenuMC->name() : QStringLiteral("slider_menu_mc"), 1, -1);
    StageManager::add(QStringLiteral("topMenuArea_mc"), 0, -1);
    StageManager::add(QStringLiteral("app_version2_css"), -1, 1);
    StageManager::add(QStringLiteral("app_version_css"), -1, 1);
    StageManager::add(QStringLiteral("left_top_css"), -1, -1);
    StageManager::add(QStringLiteral("just_top_css"), 0, -1);
    StageManager::add(QStringLiteral("."), 0, 1);
    stageResized(nullptr);
    // The back key and a tap on a window's background choose a button titled "back"; the close
    // mark stands for a "back" or "no" button.
    PopMenu::backEnable(Lang::t(QStringLiteral("back")));
    PopMenu::staticCanselEnabled({Lang::t(QStringLiteral("back")), Lang::t(QStringLiteral("no"))});
}

void DelmoraMain::controllBackButton(rt::KeyboardEvent& event) {
    if (event.keyCode != rt::Keyboard::BACK && event.keyCode != rt::Keyboard::PAGE_UP) return;
    if (PopMenu1::isOpen() || PopMenu2::isOpen()) {
        event.preventDefault();  // the open window answers the key itself
        return;
    }
    AppWithContent::controllBackButton(event);
}

void DelmoraMain::createStageSizes() {
    Constants::stageSize = StageManager::stageRect();
    Constants::stageRealSize = StageManager::stageVisibleArea();
    const double barHeight = topMenuAreaMC ? topMenuAreaMC->height() : 0;
    Constants::setPagesSize(rt::Rectangle(0, 0, Constants::stageSize.width, Constants::stageSize.height - barHeight));
    Constants::setStageDeltaRect(StageManager::stageDelta());
    if (pageContanierMC) pageContanierMC->setY(barHeight);
    const rt::Rectangle design = StageManager::stageOldRect();
    Capture::setUp(stage(), design.width, design.height, Constants::stageSize.width, Constants::stageSize.height);
    FullScreenDrawPad::setUp(rt::Rectangle((design.width - Constants::stageSize.width) * 0.5,
                                           (design.height - Constants::stageSize.height) * 0.5,
                                           Constants::stageSize.width, Constants::stageSize.height));
}

void DelmoraMain::stageResizing(StageManagerEvent&) {
    SliderManager::hide(true);
    dispatchEvent(AppEvent::refreshEvent());
}

void DelmoraMain::stageResized(StageManagerEvent* event) {
    createStageSizes();
    if (sliderMenuMC) SliderManager::setMenu(sliderMenuMC.get(), Constants::sliderWidth, SliderManager::RIGHT_MENU, true, false);
    if (!event) SliderManager::lock(true);
}

void DelmoraMain::hopePageOppened(bool isHome) {
    AppWithContent::hopePageOppened(isHome);
    if (isHome) SliderManager::lock(true);
    else SliderManager::unLock();
    // Called first from the root's construction, before this class looks its parts up.
    if (!sliderButtonMC) sliderButtonMC = Obj::findThisClass<SliderButtonSwitcher>(this, true);
    if (!sliderButtonMC || sliderButtonMC->visible() == !isHome) return;
    sliderButtonMC->setVisible(!isHome);
    if (!isHome) {
        sliderButtonMC->setAlpha(0);
        AnimData::fadeIn(sliderButtonMC.get());
    }
}

RT_REGISTER_CLASS(DelmoraMain, "DelmoraMain", "appManager.mains.AppWithContent")
