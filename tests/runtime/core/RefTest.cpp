// Weak references and the end of an object's life: what an object's destructors reach (its
// members, its children) must find the object gone through a weak reference, never a half-
// destroyed one, and must not be able to take hold of it again.
#include <gtest/gtest.h>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace {

struct Owner;

// A member that, as it goes with its owner, looks at the owner through a weak reference.
struct Watcher {
    rt::WeakRef<Owner> owner;
    bool* sawOwner = nullptr;
    bool* tookHold = nullptr;
    ~Watcher();
};

struct Owner : rt::Object {
    Watcher watcher;
};

Watcher::~Watcher() {
    if (sawOwner) *sawOwner = owner.unsafeGet() != nullptr;
    if (tookHold) *tookHold = bool(owner.lock());  // a hold taken here would delete the owner twice
}

TEST(WeakReferences, ExpireAsTheObjectsDestructionBegins) {
    bool sawOwner = true, tookHold = true;
    {
        auto owner = rt::make<Owner>();
        owner->watcher.owner = owner;
        owner->watcher.sawOwner = &sawOwner;
        owner->watcher.tookHold = &tookHold;
        rt::WeakRef<Owner> outside(owner);
        EXPECT_FALSE(outside.expired());
    }
    EXPECT_FALSE(sawOwner);
    EXPECT_FALSE(tookHold);
}

}  // namespace
