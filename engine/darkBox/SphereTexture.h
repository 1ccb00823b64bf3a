#pragma once
// The texture the sphere display wraps onto its sphere: the picture stretched to width × height
// with bilinear smoothing, laid over white and mirrored left to right (the sphere is seen from
// inside), made in a single pass over the texture's pixels. For a tablet-sized area the texture
// holds tens of millions of pixels, so it is not drawn through the painter in several passes.
//
//   auto texture = sphereTexture(*bitmap->bitmapData(), 4 * side, 2 * side);
#include "runtime/core/Ref.h"

namespace rt {
class BitmapData;
}

/// An opaque texture of width × height (truncated to whole pixels). A size beyond the runtime's
/// picture limits throws as any picture of that size does.
rt::Ref<rt::BitmapData> sphereTexture(const rt::BitmapData& picture, double width, double height);
