/*
 * Lays the counters out in a row in an inner container and scrolls that container within the box
 * measured from the art.
 */
#include "UnreadList.h"

#include "UnreadElement.h"
#include "Tolvar/AnimData.h"
#include "Tolvar/ScrollQV.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/DashboardItemModel.h"

UnreadList::UnreadList() : UnreadList(rt::Symbol::of<UnreadList>()) {}

UnreadList::UnreadList(const rt::Symbol* art) : rt::MovieClip(art) {
    // The art's size becomes the scroll box, so it is read before the children that give it are
    // removed.
    W = width();
    H = height();
    removeChildren();
    itemsContainer = rt::make<rt::MovieClip>();
    addChild(itemsContainer.get());
    setAlpha(0);
}

void UnreadList::setUp(const rt::Ref<rt::Vector>& items) {
    if (!items || items->length() == 0) return;
    AnimData::fadeIn(this);
    double x = 0;
    for (int i = 0; i < items->length(); ++i) {
        const auto item = items->at(i).ref<DashboardItemModel>();
        if (!item) continue;
        auto element = rt::make<UnreadElement>(item->Name, item->Value, item->ImageIndex);
        element->setX(x);
        itemsContainer->addChild(element.get());
        // Elements 100 wide stand at 0, 102 and 204, a gap of 2 between them. An entry that is not
        // a counter is skipped above and leaves no hole.
        x += element->width() + 2;
    }
    myScroller = rt::make<ScrollQV>(itemsContainer.get(), rt::Rectangle(0, 0, W, H), rt::Rectangle(0, 0, W, H), false, true, true);
}

RT_REGISTER_CLASS(UnreadList, "delmora.pages.mizKaar.UnreadList", "rt.display.MovieClip")
