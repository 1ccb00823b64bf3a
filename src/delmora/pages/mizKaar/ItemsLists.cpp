/*
 * Makes a list as tall as its content by setting it up twice with the same page: the first pass
 * creates the rows to be measured, the second lays them out at that height.
 */
#include "ItemsLists.h"

#include "Tolvar/ScrollQV.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"

ItemsLists::ItemsLists() : ItemsLists(rt::Symbol::of<ItemsLists>()) {}

ItemsLists::ItemsLists(const rt::Symbol* art) : DynamicLinks(closeRows(art)) {}

void ItemsLists::setUp(const rt::Ref<PageData>& pageData) {
    // Needed before the first pass, since rows not yet made would be missing from the measured
    // height.
    loadAllLinksInstantly = true;
    DynamicLinks::setUp(pageData);
    // Measured without the sensor, which reaches beyond the last row.
    const rt::Ref<rt::Sprite> sensor = linksSensor;
    const bool sensorIn = sensor && sensor->parent() == linksContainer.get();
    if (sensorIn) linksContainer->removeChild(sensor.get());
    setHeight(linksContainer->height());
    if (sensorIn) linksContainer->addChild(sensor.get());
    DynamicLinks::setUp(pageData);
    if (linkScroller) linkScroller->lock(false);
}

RT_REGISTER_CLASS(ItemsLists, "delmora.pages.mizKaar.ItemsLists", "Layout.DynamicLinks")
