/*
 * Places a display object for a changed screen size, working from the pose stored at construction,
 * and keeps a shared list of the objects that have an item. The constructor adds to that list
 * without checking it, so isNew has to be asked beforehand. When the object leaves the stage, the
 * item sends the event on as its own; remove undoes both the listing and the listener.
 */
#include "Tolvar/stageManager/StageItem.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObjectContainer.h"

std::vector<rt::WeakRef<rt::DisplayObject>> StageItem::itemsObject;

// NaN equals nothing, so the first resetPose gets past its comparison whatever the deltas are.
StageItem::StageItem(rt::DisplayObject* object, const StageOption& options)
    : object(object), options(options), absolutePosition(object->localToGlobal(rt::Point(0, 0))),
      scaleX0(object->scaleX()), scaleY0(object->scaleY()), lastStageWDelta(NAN), lastStageHDelta(NAN) {
    itemsObject.emplace_back(object);
    object->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &StageItem::dispatchItForMe);
}

void StageItem::resetPose(double deltaWidth, double deltaHeight, double scaleWidth, double scaleHeight) {
    if (deltaWidth == lastStageWDelta && deltaHeight == lastStageHDelta) return;
    rt::Ref<rt::DisplayObject> o = object.lock();
    if (!o) return;
    lastStageWDelta = deltaWidth;
    lastStageHDelta = deltaHeight;
    // Starting from the registered position keeps repeated calls from adding up. With x at 300 and
    // deltaWidth 80, XPose -1 gives 260, 1 gives 340 and other values leave 300.
    rt::Point p = absolutePosition;
    if (options.XPose == -1) p.x -= deltaWidth * 0.5;
    else if (options.XPose == 1) p.x += deltaWidth * 0.5;
    if (options.YPose == -1) p.y -= deltaHeight * 0.5;
    else if (options.YPose == 1) p.y += deltaHeight * 0.5;
    // The sum is in stage coordinates, while x and y are relative to the parent.
    if (rt::DisplayObjectContainer* parent = o->parent()) p = parent->globalToLocal(p);
    o->setX(p.x);
    o->setY(p.y);
    if (options.resizeX) o->setScaleX(scaleX0 * scaleWidth);
    if (options.resizeY) o->setScaleY(scaleY0 * scaleHeight);
}

rt::Point StageItem::getAbsolutePose() const {
    rt::Ref<rt::DisplayObject> o = object.lock();
    return o ? o->localToGlobal(rt::Point(0, 0)) : absolutePosition;
}

void StageItem::dispatchItForMe(rt::Event&) { dispatchEvent(rt::make<rt::Event>(rt::Event::REMOVED_FROM_STAGE)); }

bool StageItem::isNew(const rt::DisplayObject* object) {
    return std::none_of(itemsObject.begin(), itemsObject.end(),
                        [object](const rt::WeakRef<rt::DisplayObject>& w) { return w.unsafeGet() == object; });
}

// Entries whose object is already gone are swept out along the way.
void StageItem::remove(StageItem* item) {
    rt::DisplayObject* o = item->object.unsafeGet();
    itemsObject.erase(std::remove_if(itemsObject.begin(), itemsObject.end(),
                                     [o](const rt::WeakRef<rt::DisplayObject>& w) {
                                         return w.expired() || w.unsafeGet() == o;
                                     }),
                      itemsObject.end());
    // The item is done with its object; a later registration of the object makes a new one.
    if (o) o->removeEventListener(rt::Event::REMOVED_FROM_STAGE, item, &StageItem::dispatchItForMe);
}
