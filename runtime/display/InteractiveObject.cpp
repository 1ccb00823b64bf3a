#include "runtime/display/InteractiveObject.h"

#include "runtime/system/ClassRegistry.h"

namespace rt {

RT_REGISTER_CLASS(InteractiveObject, "flash.display::InteractiveObject", "flash.display::DisplayObject")

}  // namespace rt
