#pragma once
// The large pop-up window, for whole forms, behind static operations. It is placed in the main
// timeline's art; `popUp` shows a content over a blurred picture of the screen. Both windows sit in
// the engine, the layer of their base class, so its file browser opens them as the application does.
//
//   PopMenu1::popUp(Lang::t("reminder"), nullptr, content, 0, [](PopMenuEvent& e) { ... });
#include "popForm/PopMenu.h"

class PopMenu1 : public PopMenu {
    RT_OBJECT("PopMenu1")
public:
    PopMenu1();
    explicit PopMenu1(const rt::Symbol* art);

    /// The window (the one made last of this class).
    static rt::WeakRef<PopMenu1> ME1;
    /// The holder of the background picture: the direct child "fadeItems_mc".
    static rt::WeakRef<rt::MovieClip> fadeAreaMC;

    static void popUp(const QString& title = QString(), const rt::Ref<PopMenuTypes>& type = nullptr,
                      const rt::Ref<PopMenuContent>& content = nullptr, uint32_t autoCloseMs = 0,
                      OnButton onButton = nullptr);
    static void close();
    static bool isOpen();
    static PopMenuDispatcher* popDispatcher();

    /// Puts a blurred picture of the screen into the holder, placed over the whole screen. A window
    /// that was open already (only its content changes) keeps the picture it opened with.
    static void showBackground(rt::MovieClip* holder, bool wasOpen = false);
};
