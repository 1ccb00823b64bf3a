#pragma once
// The one failure the utility classes raise for a missing object that their caller had to give:
// the runtime's null-reference error, which the caller can catch like any other runtime error.
#include "runtime/core/Error.h"

namespace tolvar {

[[noreturn]] inline void throwNullReference() {
    throw rt::TypeError(QStringLiteral("Error #1009: Cannot access a property or method of a null object reference."),
                        1009);
}

template <class T>
inline T* requireObject(T* p) {
    if (!p) throwNullReference();
    return p;
}

}  // namespace tolvar
