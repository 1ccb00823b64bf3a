#pragma once
// The composer's top menu: more, send, save, refresh and attach, and two small menus that "more"
// opens in the menu's pop-up: one for a pen letter (change the pen, fast referral, fast
// signature) and one for other letters (fast referral, fast signature). The composer binds every
// button; a choice in a small menu also closes the pop-up. The small menus are only ever shown
// in the pop-up.
#include "TopMenuMovieClip.h"

class NewMailMenu : public TopMenuMovieClip {
    RT_OBJECT("delmora.menus::NewMailMenu")
public:
    NewMailMenu();
    explicit NewMailMenu(const rt::Symbol* art);

    void openMenu();
    void openMenuPen();
    void closePopmenu();

    rt::Ref<rt::MovieClip> button_moreMC;
    rt::Ref<rt::MovieClip> button_sendMC;
    rt::Ref<rt::MovieClip> button_saveMC;
    rt::Ref<rt::MovieClip> button_refreshMC;
    rt::Ref<rt::MovieClip> button_attachMC;
    rt::Ref<rt::MovieClip> menuPenMC;
    rt::Ref<rt::MovieClip> menuMC;
    rt::Ref<rt::MovieClip> button_doodle_them;
    rt::Ref<rt::MovieClip> button_fastRefer1;
    rt::Ref<rt::MovieClip> button_fastRefer2;
    rt::Ref<rt::MovieClip> button_fastSign1;
    rt::Ref<rt::MovieClip> button_fastSign2;

private:
    void openWith(const rt::Ref<rt::MovieClip>& smallMenu);
};
