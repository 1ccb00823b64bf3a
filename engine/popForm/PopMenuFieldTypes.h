#pragma once
// The kinds of field a pop-up form can hold. Field definitions store the plain number.
#include <cstdint>

#include "runtime/core/Ref.h"
#include "runtime/core/Object.h"

class PopMenuFieldTypes : public rt::Object {
    RT_OBJECT("popForm::PopMenuFieldTypes")
public:
    static constexpr uint32_t STRING = 0;       // a text, typed or only shown
    static constexpr uint32_t DATE = 1;         // a date typed into three boxes
    static constexpr uint32_t TIME = 2;         // a time of day typed into two boxes
    static constexpr uint32_t CLICK = 3;        // a field that reports itself when tapped
    static constexpr uint32_t PHONE = 4;        // a phone number, cleaned when read
    static constexpr uint32_t RadioButton = 5;  // steps through fixed values on each tap

    explicit PopMenuFieldTypes(uint32_t type = 0) : type(type) {}
    uint32_t type;

    static rt::Ref<PopMenuFieldTypes> stringType() { return rt::make<PopMenuFieldTypes>(STRING); }
    static rt::Ref<PopMenuFieldTypes> dateType() { return rt::make<PopMenuFieldTypes>(DATE); }
    static rt::Ref<PopMenuFieldTypes> timeType() { return rt::make<PopMenuFieldTypes>(TIME); }
};
