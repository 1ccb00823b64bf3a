/*
 * Fills the header's two labels from WebManager's full name of the selected position, once on
 * construction if there is one and again on each POSITION_CHANGED.
 */
#include "AvatarAndNamePage.h"

#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/EmployeePositionModel.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

AvatarAndNamePage::AvatarAndNamePage() : AvatarAndNamePage(rt::Symbol::of<AvatarAndNamePage>()) {}

AvatarAndNamePage::AvatarAndNamePage(const rt::Symbol* art) : rt::MovieClip(art) {
    name2TF = rt::Symbol::part<TitleText>(this, QStringLiteral("name2_txt"));
    sematTF = rt::Symbol::part<TitleText>(this, QStringLiteral("semat_txt"));
    WebManager::webDispatcher().addEventListener(WebManagerEvent::POSITION_CHANGED, this,
                                                 &AvatarAndNamePage::updateUserName, false, 0, true);
    // The event reports only later changes, so a position selected earlier has to be read here.
    if (WebManager::getSelectedPosition2()) updateUserName();
}

void AvatarAndNamePage::updateUserName() {
    // value() gives an empty string past the end, so a name without a dash clears the second
    // label.
    const QStringList parts = WebManager::user_full_name.split(QLatin1Char('-'));
    if (name2TF) name2TF->setText(parts.value(0));
    if (sematTF) sematTF->setText(parts.value(1));
}

RT_REGISTER_CLASS(AvatarAndNamePage, "delmora.pages.profileInfo.AvatarAndNamePage", "rt.display.MovieClip")
