#pragma once
// What the two swipe strips share: their labels filled from the language file and the one opaque
// drawing on white that every row shows.
#include <QString>
#include <initializer_list>
#include <utility>

#include "runtime/core/Ref.h"

namespace rt {
class Bitmap;
class BitmapData;
class MovieClip;
}  // namespace rt

struct SwipeStripArt {
    /// Fills each label clip (by name) with the text of its language key, then draws the strip.
    static rt::Ref<rt::BitmapData> draw(rt::MovieClip* strip, std::initializer_list<std::pair<const char*, const char*>> labels);
    static rt::Ref<rt::Bitmap> picture(rt::BitmapData* drawing);
};
