#pragma once
// Display-list helpers every screen uses: finding parts of timeline art by instance name or
// class, removing objects safely, turning clips into buttons, playing or stopping nested clips,
// calling back whenever something is added under a clip, asking whether the pointer can really
// reach an object, describing an object for the log, classes by name and plain deep copies.
//
// A class argument is a template parameter here: `Obj::findThisClass<LinkItem>(this, true)`.
// A null container, target or clip where one is required throws the runtime's null-reference
// error (rt::TypeError 1009), except where a member says otherwise.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Point.h"

namespace rt {
class ClassInfo;
class Function;
}  // namespace rt

class Obj {
public:
    using AddedCallback = std::function<void(rt::MovieClip*)>;

    /// The container's first direct child of that instance name, or null.
    static rt::DisplayObject* get(const QString& name, const rt::DisplayObjectContainer* container);
    /// The same child only when it is a T; null otherwise, even when a child of that name exists.
    template <class T>
    static T* get(const QString& name, const rt::DisplayObjectContainer* container) {
        return dynamic_cast<T*>(get(name, container));
    }

    /// The first child that is a T, depth first in child order; with `deep`, a child that is no T
    /// but a MovieClip is searched before its next sibling. Other containers are never entered,
    /// and the container itself is not tested.
    template <class T>
    static T* findThisClass(const rt::DisplayObjectContainer* container, bool deep = false) {
        return dynamic_cast<T*>(findFirst(container, deep, [](rt::DisplayObject* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }
    /// Every descendant that is a T, an object before its own descendants; every container is
    /// entered, matched or not. The container itself is not tested.
    template <class T>
    static std::vector<rt::Ref<T>> findAllClass(const rt::DisplayObjectContainer* container) {
        std::vector<rt::Ref<T>> out;
        for (rt::DisplayObject* o : findAll(container, [](rt::DisplayObject* d) { return dynamic_cast<T*>(d) != nullptr; }))
            out.emplace_back(static_cast<T*>(o));
        return out;
    }
    /// Every descendant MovieClip of that name, pre-order; only MovieClips are entered.
    static std::vector<rt::Ref<rt::MovieClip>> getChildIn(const QString& name, const rt::DisplayObjectContainer* container);
    /// The container itself and every descendant container of that name, in the reverse of a
    /// pre-order walk (the last child's matches first, the container last). Never empty: no
    /// match gives one null entry. A null container throws rt::Error "whattt???".
    static std::vector<rt::Ref<rt::DisplayObjectContainer>> getAllChilds(const QString& name,
                                                                      const rt::DisplayObjectContainer* container);

    /// Stops every clip inside a MovieClip (errors ignored), then takes the object off its
    /// parent, if it has one.
    static void remove(rt::DisplayObject* object);
    /// Binds `onTap` to CLICK once, however often it is called; a MovieClip also gets the hand
    /// cursor and stops handing the pointer to its parts. A null target, or one that cannot
    /// dispatch events, is ignored.
    static void setButton(rt::Object* target, const rt::Ref<rt::Function>& onTap);
    template <class T>
    static void setButton(rt::Object* target, T* owner, void (T::*onTap)(rt::MouseEvent&)) {
        auto* d = buttonTarget(target);
        if (!d) return;
        d->removeEventListener(rt::MouseEvent::CLICK, owner, onTap);
        d->addEventListener(rt::MouseEvent::CLICK, owner, onTap);
    }

    /// Calls `callback` with the clip and every clip inside it (parents first) each time the clip
    /// or anything below it is added somewhere; forgets it when the clip leaves the stage. A new
    /// registration for the same clip replaces the old one.
    static void onAddSomething(rt::MovieClip* target, AddedCallback callback);

    /// Exchanges the clip with its parent's topmost child; the parent must be a MovieClip.
    static void moveToFront(rt::DisplayObject* clip);
    /// Puts the object on top of its siblings (nothing without a parent).
    static void moveFront(rt::DisplayObject* object);
    /// Whether the object's chain of parents ends at a stage.
    static bool imInStage(const rt::DisplayObject* object);
    static bool getImOnStage(const rt::DisplayObject* object);
    /// Whether the object and every ancestor are visible.
    static bool getVisible(const rt::DisplayObject* object);
    /// The product of scaleX of the object and every ancestor.
    static double getScale(const rt::DisplayObject* object);
    static void setPosition(rt::DisplayObject* object, const rt::Point& point);
    /// Plays the clip and every clip nested in it.
    static void playAll(rt::MovieClip* clip);
    static void stopAll(rt::MovieClip* clip);

    /// The class registered under a fully qualified name, or null.
    static const rt::ClassInfo* generateClass(const QString& qualifiedName);
    static const rt::ClassInfo* getObjectClass(const rt::Value& value);
    /// A deep copy in plain data: typed objects become plain property sets, and typed vectors held
    /// directly by the copy's properties become plain arrays.
    static rt::Value createReadAbleObject(const rt::Value& value);

    /// Whether the pointer at `stagePoint` (the centre of the target's stage bounds when none is
    /// given) would reach the target: nothing mouse-enabled lies in front of it there. Text fields
    /// on the stage itself (the native input's stand-ins) are ignored when asked, and so is the
    /// display-list stand-in of a native web view.
    static bool isAccesibleByMouse(const rt::DisplayObject* target, bool ignoreStageTextFields = true,
                                   const std::optional<rt::Point>& stagePoint = std::nullopt);
    /// Name, class, stage area and the chain of names, for the log.
    static QString displayObjectInfo(const rt::DisplayObject* object);

private:
    static rt::DisplayObject* findFirst(const rt::DisplayObjectContainer* container, bool deep,
                                        const std::function<bool(rt::DisplayObject*)>& matches);
    static std::vector<rt::DisplayObject*> findAll(const rt::DisplayObjectContainer* container,
                                                   const std::function<bool(rt::DisplayObject*)>& matches);
    static rt::EventDispatcher* buttonTarget(rt::Object* target);
};
