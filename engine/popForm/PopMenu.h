#pragma once
// A modal pop-up window: a movie clip of the art whose timeline is its opening. It lays a
// PopMenuContent out through its content column, opens and closes by stepping its timeline one
// frame per tick (closing three frames per tick), may close itself after a delay, reports the
// chosen button to a callback and on its dispatcher, and answers the device back key, a tap on
// the dimmed background and its close mark.
//
// The application's two windows sit in the main timeline's art behind the facades PopMenu1 (large)
// and PopMenu2 (small); the static operations here drive the window made last.
//
// Art: frame 1 closed, the following frames the opening; a PopMenuContenDisplay (required); and
// optionally "title_container" holding "title_txt", "title_cont", "backGround_mc" holding the
// panel "backGround_mc" (and beside it "backGroundEnd_mc", the panel's lower edge, which follows
// the panel's bottom so that a stretched panel keeps its corners round), "icon_mc" (frame 1
// default, 2 caution), "main_back_mc" (the background that acts as the back key) and "cancel_mc"
// (the close mark).
#include <QStringList>
#include <functional>
#include <vector>

#include "popForm/PopMenuTypes.h"
#include "runtime/core/Value.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"

class PopMenuContent;
class PopMenuContenDisplay;
class PopMenuDispatcher;
class PopMenuEvent;
namespace rt {
class Event;
class KeyboardEvent;
class MouseEvent;
class TextField;
class Timer;
}  // namespace rt

class PopMenu : public rt::MovieClip {
    RT_OBJECT("popForm::PopMenu")
public:
    using OnButton = std::function<void(PopMenuEvent&)>;

    static inline const QString CANCEL_ELEMENT_NAME = QStringLiteral("cancel_mc");
    /// The window made last.
    static rt::WeakRef<PopMenu> ME;
    /// The button title that the back key and a tap on the background choose.
    static QString backButtonName;
    /// The button titles that the close mark stands for.
    static QStringList cancelNames;
    static void backEnable(const QString& title) { backButtonName = title; }
    static void staticCanselEnabled(const QStringList& names) { cancelNames = names; }

    /// The same on the window made last, without callback, snapshot or tone.
    static void popUp(const QString& title = QString(), const rt::Ref<PopMenuTypes>& type = nullptr,
                      const rt::Ref<PopMenuContent>& content = nullptr, uint32_t autoCloseMs = 0);
    static void closeLast();
    static bool isOpen();
    static PopMenuDispatcher* popDispatcherOfLast();

    PopMenu();
    explicit PopMenu(const rt::Symbol* art);
    ~PopMenu() override;

    /// Shows a content: a closed window opens, an open one only changes what it shows (its
    /// title, icon, auto-close and callback with it). A delay of 0 never closes by itself.
    void popUp2(const QString& title = QString(), const rt::Ref<PopMenuTypes>& type = nullptr,
                const rt::Ref<PopMenuContent>& content = nullptr, double autoCloseMs = 0, OnButton onButton = nullptr);
    /// Starts closing; no result is reported.
    void close();
    /// The back-key action (also a tap on the background): chooses the button of the content that
    /// is titled with the back title, even one shown without a button. False when there is none.
    bool backClicked(rt::Event* event = nullptr);
    /// Sizes the panel to what the column shows, plus its margins: at least as drawn, and at most
    /// `backMaxH` more whatever height the column was given beyond its own.
    void fitPanel();
    /// Lets the column grow downwards to show a content taller than its visible area, as far as
    /// the bottom of the screen allows once the window stands `shift` higher than drawn; only
    /// what still does not fit scrolls. The panel follows.
    void growColumn(double shift = 0);

    /// Room kept under a grown column: the panel's edge below it and a margin of the screen.
    static constexpr double bottomMargin = 48;

    bool show = false;
    rt::Ref<PopMenuDispatcher> popDispatcher;
    rt::Ref<rt::MovieClip> titleBackMC;
    rt::Ref<rt::TextField> titleTXT;
    rt::Ref<rt::MovieClip> titleCont;
    rt::Ref<rt::DisplayObject> backMC;
    /// The panel's lower edge, kept under the panel as it stretches; optional.
    rt::Ref<rt::DisplayObject> backEndMC;
    double backMinH = NAN;
    double backMaxH = 600;
    double Y0 = 0;
    rt::Ref<rt::MovieClip> menuIconMC;
    rt::Ref<PopMenuContenDisplay> myContent;
    rt::Ref<rt::Timer> closeTimer;
    rt::Ref<PopMenuContent> cashedContents;
    OnButton onButton;
    rt::Ref<rt::MovieClip> cancelButton;
    /// What the close mark reports for the content shown; each window keeps its own.
    rt::Ref<PopMenuEvent> cancelEvent;

private:
    void checkBack(rt::KeyboardEvent& event);
    void popMenuitemsAreSelected(PopMenuEvent& event);
    void cancelSelected(rt::MouseEvent& event);
    void closeME(rt::Event& event);
    void anim(rt::Event& event);
    void startTicking(rt::Event& event);
    void stopTicking(rt::Event& event);
    void backTapped(rt::MouseEvent& event) { backClicked(&event); }
    void stopCloseTimer();
    /// Whether another shown window was opened after this one (it takes the back key).
    bool coveredByLaterWindow() const;
    /// The bottom edge of the screen in the coordinates of the window's parent; infinite off the stage.
    double screenBottom() const;

    /// The top of the column in the window's coordinates when the window is open.
    double openColumnTop_ = 0;

    uint64_t openedAt_ = 0;
};
