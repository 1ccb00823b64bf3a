#pragma once
// A pixel filter for BitmapData::applyFilter and DisplayObject::filters.
#include "runtime/core/Object.h"

class QImage;

namespace rt {

class BitmapFilter : public Object {
    RT_OBJECT("rt.filters::BitmapFilter")
public:
    virtual Ref<BitmapFilter> clone() const = 0;
    /// Filters the whole image in place (ARGB32 premultiplied).
    virtual void apply(QImage& image) const = 0;
    /// How many pixels the filter spreads content beyond its edges.
    virtual int padding() const { return 0; }
};

}  // namespace rt
