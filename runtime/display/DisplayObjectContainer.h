#pragma once
// A display object with children. Index 0 is drawn at the bottom. Adding a child that already
// has a parent moves it; adding a present child again moves it to the top. The display events
// come in the original's order:
//   adding:   ADDED on the child (bubbles), then ADDED_TO_STAGE on it and every descendant,
//             parents first, when the container is on the stage;
//   removing: REMOVED on the child (bubbles), then REMOVED_FROM_STAGE on it and every
//             descendant while `stage` is still set, then the child leaves.
// Misuse throws as the original does (ArgumentError 2025 for a removal of a non-child, RangeError
// 2006 for an index out of bounds, ...).
#include <vector>

#include "runtime/display/InteractiveObject.h"

namespace rt {

class DisplayObjectContainer : public InteractiveObject {
    RT_OBJECT("rt.display::DisplayObjectContainer")
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    DisplayObject* addChild(DisplayObject* child);
    DisplayObject* addChildAt(DisplayObject* child, int index);
    DisplayObject* removeChild(DisplayObject* child);
    DisplayObject* removeChildAt(int index);
    /// Removes the children from `beginIndex` to `endIndex`, both included.
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);

    int numChildren() const { return int(children_.size()); }
    DisplayObject* getChildAt(int index) const;
    /// The first direct child of that name, or null.
    DisplayObject* getChildByName(const QString& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int a, int b);
    /// True for the container itself and every descendant.
    bool contains(const DisplayObject* o) const;

    /// False makes the container the target of every hit on its descendants.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool on) { mouseChildren_ = on; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool on) { tabChildren_ = on; }

    /// Every visible descendant whose drawn content lies under the stage point, whatever its
    /// mouseEnabled, bottom first.
    std::vector<Ref<DisplayObject>> getObjectsUnderPoint(const Point& stagePoint) const;

    const std::vector<Ref<DisplayObject>>* childList() const override { return &children_; }

protected:
    /// Called after a child joined this container (before the events are sent).
    virtual void childAdded(DisplayObject* child) {}

private:
    void checkIndex(int index, int size) const;
    void insertChild(const Ref<DisplayObject>& child, int index);

    std::vector<Ref<DisplayObject>> children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

}  // namespace rt
