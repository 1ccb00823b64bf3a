#pragma once
// Parts: dispatchers that an object makes and holds for its own use (its download cache, its
// picture decoder, its native editor). A registration normally holds its owner alive; one whose
// owner owns the dispatcher holds nobody, or the two would keep each other alive for ever. The
// owner of a part, and the owner of that owner, count as owners, as display ancestors do:
//
//   saver_ = rt::makePart<URLSaver>(this);   // held by this object, heard without holding it
//   saver_->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &ImageLoader::shown);
#include <utility>

#include "runtime/events/EventDispatcher.h"

namespace rt {

/// Declares `part` a part of `owner` (weakly: the part never keeps its owner).
void setPartOf(EventDispatcher& part, Object* owner);

/// Makes a dispatcher as a part of `owner`.
template <class T, class... A>
Ref<T> makePart(Object* owner, A&&... args) {
    Ref<T> part = make<T>(std::forward<A>(args)...);
    setPartOf(*part, owner);
    return part;
}

}  // namespace rt
