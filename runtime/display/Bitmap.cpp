#include "runtime/display/Bitmap.h"

#include <QImage>

#include "runtime/display/RenderContext.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

Bitmap::Bitmap(BitmapData* bitmapData, const QString& pixelSnapping, bool smoothing)
    : bitmapData_(bitmapData), pixelSnapping_(pixelSnapping), smoothing_(smoothing) {}

void Bitmap::setBitmapData(BitmapData* data) {
    bitmapData_ = Ref<BitmapData>(data);
    invalidateDisplay();
}

void Bitmap::setSmoothing(bool on) {
    smoothing_ = on;
    invalidateDisplay();
}

void Bitmap::render(RenderContext& ctx) const {
    if (bitmapData_ && !bitmapData_->isDisposed()) ctx.drawImage(bitmapData_->image(), smoothing_);
}

bool Bitmap::contentBounds(Rectangle& out, bool) const {
    if (!bitmapData_ || bitmapData_->isDisposed()) return false;
    out = bitmapData_->rect();
    return true;
}

RT_REGISTER_CLASS(Bitmap, "rt.display::Bitmap", "rt.display::DisplayObject")

}  // namespace rt
