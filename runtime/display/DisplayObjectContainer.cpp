/*
 * Keeps an ordered list of children and the parent pointer of each in step, and sends the events
 * that tell listeners about it. Additions pass through addChildAt into insertChild, and removals
 * end in removeChildAt. Listeners run in the middle of these calls and may change the same tree,
 * so the code holds references across each dispatch and looks at parent and list again afterwards.
 * Reordering changes only the list and sends no events of its own.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <QTransform>
#include <algorithm>

#include "runtime/core/Error.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

namespace {

// The message is traced before the throw, so it shows even if a caller swallows the error. Being
// noreturn, it can end a function that otherwise has to return a value, as in getChildIndex.
[[noreturn]] void fail(const Error& e) {
    trace(e.toString());
    throw e;
}

Error notAChild() {
    return ArgumentError(QStringLiteral("Error #2025: The supplied DisplayObject must be a child of the caller."), 2025);
}

Error outOfBounds() { return RangeError(QStringLiteral("Error #2006: The supplied index is out of bounds."), 2006); }

// Sends a stage event to an object and then to each of its descendants, parents first. Children
// that leave the object while the events run are not visited.
void dispatchToSubtree(DisplayObject* o, const QString& type) {
    // A listener may drop the last other reference to the object while its events are still being
    // sent.
    Ref<DisplayObject> keep(o);
    o->dispatchEvent(make<Event>(type));
    if (const auto* kids = o->childList()) {
        // Listeners may add or remove children, which would invalidate iterators into the live
        // list.
        const std::vector<Ref<DisplayObject>> snapshot = *kids;
        for (const auto& c : snapshot)
            if (c->parent() == o) dispatchToSubtree(c.get(), type);
    }
}

QTransform localTransform(const DisplayObject& o) { return o.localMatrix().toQTransform(); }

// `local` is the point in the space of `o` and is mapped again at each level, while `global` stays
// the stage point for the mask test. A child moved by (10, 20) sees local (15, 25) as (5, 5). A
// child that is hidden, a mask or masked out at the point is skipped with its whole subtree.
void collectUnder(const DisplayObject& o, const QPointF& local, const QPointF& global,
                  std::vector<Ref<DisplayObject>>& out) {
    if (const auto* kids = o.childList()) {
        for (const auto& c : *kids) {
            if (!c->visible() || c->isMask() || !c->passesMask(global.x(), global.y())) continue;
            bool ok = false;
            QTransform inv = localTransform(*c).inverted(&ok);
            // A matrix without an inverse, such as one with a scale of 0, flattens the child, so
            // no point can be mapped into it.
            if (!ok) continue;
            QPointF p = inv.map(local);
            if (c->contentHitTest(p.x(), p.y(), true)) out.emplace_back(c);
            collectUnder(*c, p, global, out);
        }
    }
}

}  // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child that is referenced elsewhere outlives the container and must not keep a pointer to
    // it.
    for (auto& c : children_) c->setParent(nullptr);
}

// Accepts 0 to size - 1, so with no children every index fails. Insertion also allows the index
// just past the end and is checked in addChildAt.
void DisplayObjectContainer::checkIndex(int index, int size) const {
    if (index < 0 || index >= size) fail(outOfBounds());
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) {
    int top = numChildren();
    // A present child is already counted. With three children, it moves to index 2, while a new
    // child goes to index 3.
    if (child && child->parent() == this) --top;
    return addChildAt(child, top);
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int index) {
    if (!child) fail(TypeError(QStringLiteral("Error #2007: Parameter child must be non-null."), 2007));
    if (child == this) fail(ArgumentError(QStringLiteral("Error #2024: An object cannot be added as a child of itself."), 2024));
    if (dynamic_cast<Stage*>(child))
        fail(ArgumentError(QStringLiteral("Error #2069: The Stage cannot be added as a child."), 2069));
    // Adding an ancestor would close a loop in the parent chain, and walks such as contains would
    // never end.
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(child); c && c->contains(this))
        fail(ArgumentError(QStringLiteral("Error #2150: An object cannot be added as a child to one of it's children "
                                          "(or children's children, etc.)."),
                           2150));
    // Leaving the old parent may release the last reference to the child.
    Ref<DisplayObject> keep(child);
    if (child->parent() == this) {
        // A present child only moves; it is announced again as added.
        checkIndex(index, numChildren());
        setChildIndex(child, index);
        child->dispatchEvent(make<Event>(Event::ADDED, true));
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index leaves the tree as it was.
    if (index < 0 || index > numChildren()) fail(outOfBounds());
    if (DisplayObjectContainer* old = child->parent()) old->removeChild(child);
    // Listeners of the removal may have changed this container, or adopted the child.
    if (child->parent()) return child;
    // Removal listeners may have shortened the list: if index 4 was asked for and two children
    // remain, the child goes to index 2.
    insertChild(keep, std::min(index, numChildren()));
    child->dispatchEvent(make<Event>(Event::ADDED, true));
    // An ADDED listener may already have taken the child away again.
    if (child->parent() == this && stage()) dispatchToSubtree(child, Event::ADDED_TO_STAGE);
    return child;
}

// Expects a child without a parent and an index from 0 to numChildren().
void DisplayObjectContainer::insertChild(const Ref<DisplayObject>& child, int index) {
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    invalidateBounds();
    child->noteDamage(false);
    childAdded(child.get());
}

DisplayObject* DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parent() != this) fail(notAChild());
    return removeChildAt(getChildIndex(child));
}

// The events go out while the child is still in the list, and only then is it taken out. The index
// is not used after the dispatch, because listeners may have shifted the list.
DisplayObject* DisplayObjectContainer::removeChildAt(int index) {
    checkIndex(index, numChildren());
    Ref<DisplayObject> child = children_[size_t(index)];
    Ref<DisplayObjectContainer> self(this);
    child->dispatchEvent(make<Event>(Event::REMOVED, true));
    if (child->parent() == this) {
        if (Stage* s = stage()) {
            dispatchToSubtree(child.get(), Event::REMOVED_FROM_STAGE);
            s->forgetFocusIn(child.get());
        }
    }
    // Listeners may have moved the child meanwhile; remove it from wherever it now is here.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a listener already removed the child, its parent pointer belongs to whoever holds it now
    // and is left alone.
    if (it != children_.end()) {
        child->noteDamage();
        children_.erase(it);
        child->setParent(nullptr);
        invalidateBounds();
    }
    return child.get();
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    // Without this, the default call on an empty container would compute an end of -1 and throw.
    if (children_.empty() && beginIndex == 0) return;
    if (endIndex == 0x7fffffff) endIndex = numChildren() - 1;
    if (beginIndex < 0 || endIndex < beginIndex || endIndex >= numChildren()) fail(outOfBounds());
    // The later children slide down, so the same index is removed each time: 1 to 3 means three
    // removals at index 1. The second condition stops the loop when listeners have removed
    // children too.
    for (int n = endIndex - beginIndex + 1; n > 0 && beginIndex < numChildren(); --n) removeChildAt(beginIndex);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, numChildren());
    return children_[size_t(index)].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const QString& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    fail(notAChild());
}

// `index` is the position after the move. Moving A to 2 in A, B, C first leaves B, C and then
// gives B, C, A.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int from = getChildIndex(child);
    checkIndex(index, numChildren());
    if (from == index) return;
    // Erasing drops the list's own reference before the child is inserted again.
    Ref<DisplayObject> keep = children_[size_t(from)];
    keep->noteDamage();
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    // Both lookups throw for an object that is not a child, before anything has been swapped.
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    checkIndex(a, numChildren());
    checkIndex(b, numChildren());
    children_[size_t(a)]->noteDamage();
    children_[size_t(b)]->noteDamage();
    std::swap(children_[size_t(a)], children_[size_t(b)]);
}

// Walks up from `o`, so the cost is the depth of the tree and not its size; null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

// Only descendants are tested, not the container's own content. A local point that is not a number
// gives an empty result.
std::vector<Ref<DisplayObject>> DisplayObjectContainer::getObjectsUnderPoint(const Point& stagePoint) const {
    std::vector<Ref<DisplayObject>> out;
    Point local = globalToLocal(stagePoint);
    if (std::isnan(local.x)) return out;
    collectUnder(*this, QPointF(local.x, local.y), QPointF(stagePoint.x, stagePoint.y), out);
    return out;
}

RT_REGISTER_CLASS(DisplayObjectContainer, "rt.display::DisplayObjectContainer", "rt.display::InteractiveObject")

}  // namespace rt
