#include "DynamicMenuElement.h"

#include "Constants.h"
#include "Tones.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "contents/LinkData.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/FolderCount.h"

DynamicMenuElement::DynamicMenuElement() : DynamicMenuElement(rt::Symbol::of<DynamicMenuElement>()) {}

DynamicMenuElement::DynamicMenuElement(const rt::Symbol* art) : LinkItem(art, false, true) {}

void DynamicMenuElement::setUp(const rt::Ref<LinkData>& link) {
    myTitleStr = link ? link->name : QString();
    shownTitle_ = myTitleStr;
    LinkItem::setUp(link);
}

void DynamicMenuElement::setUp2(const rt::Ref<FolderCount>& count, bool) {
    if (!count) return;
    if (lastCount != -1 && lastCount < int(count->Count)) Tones::inboxChanges();
    lastCount = int(count->Count);
    QString suffix;
    if (count->UnreadCount != 0 || Constants::debug_show_0_on_boxes)
        suffix = QStringLiteral(" (") + UnicodeStatic::arabicNumber(QString::number(count->UnreadCount)) + QLatin1Char(')');
    // Every refresh of the counters comes here: a title that reads the same is not drawn again.
    const QString title = myTitleStr + suffix;
    if (!myTitle || title == shownTitle_) return;
    shownTitle_ = title;
    myTitle->setUp(title, true, false, 0, true);
}

RT_REGISTER_CLASS(DynamicMenuElement, "delmora.menu.sliderMenuContents.DynamicMenuElement", "Layout.LinkItem")
