#pragma once
// The main top menu: home, search and the new-letter button. The new-letter button opens the
// menu's pop-up with the letter-type chooser (text, pen, file); a choice sets the kind of the next
// letter and opens the compose page afresh. The chooser is only ever shown in the pop-up.
#include "TopMenuMovieClip.h"

namespace rt {
class MouseEvent;
}
class LinkData;

class MainMenu : public TopMenuMovieClip {
    RT_OBJECT("delmora.menus::MainMenu")
public:
    MainMenu();
    explicit MainMenu(const rt::Symbol* art);

    void selectNewMailType();
    void selectMailType_text();
    void selectMailType_pen();
    void selectMailType_file();
    void openTheNewMailPage();

    rt::Ref<rt::MovieClip> button_new_mail;
    rt::Ref<rt::MovieClip> typeSelectorMC;
    rt::Ref<rt::MovieClip> button_pen;
    rt::Ref<rt::MovieClip> button_text;
    rt::Ref<rt::MovieClip> buton_file;
    rt::Ref<LinkData> link_newMail;
};
