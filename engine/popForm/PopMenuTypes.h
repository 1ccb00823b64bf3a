#pragma once
// The kind of a pop-up window: default or caution. The window shows the icon frame of its kind.
// Kinds are told apart by their numbers; every read of DEFAULT or CAUTION makes a new one.
#include <cstdint>

#include "runtime/core/Ref.h"
#include "runtime/core/Object.h"

class PopMenuTypes : public rt::Object {
    RT_OBJECT("popForm::PopMenuTypes")
public:
    explicit PopMenuTypes(uint32_t type) : type(type), frame(type), soundID(type) {}

    uint32_t type;
    uint32_t frame;
    uint32_t soundID;

    static rt::Ref<PopMenuTypes> DEFAULT() { return rt::make<PopMenuTypes>(1); }
    static rt::Ref<PopMenuTypes> CAUTION() { return rt::make<PopMenuTypes>(2); }
};
