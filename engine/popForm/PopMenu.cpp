#include "popForm/PopMenu.h"

#include <algorithm>

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuDispatcher.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuTypes.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/lang/MathUtil.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Timer.h"

rt::WeakRef<PopMenu> PopMenu::ME;
QString PopMenu::backButtonName;
QStringList PopMenu::cancelNames;

namespace {
// Every window alive, for the back key to find the one on top.
std::vector<rt::WeakRef<PopMenu>>& windows() {
    // Never destroyed: windows held by statics may go after every static of this file.
    static auto* all = new std::vector<rt::WeakRef<PopMenu>>;
    return *all;
}
uint64_t openings = 0;

// The first descendant of that instance name, depth first, when it is a T.
template <class T>
T* firstNamed(const QString& name, const rt::DisplayObjectContainer* container) {
    for (const auto& found : Obj::getAllChilds(name, container))
        if (found.get() != container)
            if (auto* typed = dynamic_cast<T*>(found.get())) return typed;
    return nullptr;
}
}  // namespace

PopMenu::PopMenu() : PopMenu(rt::Symbol::of<PopMenu>()) {}

PopMenu::PopMenu(const rt::Symbol* art) : rt::MovieClip(art) {
    popDispatcher = rt::make<PopMenuDispatcher>();
    ME = this;
    windows().emplace_back(this);

    cancelButton = firstNamed<rt::MovieClip>(CANCEL_ELEMENT_NAME, this);
    if (cancelButton) {
        rt::trace(QStringLiteral("cancelButton is defined"));
        Obj::setButton(cancelButton.get(), this, &PopMenu::cancelSelected);
        cancelButton->setButtonMode(true);
        cancelButton->setMouseChildren(false);
    } else {
        rt::trace(QStringLiteral("No global cancel button here"));
    }

    Y0 = y();
    // Frames are heard only while the window is on a stage: a frame listener keeps its object for
    // as long as it listens, and a window whose art was let go of must be freed, not tick on.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &PopMenu::startTicking);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &PopMenu::stopTicking);
    myContent = Obj::findThisClass<PopMenuContenDisplay>(this, true);
    if (myContent) {
        // The opening moves and scales the panel: measure where the column stands once open.
        gotoAndStop(rt::Value(double(totalFrames())));
        const rt::DisplayObjectContainer* holder = myContent->parent();
        openColumnTop_ = globalToLocal(holder->localToGlobal(rt::Point(0, myContent->y()))).y;
    }
    gotoAndStop(rt::Value(1));
    setVisible(false);

    titleCont = firstNamed<rt::MovieClip>(QStringLiteral("title_container"), this);
    if (titleCont) titleTXT = Obj::get<rt::TextField>(QStringLiteral("title_txt"), titleCont.get());
    titleBackMC = firstNamed<rt::MovieClip>(QStringLiteral("title_cont"), this);
    if (myContent)
        myContent->addEventListener(PopMenuEvent::POP_BUTTON_SELECTED, this, &PopMenu::popMenuitemsAreSelected);
    else
        rt::Log::write(QStringLiteral("PopMenu: the art holds no content column"));

    if (auto* outer = firstNamed<rt::MovieClip>(QStringLiteral("backGround_mc"), this)) {
        backMC = Obj::get(QStringLiteral("backGround_mc"), outer);
        backEndMC = Obj::get(QStringLiteral("backGroundEnd_mc"), outer);
    }
    if (auto* back = firstNamed<rt::MovieClip>(QStringLiteral("main_back_mc"), this))
        Obj::setButton(back, this, &PopMenu::backTapped);
    else
        rt::trace(QStringLiteral("main_back_mc is not definds"));

    // Weakly held: the window lives as long as the art that holds it.
    rt::NativeApplication::nativeApplication()->addEventListener(rt::KeyboardEvent::KEY_DOWN, this, &PopMenu::checkBack,
                                                                 false, 0, true);
    if (backMC) backMinH = backMC->height();
    menuIconMC = firstNamed<rt::MovieClip>(QStringLiteral("icon_mc"), this);
    if (menuIconMC) menuIconMC->stop();
}

PopMenu::~PopMenu() {
    auto& all = windows();
    // This window is already expired (and must not be taken hold of again): drop every expired one.
    all.erase(std::remove_if(all.begin(), all.end(), [](const rt::WeakRef<PopMenu>& w) { return w.expired(); }),
              all.end());
}

// ---- showing ------------------------------------------------------------------------------------

void PopMenu::popUp2(const QString& title, const rt::Ref<PopMenuTypes>& typeIn,
                     const rt::Ref<PopMenuContent>& content, double autoCloseMs, OnButton callback) {
    cashedContents = content;
    onButton = std::move(callback);  // an earlier content's callback is dropped unheard
    stopCloseTimer();
    if (autoCloseMs != 0) {
        closeTimer = rt::make<rt::Timer>(autoCloseMs, 1);
        closeTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &PopMenu::closeME);
        closeTimer->start();
    }
    const rt::Ref<PopMenuTypes> type = typeIn ? typeIn : PopMenuTypes::DEFAULT();
    // The window covers the whole screen, which stays still under it while it shows: the stage
    // keeps the picture under it and draws only the window over that.
    if (!visible())
        if (rt::Stage* screen = stage()) screen->keepPictureBelow(this);
    show = true;
    openedAt_ = ++openings;
    setVisible(true);
    if (titleTXT) {
        TextPutter::OnButton(titleTXT.get(), title.isNull() ? QStringLiteral("") : title, true, true, false, false, 0,
                             false);
        if (titleTXT->height() > 600) titleTXT->setHeight(600);
    }
    if (menuIconMC) menuIconMC->gotoAndStop(rt::Value(double(type->frame)));
    if (myContent) myContent->setUp(content);
    fitPanel();
    if (cancelButton) {
        cancelEvent = nullptr;
        cancelButton->setVisible(false);
        if (content) {
            for (const rt::Value& e : content->buttonList) {
                const QString t = PopMenuContent::titleOf(e);
                if (!cancelNames.contains(t)) continue;
                cancelButton->setVisible(true);
                cancelEvent = rt::make<PopMenuEvent>(PopMenuEvent::POP_BUTTON_SELECTED, PopMenuContent::idOf(e),
                                                     nullptr, t);
            }
        }
    }
}

void PopMenu::fitPanel() {
    if (!backMC || !myContent) return;
    // What shows, not the column's own height: that counts the whole visible area even under a
    // short question, which left an empty band under its buttons.
    const double wanted = myContent->shownHeight() + 50;
    backMC->setHeight(std::max(std::min(wanted, backMaxH + myContent->myHieghtPlus), backMinH));
    if (backEndMC) backEndMC->setY(backMC->y() + backMC->height());
}

void PopMenu::growColumn(double shift) {
    if (!myContent) return;
    PopMenuContenDisplay& column = *myContent;
    const double needed = column.contentHeight() - column.visibleHeight();
    // Standing `shift` higher puts the screen's bottom that much lower in the window's coordinates.
    const double room = screenBottom() + shift - bottomMargin - openColumnTop_ - column.visibleHeight();
    column.localHeight(column.myHieghtPlus + std::max(0.0, std::min(needed, room)));
    column.updateScrollheight();
    fitPanel();
}

double PopMenu::screenBottom() const {
    rt::Stage* screen = stage();
    if (!screen) return INFINITY;
    rt::Matrix toStage = screen->screenMatrix();
    toStage.invert();
    const rt::Point bottom = toStage.transformPoint(rt::Point(0, screen->fullScreenHeight()));
    return parent() ? parent()->globalToLocal(bottom).y : bottom.y;
}

void PopMenu::close() {
    show = false;
    // A closed window has nothing left to close by itself: the timer would report a second close.
    stopCloseTimer();
    if (currentFrame() == 1) gotoAndStop(rt::Value(2));
}

void PopMenu::stopCloseTimer() {
    if (!closeTimer) return;
    closeTimer->stop();
    closeTimer->removeEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &PopMenu::closeME);
    closeTimer = nullptr;
}

void PopMenu::closeME(rt::Event&) { close(); }

void PopMenu::anim(rt::Event&) {
    if (show) {
        if (currentFrame() == totalFrames() - 1)
            popDispatcher->dispatchEvent(rt::make<PopMenuEvent>(PopMenuEvent::POP_SHOWS));
        if (currentFrame() < totalFrames()) nextFrame();
        return;
    }
    // A closed window never shows, whatever the art placing it said.
    if (currentFrame() == 1 && visible()) setVisible(false);
    for (int i = 0; i < 3; ++i) {
        if (currentFrame() == 2) {
            setVisible(false);
            popDispatcher->dispatchEvent(rt::make<PopMenuEvent>(PopMenuEvent::POP_CLOSED));
            if (myContent) myContent->setUp(nullptr);
        }
        if (currentFrame() > 1) prevFrame();
    }
}

// ---- results ------------------------------------------------------------------------------------

void PopMenu::popMenuitemsAreSelected(PopMenuEvent& event) {
    close();
    auto result = rt::make<PopMenuEvent>(event.type(), event.buttonID, event.field, event.buttonTitle, false);
    // The callback may open this window again at once; it runs before the dispatch.
    if (OnButton callback = onButton) callback(*result);
    popDispatcher->dispatchEvent(result);
}

void PopMenu::cancelSelected(rt::MouseEvent&) {
    close();
    if (rt::Ref<PopMenuEvent> recorded = cancelEvent) popMenuitemsAreSelected(*recorded);
}

void PopMenu::checkBack(rt::KeyboardEvent& event) {
    if (event.keyCode != rt::Keyboard::BACK && event.keyCode != rt::Keyboard::BACKSPACE
        && event.keyCode != rt::Keyboard::PAGE_UP)
        return;
    // With two windows up the key belongs to the one on top, the one opened last.
    if (show && coveredByLaterWindow()) return;
    if (show) {
        event.preventDefault();
        event.stopImmediatePropagation();
    }
    backClicked(nullptr);
}

bool PopMenu::coveredByLaterWindow() const {
    for (const auto& w : windows()) {
        const rt::Ref<PopMenu> other = w.lock();
        if (other && other.get() != this && other->show && other->openedAt_ > openedAt_) return true;
    }
    return false;
}

bool PopMenu::backClicked(rt::Event*) {
    if (!show) {
        rt::trace(QStringLiteral("Pop menu is lock"));
        return false;
    }
    rt::trace(QStringLiteral("Back ground clicked"));
    if (backButtonName.isNull()) rt::trace(QStringLiteral("back button dose not work"));
    if (cashedContents && !backButtonName.isNull()) {
        for (const rt::Value& e : cashedContents->buttonList) {
            const rt::Value id = PopMenuContent::idOf(e);
            if (PopMenuContent::titleOf(e) != backButtonName && id.toStringOrNull() != backButtonName) continue;
            auto chosen = rt::make<PopMenuEvent>(PopMenuEvent::POP_BUTTON_SELECTED, id, nullptr, backButtonName);
            popMenuitemsAreSelected(*chosen);
            rt::trace(QStringLiteral("back button selected"));
            return true;
        }
    }
    rt::trace(QStringLiteral("no back button avaliable"));
    return false;
}

// ---- the window made last -----------------------------------------------------------------------

void PopMenu::popUp(const QString& title, const rt::Ref<PopMenuTypes>& type, const rt::Ref<PopMenuContent>& content,
                    uint32_t autoCloseMs) {
    rt::trace(QStringLiteral("POP MENU OPENED ") + rt::Value::numberToString(rt::Math::random()));
    if (const rt::Ref<PopMenu> window = ME.lock()) window->popUp2(title, type, content, autoCloseMs);
}

void PopMenu::closeLast() {
    if (const rt::Ref<PopMenu> window = ME.lock()) window->close();
}

bool PopMenu::isOpen() {
    const rt::Ref<PopMenu> window = ME.lock();
    return window && window->show;
}

PopMenuDispatcher* PopMenu::popDispatcherOfLast() {
    const rt::Ref<PopMenu> window = ME.lock();
    return window ? window->popDispatcher.get() : nullptr;
}

RT_REGISTER_CLASS(PopMenu, "popForm.PopMenu", "rt.display.MovieClip")

void PopMenu::startTicking(rt::Event&) { addEventListener(rt::Event::ENTER_FRAME, this, &PopMenu::anim); }

void PopMenu::stopTicking(rt::Event&) { removeEventListener(rt::Event::ENTER_FRAME, this, &PopMenu::anim); }
