/*
 * Shows one dashboard counter taken from a link, and handles the separators through a static
 * reference common to all instances: each new element shows the line of the one made before it and
 * hides its own.
 */
#include "UnreadElement2.h"

#include <algorithm>

#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "contents/LinkData.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/DashboardItemModel.h"

rt::WeakRef<rt::MovieClip> UnreadElement2::lastLine;

UnreadElement2::UnreadElement2(bool flag) : UnreadElement2(rt::Symbol::of<UnreadElement2>(), flag) {}

UnreadElement2::UnreadElement2(const rt::Symbol* art, bool flag) : LinkItem(art, flag, true) {
    stop();
    myLineMC = Obj::get<rt::MovieClip>(QStringLiteral("my_line_mc"), this);
    if (myLineMC) myLineMC->setVisible(false);
    // Of A, B and C made in turn, B shows A's line and C shows B's, so only C's stays hidden. A
    // line already destroyed no longer locks and is passed over.
    if (auto previous = lastLine.lock()) previous->setVisible(true);
    lastLine = myLineMC;
}

void UnreadElement2::setUp(const rt::Ref<LinkData>& link) {
    item = link ? link->dynamicData.ref<DashboardItemModel>() : nullptr;
    if (!item) return;
    // A picture the art does not have shows the last one; 0 the first.
    gotoAndStop(int(std::clamp<unsigned>(item->ImageIndex, 1, unsigned(totalFrames()))));
    // Looked up after the jump, since another frame can hold other children.
    nameMC = Obj::get<TitleText>(QStringLiteral("name_mc"), this);
    totalMC = Obj::get<TitleText>(QStringLiteral("total_mc"), this);
    if (nameMC) nameMC->setText(item->Name);
    if (totalMC) totalMC->setText(UnicodeStatic::arabicNumber(QString::number(item->Value)));
}

RT_REGISTER_CLASS(UnreadElement2, "delmora.pages.mizKaar.UnreadElement2", "Layout.LinkItem")
