#pragma once
// A named frame of a timeline.
#include <QString>

namespace rt {

struct FrameLabel {
    QString name;
    int frame = 1;
};

}  // namespace rt
