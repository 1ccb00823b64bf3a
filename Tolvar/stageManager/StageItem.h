#pragma once
// One anchored display object: where it stood on the stage and how it was scaled when it was
// registered, and the screen deltas it was last placed for. It tells its manager, by an event of
// its own, when its object leaves the stage.
#include <vector>

#include "Tolvar/stageManager/StageOption.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Point.h"

class StageItem : public rt::EventDispatcher {
    RT_OBJECT("stageManager::StageItem")
public:
    StageItem(rt::DisplayObject* object, const StageOption& options);

    rt::WeakRef<rt::DisplayObject> object;
    StageOption options;
    /// The object's origin in stage coordinates at registration.
    rt::Point absolutePosition;
    double scaleX0 = 1;
    double scaleY0 = 1;
    double lastStageWDelta;
    double lastStageHDelta;

    /// Every object that has an item.
    static std::vector<rt::WeakRef<rt::DisplayObject>> itemsObject;

    /// Moves the object by half of the screen's extra room towards its edges and stretches it;
    /// nothing when the deltas are those of its last placement.
    void resetPose(double deltaWidth, double deltaHeight, double scaleWidth, double scaleHeight);
    /// The object's origin in stage coordinates now.
    rt::Point getAbsolutePose() const;
    /// Sends REMOVED_FROM_STAGE of the item itself.
    void dispatchItForMe(rt::Event& event);

    static bool isNew(const rt::DisplayObject* object);
    /// Forgets the item's object, which may then be registered afresh.
    static void remove(StageItem* item);
};
