/*
 * Refers to its Loader weakly, since the Loader holds this object by Ref and the two would
 * otherwise form a cycle.
 */
#include "runtime/display/LoaderInfo.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Loader.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

LoaderInfo::LoaderInfo(Loader* loader) : loader_(loader) {}

Loader* LoaderInfo::loader() const { return loader_.unsafeGet(); }

RT_REGISTER_CLASS(LoaderInfo, "rt.display::LoaderInfo", "rt.events::EventDispatcher")

}  // namespace rt
