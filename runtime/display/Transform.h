#pragma once
// The transform of one display object, read and written as a whole: its matrix, its colour
// transform (whose alpha multiplier is the object's alpha), and what its ancestors add to them.
//
//   clip->transform().setColorTransform(tint);
#include "runtime/core/Ref.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Rectangle.h"

namespace rt {

class DisplayObject;

class Transform {
public:
    explicit Transform(DisplayObject* owner);

    /// x, y, scale and rotation as one matrix.
    Matrix matrix() const;
    /// Takes the position, scale and rotation out of the matrix (a skew does not survive).
    void setMatrix(const Matrix& m);
    ColorTransform colorTransform() const;
    void setColorTransform(const ColorTransform& ct);
    /// From the object's space to the space of the top of its tree (the stage's when on it).
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;
    /// The object's bounds on the stage, in whole pixels.
    Rectangle pixelBounds() const;

private:
    Ref<DisplayObject> owner_;
};

}  // namespace rt
