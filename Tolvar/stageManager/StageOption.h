#pragma once
// One anchoring rule: which objects (by instance name) it applies to, which screen edge they keep
// their distance to on each axis, and whether they stretch with the screen.
#include <QString>

class StageOption {
public:
    explicit StageOption(QString name = {}, int XPose = 0, int YPose = 0, bool resizeX = false, bool resizeY = false)
        : name(std::move(name)), XPose(XPose), YPose(YPose), resizeX(resizeX), resizeY(resizeY) {}

    QString name;
    /// −1 keeps the distance to the screen's left edge, 1 to its right edge, 0 stays centred.
    int XPose;
    /// −1 top, 1 bottom, 0 centred.
    int YPose;
    /// Stretches horizontally with the screen.
    bool resizeX;
    /// Stretches vertically with the screen.
    bool resizeY;
};
