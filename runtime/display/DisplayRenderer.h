#pragma once
// Draws display objects with a painter: the walk over the tree, masks as clip paths, and the
// off-screen layers that blend modes and filters need. The stage draws its children with it and
// BitmapData::draw draws its source with it.
#include <QString>

namespace rt {

class DisplayObject;
class RenderContext;

class DisplayRenderer {
public:
    /// Draws a child of the object `parent` describes: its transform, colour transform,
    /// visibility, mask, blend mode and filters are applied.
    static void renderChild(const DisplayObject& child, const RenderContext& parent);
    /// Draws an object as a bitmap draws it: in the space `context` describes, without the
    /// object's own transform, colour transform, visibility, mask and filters, composited with
    /// `blendMode`.
    static void renderSource(const DisplayObject& source, const RenderContext& context, const QString& blendMode);
};

}  // namespace rt
