#pragma once
// The small pop-up window, for hints, questions, pick lists, waits and date pickers, behind
// static operations. It is placed in the main timeline's art; a content taller than its column
// moves it up (by at most 265 units), its background picture staying where it was, and the
// column grows to show the whole content as far as the screen allows: only a content taller
// than that scrolls.
//
//   PopMenu2::popUp(QString(), nullptr, rt::make<PopMenuContent>(text), 3000);
#include "popForm/PopMenu.h"

class PopMenu2 : public PopMenu {
    RT_OBJECT("PopMenu2")
public:
    /// The most the window moves up for a tall content.
    static constexpr double maxShift = 265;

    PopMenu2();
    explicit PopMenu2(const rt::Symbol* art);

    static rt::WeakRef<PopMenu2> ME2;
    /// The holder of the background picture (the first "fadeItems_mc").
    static rt::WeakRef<rt::MovieClip> fadeAreaMC;
    /// The dimmed backing (the first "popfakeBack_mc"), stretched when the window moves up.
    static rt::WeakRef<rt::MovieClip> fakeBack;

    static void popUp(const QString& title = QString(), const rt::Ref<PopMenuTypes>& type = nullptr,
                      const rt::Ref<PopMenuContent>& content = nullptr, uint32_t autoCloseMs = 0,
                      OnButton onButton = nullptr);
    static void close();
    static bool isOpen();
    static PopMenuDispatcher* popDispatcher();

private:
    double fakeBackHeight_ = 0;
};
