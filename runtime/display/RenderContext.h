#pragma once
// What a display object needs to paint its own content: the painter (already holding the
// object's transform), the transforms that place it and its masks on the target, and the
// colour transform gathered from it and its ancestors (alpha included).
#include <QColor>
#include <QRect>
#include <QTransform>
#include <vector>

#include "runtime/display/ColorTransform.h"

class QImage;
class QPainterPath;
class QPainter;

namespace rt {

class DisplayObject;

/// A part of the display list in the order it is drawn: everything drawn before `cover` (what
/// lies below it), or the cover and everything drawn after it (what lies over what is below).
class DrawnPart {
public:
    const DisplayObject* cover = nullptr;
    /// The cover's ancestors, up to the top of its tree.
    std::vector<const DisplayObject*> ancestors;
    bool below = true;
    /// Whether the walk has come to the cover; set while drawing, cleared before each pass.
    bool reached = false;

    bool isAncestor(const DisplayObject* object) const;
};

class RenderContext {
public:
    QPainter* painter = nullptr;
    /// From the object's space to target pixels.
    QTransform transform;
    /// From the space of the top of the tree (the stage's) to target pixels; masks are placed
    /// with it.
    QTransform globalToDevice;
    /// Everything the object and its ancestors do to colours, alpha included.
    ColorTransform colour;
    /// Drawing into a bitmap rather than onto the screen.
    bool intoBitmap = false;
    /// The target pixels being drawn; objects wholly outside are skipped. Null: everything.
    QRect cull;
    /// Only this part of the display list is drawn; null: all of it.
    DrawnPart* part = nullptr;

    /// An 0xRRGGBB colour with an alpha of 0 .. 1, through the colour transform.
    QColor color(uint32_t rgb, double alpha = 1) const;
    /// Draws the image with its top-left corner at the local origin, through the colour
    /// transform, smoothed when it is scaled or rotated and `smooth` is set.
    void drawImage(const QImage& image, bool smooth) const;
    /// The image through the colour transform (the image itself when the transform changes
    /// nothing but alpha); recent results are kept, so a still tinted bitmap costs one pass.
    QImage colourImage(const QImage& image) const;
    /// Whether the colour transform leaves nothing visible.
    bool invisible() const;

    /// Adds an area to an outline as a union (overlapping parts of a mask do not cancel out).
    static void unite(QPainterPath& out, const QPainterPath& area);
};

}  // namespace rt
