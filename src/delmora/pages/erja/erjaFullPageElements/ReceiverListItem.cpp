/*
 * Stretches one receiver row to its parent's width, shows the receiver's picture and name, and
 * turns a tap on the delete mark into an AppEventContent. The constructor finds the art and notes
 * the unstretched width, which setUp needs to work out how far things must move. The link handed
 * to setUp is kept in deleteLinkItem and goes out again from deleteRequest.
 */
#include "delmora/pages/erja/erjaFullPageElements/ReceiverListItem.h"

#include "Obj.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/LetterReceiverModel.h"

ReceiverListItem::ReceiverListItem() : ReceiverListItem(rt::Symbol::of<ReceiverListItem>()) {}

ReceiverListItem::ReceiverListItem(const rt::Symbol* art) : LinkItem(art, true, true) {
    deleteMC = Obj::get<rt::MovieClip>(QStringLiteral("delete_mc"), this);
    avatarMC = Obj::get<rt::MovieClip>(QStringLiteral("avatar_mc"), this);
    titleTF = Obj::findThisClass<TitleText>(this, false);
    // avatar_mc may itself be the LightImage; when the cast fails, one is looked for inside it.
    userImage = avatarMC ? rt::Ref<LightImage>(dynamic_cast<LightImage*>(avatarMC.get())) : nullptr;
    if (!userImage && avatarMC) userImage = Obj::findThisClass<LightImage>(avatarMC.get(), true);
    width0 = width();
}

void ReceiverListItem::setUp(const rt::Ref<LinkData>& link) {
    // With myParentWidth 500 and width0 420 the title grows by 80 and the picture and mark move by
    // 80. The gain is added to the current values, so a second setUp on the same item would add it
    // again.
    const double gained = myParentWidth - width0;
    if (titleTF) titleTF->setWidth(titleTF->width() + gained);
    if (avatarMC) avatarMC->setX(avatarMC->x() + gained);
    if (deleteMC) deleteMC->setX(deleteMC->x() + gained);
    // The link stays out of myLinkData: a tap on the row itself must not navigate.
    deleteLinkItem = link;
    myData = link ? link->dynamicData.ref<LetterReceiverModel>() : nullptr;
    // Without a receiver the row is stretched but stays unfilled, and its mark gets no listener.
    if (!myData) return;
    if (userImage && !myData->getImage().isEmpty()) userImage->setUp(myData->getImage());
    if (titleTF) titleTF->setUp(myData->ContactName, true, true);
    if (deleteMC) {
        deleteMC->setButtonMode(true);
        deleteMC->addEventListener(rt::MouseEvent::CLICK, this, &ReceiverListItem::deleteRequest);
    }
}

void ReceiverListItem::deleteRequest(rt::MouseEvent& event) {
    // The tap ends here: the list under the row would read it as a wish to add a receiver.
    event.stopPropagation();
    dispatchEvent(rt::make<AppEventContent>(deleteLinkItem));
}

RT_REGISTER_CLASS(ReceiverListItem, "delmora.pages.erja.erjaFullPageElements.ReceiverListItem", "Layout.LinkItem")
