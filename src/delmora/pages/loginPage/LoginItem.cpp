/*
 * Draws one position as a row and turns a tap on it into a selection followed by a page change.
 * setUp unpacks the position from the list's link and passes it to setUp2, which can also be
 * called directly; the position is kept in mydata, where imSelected finds it.
 */
#include "LoginItem.h"

#include "Constants.h"
#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "delmora/displayElements/UserImage.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/EmployeePositionModel.h"
#include "webServiceManager/WebManager.h"

LoginItem::LoginItem() : LoginItem(rt::Symbol::of<LoginItem>()) {}

LoginItem::LoginItem(const rt::Symbol* art) : LinkItem(art, false, true) {
    setButtonMode(true);
    setMouseChildren(false);  // the whole row takes the tap
    typeTF = Obj::get<TitleText>(QStringLiteral("types1_txt"), this);
    sematTF = Obj::get<TitleText>(QStringLiteral("semat1_txt"), this);
    userImage = Obj::findThisClass<UserImage>(this, true);
}

void LoginItem::setUp(const rt::Ref<LinkData>& link) {
    myLinkData = link;
    setUp2(link ? link->dynamicData.ref<EmployeePositionModel>() : nullptr, true);
}

void LoginItem::setUp2(const rt::Ref<EmployeePositionModel>& position, bool selectable) {
    // Both fields are set before the null check, so a row given null forgets its old position and
    // ignores taps, although its texts and picture stay as they were.
    myMouseEnabled = selectable;
    mydata = position;
    if (!position) return;
    const QStringList parts = position->FullName.split(QLatin1Char('-'));
    if (typeTF) typeTF->setText(parts.value(0).trimmed());
    if (sematTF) sematTF->setText(parts.value(1).trimmed());
    if (userImage) userImage->load(position->imageURL());
}

void LoginItem::imSelected() {
    if (!myMouseEnabled || !mydata) return;
    // Selects before dispatching, so whoever handles the event already finds the new position in
    // force.
    WebManager::selectPositionByEmployeePositionId(mydata->EmployeePositionId);
    auto link = rt::make<LinkData>();
    link->id = Constants::link_mizKar;
    dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

RT_REGISTER_CLASS(LoginItem, "delmora.pages.loginPage.LoginItem", "Layout.LinkItem")
