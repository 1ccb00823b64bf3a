#pragma once
// The opened letter's top menu: home, the letter's further actions, refer, attachments and
// referral history. Its buttons do nothing by themselves: the single-letter page binds them when
// the menu is ready, and shows the further actions through popUp.
#include <functional>

#include "TopMenuMovieClip.h"

class PopMenuContent;
class PopMenuEvent;

class InboxMenu1 : public TopMenuMovieClip {
    RT_OBJECT("delmora.menus::InboxMenu1")
public:
    InboxMenu1();
    explicit InboxMenu1(const rt::Symbol* art);

    /// Shows the content in the menu's pop-up, without a title, until a button is chosen.
    void popUp(const rt::Ref<PopMenuContent>& content, std::function<void(PopMenuEvent&)> onButton);

    rt::Ref<rt::MovieClip> button_moreMC;
    rt::Ref<rt::MovieClip> button_erjaMC;
    rt::Ref<rt::MovieClip> button_attachMC;
    rt::Ref<rt::MovieClip> button_erjaatMC;
};
