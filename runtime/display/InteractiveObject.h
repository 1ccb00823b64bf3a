#pragma once
// A display object that can be the target of pointer and key events.
#include "runtime/display/DisplayObject.h"

namespace rt {

class InteractiveObject : public DisplayObject {
    RT_OBJECT("rt.display::InteractiveObject")
public:
    /// False lets the pointer through to what lies below (children may still take it).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool on) { mouseEnabled_ = on; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool on) { doubleClickEnabled_ = on; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool on) { tabEnabled_ = on; }

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
};

}  // namespace rt
