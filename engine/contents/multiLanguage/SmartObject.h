#pragma once
// The text table of the multi-language module: one property per text key.
#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

class SmartObject : public rt::Object {
    RT_OBJECT("contents.multiLanguage::SmartObject")
public:
    void saveValue(const QString& key, const QString& value) { set(key, rt::Value(value)); }
    bool isDynamic() const override { return true; }
};
