#pragma once
// Parts: dispatchers that an object makes and holds for its own use (its download cache, its
// picture decoder, its native editor). A registration normally holds its owner alive; one whose
// owner owns the dispatcher holds nobody, or the two would keep each other alive for ever. The
// owner of a part, and the owner of that owner, count as owners, as display ancestors do:
//
//   saver_ = rt::makePart<URLSaver>(this);   // held by this object, heard without holding it
//   saver_->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &ImageLoader::shown);
//
// A dispatcher kept for the whole run (held by a static, heard by the screens that come and go)
// holds none of its listeners either, or every screen that ever listened would live as long:
//
//   static auto* announcements = rt::makeLasting<rt::EventDispatcher>().leak();
#include <utility>

#include "runtime/events/EventDispatcher.h"

namespace rt {

/// Declares `part` a part of `owner` (weakly: the part never keeps its owner).
void setPartOf(EventDispatcher& part, Object* owner);

/// Declares `dispatcher` kept for the whole run: the registrations made on it from now on hold
/// their owners weakly, and tests never count it as left alive (rt::LiveObjects::lasting).
void setLasting(EventDispatcher& dispatcher);

/// Makes a dispatcher as a part of `owner`.
template <class T, class... A>
Ref<T> makePart(Object* owner, A&&... args) {
    Ref<T> part = make<T>(std::forward<A>(args)...);
    setPartOf(*part, owner);
    return part;
}

/// Makes a dispatcher kept for the whole run.
template <class T, class... A>
Ref<T> makeLasting(A&&... args) {
    Ref<T> dispatcher = make<T>(std::forward<A>(args)...);
    setLasting(*dispatcher);
    return dispatcher;
}

}  // namespace rt
