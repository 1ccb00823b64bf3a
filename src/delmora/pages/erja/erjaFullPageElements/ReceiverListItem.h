#pragma once
// One receiver row in a group of the full-screen referral page: the round picture, the name and a
// delete mark. The mark sends the row's navigation event, which the group item catches and turns
// into the receiver's removal.
//
// Art: "avatar_mc" (a LightImage), a TitleText and "delete_mc".
#include "Layout/LinkItem.h"

namespace rt {
class MouseEvent;
}
class LetterReceiverModel;
class LightImage;

class ReceiverListItem : public LinkItem {
    RT_OBJECT("delmora.pages.erja.erjaFullPageElements::ReceiverListItem")
public:
    ReceiverListItem();
    explicit ReceiverListItem(const rt::Symbol* art);

    void setUp(const rt::Ref<LinkData>& link) override;
    void deleteRequest(rt::MouseEvent& event);

    rt::Ref<rt::MovieClip> deleteMC;
    rt::Ref<rt::MovieClip> avatarMC;
    rt::Ref<TitleText> titleTF;
    rt::Ref<LightImage> userImage;
    rt::Ref<LinkData> deleteLinkItem;
    rt::Ref<LetterReceiverModel> myData;
    double width0 = 0;
};
