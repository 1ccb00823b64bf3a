#pragma once
// What a native editor is made with and cannot change later: whether it takes several lines.
#include "runtime/core/Object.h"

namespace rt {

class StageTextInitOptions : public Object {
    RT_OBJECT("rt.text::StageTextInitOptions")
public:
    explicit StageTextInitOptions(bool multiline = false) : multiline(multiline) {}
    bool multiline;
};

}  // namespace rt
