#pragma once
// What every field widget of a pop-up form offers the content layout: its title (the key of its
// value in the result), its current value, and a way to show a new value.
#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"

class PopFieldInterface : public rt::MovieClip {
    RT_OBJECT("popForm::PopFieldInterface")
public:
    PopFieldInterface() = default;
    explicit PopFieldInterface(const rt::Symbol* art) : rt::MovieClip(art) {}

    virtual void update(const rt::Value& value) {}
    virtual QString title() const { return QStringLiteral(""); }
    virtual rt::Value data() const { return rt::Value::null(); }
};
