#include "runtime/display/LoaderInfo.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Loader.h"

namespace rt {

LoaderInfo::LoaderInfo(Loader* loader) : loader_(loader) {}

Loader* LoaderInfo::loader() const { return loader_.unsafeGet(); }

}  // namespace rt
