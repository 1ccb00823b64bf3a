#pragma once
// Pictures of display objects. The strip capture turns a tall text field into bitmaps of at most
// 4000 pixels each, laid over the field in its parent, so that a long letter scrolls as pictures
// instead of as live text.
#include <QString>

#include "runtime/core/Ref.h"

namespace rt {
class Bitmap;
class DisplayObject;
}  // namespace rt

class CaptueBitmap {
public:
    /// Prefix of the strips' names; the field's name and the strip number follow it.
    static QString addedImageName;
    /// Tallest strip, in pixels.
    static constexpr double kMaxStripPixels = 4000;

    /// Strips of the object (drawn from its parent, without the parent's mask) added to the
    /// parent over it, at `resolution` pixels per unit and scaled back; the object is hidden and
    /// the last strip returned. Null (and a log line) for an object without a parent.
    static rt::Ref<rt::Bitmap> captureBigTextFields(rt::DisplayObject* object, double resolution = 1);
    /// Removes the strips of the object (every bitmap of its parent whose name contains the
    /// prefix and the object's name) and shows the object.
    static void deleteCapturedBigText(rt::DisplayObject* object);
    /// The object drawn from its origin, at `resolution`, scaled back.
    static rt::Ref<rt::Bitmap> capture(rt::DisplayObject* object, double resolution = 1);
    /// An opaque picture of the object's bounds, placed to cover it when added to its parent.
    static rt::Ref<rt::Bitmap> capture2(rt::DisplayObject* object, double resolution = 1);
    /// The object's bounds drawn unrotated, with `margin` extra pixels.
    static rt::Ref<rt::Bitmap> capture3(rt::DisplayObject* object, double resolution = 1, double margin = 0);
};
