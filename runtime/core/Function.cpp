/*
 * Decides when two function values are the same, and raises the error for an argument of the wrong
 * class.
 */
#include "runtime/core/Function.h"

#include "runtime/core/Error.h"

namespace rt {

namespace detail {
void throwArgumentType(const Value& v, const QString& expected) {
    QString got = v.isObject() ? v.object()->className() : v.toString();
    throw TypeError(QStringLiteral("Type Coercion failed: cannot convert %1 to %2.").arg(got, expected), 1034);
}
}  // namespace detail

bool Function::sameAs(const Function& o) const {
    if (this == &o) return true;
    // Only bind() sets an owner, so functions made from plain callables match by object alone.
    if (!owner_ || owner_ != o.owner_ || !methodType_ || !o.methodType_) return false;
    return *methodType_ == *o.methodType_ && method_ == o.method_;
}

}  // namespace rt
