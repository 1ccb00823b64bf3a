#pragma once
// Where the photo library's picker appears: `origin` is the rectangle it points at (a button);
// width and height the size asked for, 0 for the picker's own.
#include "runtime/core/Object.h"
#include "runtime/display/Rectangle.h"

namespace rt {

class CameraRollBrowseOptions : public Object {
    RT_OBJECT("rt.media::CameraRollBrowseOptions")
public:
    Rectangle origin;
    double width = 0;
    double height = 0;
};

}  // namespace rt
