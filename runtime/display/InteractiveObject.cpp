/*
 * Registers the class under its runtime name, with DisplayObject as base.
 */
#include "runtime/display/InteractiveObject.h"

#include "runtime/system/ClassRegistry.h"

namespace rt {

RT_REGISTER_CLASS(InteractiveObject, "rt.display::InteractiveObject", "rt.display::DisplayObject")

}  // namespace rt
