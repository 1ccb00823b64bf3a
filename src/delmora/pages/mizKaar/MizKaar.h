#pragma once
// The older workbench page: the user's name, an unread badge and a sideways strip of the
// dashboard's counters. Loads the same dashboard as the newer page and draws it once; a failed
// request is asked again 20 seconds later.
//
// Art: "container_mc" holding a text field "name_txt" alone in a clip of that name and a
// PopNumber "num1_mc"; an UnreadList anywhere below the page.
#include "contents/interFace/DisplayPageInterface.h"
#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
}
class PopNumber;
class UnreadList;

class MizKaar : public rt::MovieClip, public DisplayPageInterface {
    RT_OBJECT("delmora.pages.mizKaar::MizKaar")
public:
    MizKaar();
    explicit MizKaar(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
    void showUnreadCounts();
    void reloadDashboard();
    void unLoad();

    rt::Ref<UnreadList> unReadList;
    rt::Ref<rt::MovieClip> containerMC;
    rt::Ref<rt::TextField> nameTF;
    rt::Ref<PopNumber> unReadNum;
};
