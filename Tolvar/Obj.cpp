/*
 * Searches, changes and describes the display list through static functions, and makes plain
 * copies of data values. The searches are recursive, but each has its own rule for which
 * containers it enters and in what order matches come, so one cannot stand in for another. The
 * lasting state here is a single watcher's table of callbacks by clip: registering fills it, an
 * ADDED event runs the callback down the clip's tree, and leaving the stage clears the entry.
 * Plain copies carry a set of the objects being copied, which ends cycles. The pointer test
 * compares the target's branch with that of each object under the point, at their nearest common
 * ancestor.
 */
#include "Tolvar/Obj.h"

#include <QSet>
#include <algorithm>

#include "runtime/core/Array.h"
#include "runtime/core/FieldTable.h"
#include "runtime/core/Function.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "Tolvar/utils/NullReference.h"

using tolvar::requireObject;

namespace {

// Text fields are not part of the runtime yet; whatever package they end up in, their short
// class name is TextField.
bool isTextField(const rt::DisplayObject* o) { return o && o->shortClassName() == QLatin1String("TextField"); }

// The listeners of onAddSomething, and the table of callbacks by clip.
class AddedWatcher : public rt::Object {
public:
    // The clip is held weakly, so being watched does not keep it alive; entries whose clip has
    // died are dropped at the next registration.
    struct Entry {
        rt::WeakRef<rt::MovieClip> clip;
        Obj::AddedCallback callback;
    };

    static AddedWatcher& instance() {
        static rt::Ref<AddedWatcher> w = rt::make<AddedWatcher>();
        return *w;
    }

    // Dead entries go first, because find compares bare addresses. An entry that already exists
    // only has its callback replaced, which keeps the table at one entry per clip.
    void watch(rt::MovieClip* clip, Obj::AddedCallback callback) {
        prune();
        Entry* e = find(clip);
        if (e) e->callback = std::move(callback);
        else entries_.push_back({rt::WeakRef<rt::MovieClip>(clip), std::move(callback)});
        clip->addEventListener(rt::Event::ADDED, this, &AddedWatcher::someThingAdded);
        clip->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &AddedWatcher::unLoaded);
    }

private:
    Entry* find(const rt::MovieClip* clip) {
        for (Entry& e : entries_)
            if (e.clip.unsafeGet() == clip) return &e;
        return nullptr;
    }
    void prune() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.clip.expired(); }),
                       entries_.end());
    }

    // ADDED bubbles, so currentTarget is the watched clip even when the object added lies deep
    // below it. The callback then runs over the whole tree of the watched clip, not just the new
    // part: a clip holding two empty clips gets three calls per event. Callbacks must therefore
    // tolerate seeing the same clip again.
    void someThingAdded(rt::Event& e) {
        auto* clip = e.currentTargetAs<rt::MovieClip>();
        Entry* entry = clip ? find(clip) : nullptr;
        if (!entry || !entry->callback) return;
        // The callback may register again for this clip; it runs on its own copy.
        Obj::AddedCallback callback = entry->callback;
        thisIsAdded(clip, callback);
    }

    static void thisIsAdded(rt::MovieClip* clip, const Obj::AddedCallback& callback) {
        // The callback may take the clip off its parent; this reference keeps it alive until its
        // children have been walked.
        rt::Ref<rt::MovieClip> keep(clip);
        callback(clip);
        // Children added or removed by the callback are seen: the count is read at every step.
        for (int i = 0; i < clip->numChildren(); ++i)
            if (auto* child = dynamic_cast<rt::MovieClip*>(clip->getChildAt(i))) thisIsAdded(child, callback);
    }

    // Both listeners go along with the entry, so a clip that returns to the stage is watched again
    // only after a new onAddSomething.
    void unLoaded(rt::Event& e) {
        auto* clip = e.currentTargetAs<rt::MovieClip>();
        if (!clip) return;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [clip](const Entry& x) { return x.clip.unsafeGet() == clip; }),
                       entries_.end());
        clip->removeEventListener(rt::Event::ADDED, this, &AddedWatcher::someThingAdded);
        clip->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &AddedWatcher::unLoaded);
    }

    std::vector<Entry> entries_;
};

void collectChildIn(const QString& name, const rt::DisplayObjectContainer* c, std::vector<rt::Ref<rt::MovieClip>>& out) {
    for (int i = 0; i < c->numChildren(); ++i) {
        auto* clip = dynamic_cast<rt::MovieClip*>(c->getChildAt(i));
        if (!clip) continue;
        if (clip->name() == name) out.emplace_back(clip);
        collectChildIn(name, clip, out);
    }
}

// Puts later branches in front. If a container c and its two children A and B all bear the name,
// the result grows from [c] to [A, c] to [B, A, c].
std::vector<rt::Ref<rt::DisplayObjectContainer>> allChildsOf(const QString& name, const rt::DisplayObjectContainer* c) {
    std::vector<rt::Ref<rt::DisplayObjectContainer>> result;
    if (c->name() == name) result.emplace_back(const_cast<rt::DisplayObjectContainer*>(c));
    for (int i = 0; i < c->numChildren(); ++i) {
        auto* child = dynamic_cast<rt::DisplayObjectContainer*>(c->getChildAt(i));
        if (!child) continue;
        // The child's matches go in front of everything found so far.
        std::vector<rt::Ref<rt::DisplayObjectContainer>> found = allChildsOf(name, child);
        found.insert(found.end(), result.begin(), result.end());
        result = std::move(found);
    }
    return result;
}

}  // namespace

// ---- finding ------------------------------------------------------------------------------------

rt::DisplayObject* Obj::get(const QString& name, const rt::DisplayObjectContainer* container) {
    return requireObject(container)->getChildByName(name);
}

rt::DisplayObject* Obj::findFirst(const rt::DisplayObjectContainer* container, bool deep,
                                  const std::function<bool(rt::DisplayObject*)>& matches) {
    requireObject(container);
    for (int i = 0; i < container->numChildren(); ++i) {
        rt::DisplayObject* child = container->getChildAt(i);
        if (matches(child)) return child;
        // A child is entered only after it has failed the test itself, and its branch is finished
        // before the next sibling. If clip A is no match but holds the match M, and its later
        // sibling B matches too, a deep search gives M and a shallow one gives B.
        if (deep)
            if (auto* clip = dynamic_cast<rt::MovieClip*>(child))
                if (rt::DisplayObject* found = findFirst(clip, true, matches)) return found;
    }
    return nullptr;
}

std::vector<rt::DisplayObject*> Obj::findAll(const rt::DisplayObjectContainer* container,
                                             const std::function<bool(rt::DisplayObject*)>& matches) {
    requireObject(container);
    std::vector<rt::DisplayObject*> out;
    // Held in a std::function so that the lambda can call itself. The pointers collected own
    // nothing; findAllClass wraps them in references straight away.
    std::function<void(const rt::DisplayObjectContainer*)> walk = [&](const rt::DisplayObjectContainer* c) {
        for (int i = 0; i < c->numChildren(); ++i) {
            rt::DisplayObject* child = c->getChildAt(i);
            if (matches(child)) out.push_back(child);
            if (auto* sub = dynamic_cast<rt::DisplayObjectContainer*>(child)) walk(sub);
        }
    };
    walk(container);
    return out;
}

std::vector<rt::Ref<rt::MovieClip>> Obj::getChildIn(const QString& name, const rt::DisplayObjectContainer* container) {
    std::vector<rt::Ref<rt::MovieClip>> out;
    collectChildIn(name, requireObject(container), out);
    return out;
}

std::vector<rt::Ref<rt::DisplayObjectContainer>> Obj::getAllChilds(const QString& name,
                                                                 const rt::DisplayObjectContainer* container) {
    if (!container) throw rt::Error(QStringLiteral("whattt???"));
    std::vector<rt::Ref<rt::DisplayObjectContainer>> result = allChildsOf(name, container);
    // Callers may read the first element without checking the size, but must test it for null; a
    // size of 1 does not prove a match.
    if (result.empty()) result.emplace_back(nullptr);
    return result;
}

// ---- changing -----------------------------------------------------------------------------------

void Obj::remove(rt::DisplayObject* object) {
    requireObject(object);
    // The parent may hold the last reference, so the object is kept alive until removeChild has
    // returned.
    rt::Ref<rt::DisplayObject> keep(object);
    if (auto* clip = dynamic_cast<rt::MovieClip*>(object)) {
        // A clip that fails to stop must still be detached, so the exception is logged and goes no
        // further.
        try {
            clip->stopAllMovieClips();
        } catch (const std::exception& e) {
            rt::trace(QStringLiteral("Obj.remove could not stop the clip:"), QString::fromUtf8(e.what()));
        }
    }
    if (rt::DisplayObjectContainer* parent = object->parent()) parent->removeChild(object);
}

// The common part of both setButton overloads. The cast gives null for a null target as well as
// for one that is no dispatcher, and the callers stop there. With mouseChildren off, a click on a
// part of the clip arrives as a click on the clip itself.
rt::EventDispatcher* Obj::buttonTarget(rt::Object* target) {
    auto* d = dynamic_cast<rt::EventDispatcher*>(target);
    if (!d) return nullptr;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(d)) {
        clip->setMouseChildren(false);
        clip->setButtonMode(true);
    }
    return d;
}

void Obj::setButton(rt::Object* target, const rt::Ref<rt::Function>& onTap) {
    auto* d = buttonTarget(target);
    // The target is prepared before onTap is checked, so a clip given a null handler still looks
    // like a button but has nothing bound.
    if (!d || !onTap) return;
    // Removing first leaves one registration when the same handler is bound again; different
    // handlers add up.
    d->removeEventListener(rt::MouseEvent::CLICK, onTap);
    d->addEventListener(rt::MouseEvent::CLICK, onTap);
}

void Obj::onAddSomething(rt::MovieClip* target, AddedCallback callback) {
    AddedWatcher::instance().watch(requireObject(target), std::move(callback));
}

void Obj::moveToFront(rt::DisplayObject* clip) {
    requireObject(clip);
    auto* parent = dynamic_cast<rt::MovieClip*>(clip->parent());
    requireObject(parent);
    // This is a swap, so the topmost child drops to the clip's old place: with children [A, B, C],
    // bringing A forward gives [C, B, A]. moveFront keeps the others in order and gives [B, C, A].
    parent->swapChildrenAt(parent->getChildIndex(clip), parent->numChildren() - 1);
}

void Obj::moveFront(rt::DisplayObject* object) {
    // Adding a child its parent already has moves it to the top of the list.
    if (rt::DisplayObjectContainer* parent = requireObject(object)->parent()) parent->addChild(object);
}

bool Obj::imInStage(const rt::DisplayObject* object) {
    const rt::DisplayObjectContainer* parent = requireObject(object)->parent();
    // An object without a parent answers false, and that includes a stage asked about itself.
    if (!parent) return false;
    if (dynamic_cast<const rt::Stage*>(parent)) return true;
    return imInStage(parent);
}

bool Obj::getImOnStage(const rt::DisplayObject*) { return true; }

// Being on a stage is not required: a detached object whose whole chain is visible answers true.
bool Obj::getVisible(const rt::DisplayObject* object) {
    for (const rt::DisplayObject* o = requireObject(object); o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

double Obj::getScale(const rt::DisplayObject* object) {
    double scale = 1;
    // Only the horizontal scale counts. An object at 0.5 inside a parent at 2 inside a grandparent
    // at 3 gives 3.
    for (const rt::DisplayObject* o = requireObject(object); o; o = o->parent()) scale *= o->scaleX();
    return scale;
}

void Obj::setPosition(rt::DisplayObject* object, const rt::Point& point) {
    requireObject(object)->setX(point.x);
    object->setY(point.y);
}

void Obj::playAll(rt::MovieClip* clip) {
    requireObject(clip)->play();
    // The walk passes through MovieClips alone; a clip held by another kind of container is not
    // reached.
    for (int i = 0; i < clip->numChildren(); ++i)
        if (auto* child = dynamic_cast<rt::MovieClip*>(clip->getChildAt(i))) playAll(child);
}

void Obj::stopAll(rt::MovieClip* clip) { requireObject(clip)->stopAllMovieClips(); }

// ---- classes and copies -------------------------------------------------------------------------

namespace {

// Element classes that plainData keeps as a vector's type. A vector of another class is rebuilt as
// a vector of Object, since its elements turn into plain objects.
bool isPrimitiveClass(const QString& name) {
    static const QStringList primitives = {u"String"_qs, u"int"_qs, u"uint"_qs, u"Number"_qs, u"Boolean"_qs, u"*"_qs};
    return primitives.contains(name);
}

// The data of a value as the serialiser sees it, with every object plain: a typed object gives
// its writable fields and then its dynamic properties, a plain object its properties, an array
// its elements, a typed vector a vector of plain objects (or of its primitive values); dates and
// bytes are copied. Anything else (functions, display objects, pictures) is no data and becomes
// an empty object. A structure that refers back to itself is cut there (null).
rt::Value plainData(const rt::Value& value, QSet<const rt::Object*>& open) {
    rt::Object* object = value.object();
    // Values that hold no object, undefined among them, pass through unchanged.
    if (!object) return value;
    if (auto* date = dynamic_cast<rt::Date*>(object)) return rt::Value(rt::Date::fromTime(date->time()));
    if (auto* bytes = dynamic_cast<rt::ByteArray*>(object)) return rt::Value(rt::ByteArray::fromBytes(bytes->data()));
    // The set holds the objects on the path from the root to here, not all those seen, because
    // each is taken out again once copied. An object reached twice side by side is thus copied
    // twice, while one that contains itself gets null at the inner place.
    if (open.contains(object)) return rt::Value::null();
    open.insert(object);
    rt::Value copy;
    if (auto* array = dynamic_cast<rt::Array*>(object)) {
        rt::Ref<rt::Array> list;
        if (auto* vec = dynamic_cast<rt::Vector*>(array))
            list = rt::make<rt::Vector>(isPrimitiveClass(vec->elementClass()) ? vec->elementClass() : u"Object"_qs);
        else
            list = rt::make<rt::Array>();
        for (const rt::Value& item : array->items()) list->push(plainData(item, open));
        copy = rt::Value(list);
    } else {
        auto plain = rt::Object::create();
        if (const rt::FieldTable* table = object->fieldTable()) {
            // Read-only fields are left out, so the copy holds just what could be set again on an
            // object of that class.
            for (const rt::Field& f : table->fields())
                if (!f.readOnly) plain->set(f.name, plainData(f.get(*object), open));
        }
        // Objects that are neither described by a field table nor plain Object skip this step,
        // which is how functions and the like end up empty. Dynamic properties come after the
        // fields, so on an equal name the dynamic value stays.
        if (object->fieldTable() || object->className() == QLatin1String("Object"))
            for (const QString& key : object->dynamicKeys()) plain->set(key, plainData(object->get(key), open));
        copy = rt::Value(plain);
    }
    open.remove(object);
    return copy;
}

}  // namespace

const rt::ClassInfo* Obj::generateClass(const QString& qualifiedName) {
    if (qualifiedName.isEmpty()) return nullptr;
    return rt::ClassRegistry::find(qualifiedName);
}

const rt::ClassInfo* Obj::getObjectClass(const rt::Value& value) {
    // Goes through the class name, so a value whose class is not in the registry gives null.
    return generateClass(rt::getQualifiedClassName(value));
}

rt::Value Obj::createReadAbleObject(const rt::Value& value) {
    QSet<const rt::Object*> open;
    rt::Value copy = plainData(value, open);
    if (copy.isUndefined()) return rt::Value::null();
    rt::Object* o = copy.object();
    // An array at the top is returned as it is; since a Vector is an Array too, a typed vector
    // passed in directly stays a typed vector.
    if (!o || dynamic_cast<rt::Array*>(o)) return copy;
    // Typed vectors held by the copy's own properties become plain arrays; deeper ones stay.
    for (const QString& key : o->keys()) {
        auto* vec = o->get(key).as<rt::Vector>();
        if (!vec) continue;
        // The elements are already plain copies, so only the list around them is replaced.
        o->set(key, rt::Value(rt::Array::of(vec->items())));
    }
    return copy;
}

// ---- pointer reach ------------------------------------------------------------------------------

bool Obj::isAccesibleByMouse(const rt::DisplayObject* target, bool ignoreStageTextFields,
                             const std::optional<rt::Point>& stagePoint) {
    requireObject(target);
    rt::Stage* stage = target->stage();
    if (!stage) return false;

    // The target's ancestors, nearest first, the stage last.
    std::vector<const rt::DisplayObjectContainer*> ancestors;
    for (const rt::DisplayObjectContainer* p = target->parent(); p; p = p->parent()) ancestors.push_back(p);

    rt::Point point;
    if (stagePoint) {
        point = *stagePoint;
    } else {
        // The bounds are taken in stage coordinates, as the hit test below needs: an x of 100 with
        // a width of 40 gives 120.
        const rt::Rectangle b = target->getBounds(stage);
        point = rt::Point(b.x + b.width * 0.5, b.y + b.height * 0.5);
    }

    const auto* targetContainer = dynamic_cast<const rt::DisplayObjectContainer*>(target);
    // A target that is itself a text field turns the exemption on even when the caller passed
    // false.
    const bool skipStageTextFields = ignoreStageTextFields || isTextField(target);
    for (const rt::Ref<rt::DisplayObject>& under : stage->getObjectsUnderPoint(point)) {
        const rt::DisplayObject* o = under.get();
        // Parts of the target do not block it.
        if (o == target || (targetContainer && targetContainer->contains(o))) continue;

        // Finds the nearest ancestor of the target that also contains o. An ancestor equal to o is
        // passed over because contains counts the object itself, and the search then goes one
        // level up. If o is the stage, nothing is found and it cannot block.
        size_t common = ancestors.size();
        for (size_t i = 0; i < ancestors.size(); ++i)
            if (ancestors[i] != o && ancestors[i]->contains(o)) {
                common = i;
                break;
            }
        if (common == ancestors.size()) continue;
        const rt::DisplayObjectContainer* ancestor = ancestors[common];
        // These are the two children of the common ancestor that lead to the target and to o. For
        // a target in panel P and an o in panel R, both on the stage, the stage is common at index
        // 1, so P and R are compared rather than the objects inside them.
        const rt::DisplayObject* targetSide = common == 0 ? target : ancestors[common - 1];
        const rt::DisplayObject* oSide = o;
        while (oSide->parent() != ancestor) oSide = oSide->parent();

        bool mouseEnabled = true;
        for (const rt::DisplayObjectContainer* c = o->parent(); c; c = c->parent()) {
            if (!c->mouseChildren()) mouseEnabled = false;
            if (c == ancestor) break;
        }
        if (auto* io = dynamic_cast<const rt::InteractiveObject*>(oSide)) mouseEnabled = io->mouseEnabled();

        // Equal sides mean that o is an ancestor of the target, drawn behind its own children.
        if (oSide == targetSide || !mouseEnabled) continue;
        if (skipStageTextFields && isTextField(oSide) && oSide->parent() == stage) continue;
        if (oSide->toString() == QLatin1String("[object StageWebViewImpl]")) continue;
        // A higher child index is drawn in front, and one such object settles the answer.
        if (ancestor->getChildIndex(oSide) > ancestor->getChildIndex(targetSide)) return false;
    }
    return true;
}

QString Obj::displayObjectInfo(const rt::DisplayObject* object) {
    requireObject(object);
    QString info = QStringLiteral("\tName: ") + object->name() + QStringLiteral("\n");
    info += QStringLiteral("\tType: ") + rt::getQualifiedClassName(rt::Value(const_cast<rt::DisplayObject*>(object))) +
            QStringLiteral("\n");
    // Left out for an object that is off the stage, as there is no stage to measure against.
    if (rt::Stage* stage = object->stage())
        info += QStringLiteral("\tArea on : ") + object->getBounds(stage).toString() + QStringLiteral("\n");
    QStringList chain;
    // Prepending puts the outermost ancestor first, and each name brings its own dot, so an object
    // "ok" in "panel" ends the line with "panel.ok.".
    for (const rt::DisplayObject* o = object; o; o = o->parent()) chain.prepend(o->name() + QLatin1Char('.'));
    info += QStringLiteral("\tLocation: ") + chain.join(QString());
    return info;
}
