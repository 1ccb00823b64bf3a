#include "runtime/core/Function.h"

namespace rt {

bool Function::sameAs(const Function& o) const {
    if (this == &o) return true;
    if (!owner_ || owner_ != o.owner_ || !methodType_ || !o.methodType_) return false;
    return *methodType_ == *o.methodType_ && method_ == o.method_;
}

}  // namespace rt
