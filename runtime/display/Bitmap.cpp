/*
 * Displays a picture by registering as its viewer, through which pixel changes arrive as repaint
 * calls. The constructor and setBitmapData register, setBitmapData and the destructor unregister,
 * so the picture's viewer list follows bitmapData_. Drawing and bounds both test for a disposed
 * picture.
 */
#include "runtime/display/Bitmap.h"

#include <QImage>

#include "runtime/display/RenderContext.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

Bitmap::Bitmap(BitmapData* bitmapData, const QString& pixelSnapping, bool smoothing)
    : bitmapData_(bitmapData), pixelSnapping_(pixelSnapping), smoothing_(smoothing) {
    if (bitmapData_) bitmapData_->addViewer(this);
}

Bitmap::~Bitmap() {
    if (bitmapData_) bitmapData_->removeViewer(this);
}

void Bitmap::setBitmapData(BitmapData* data) {
    if (data == bitmapData_.get()) return;
    // Comes before the swap, so contentBounds still answers for the old picture while this runs.
    willChangeContent();
    if (bitmapData_) bitmapData_->removeViewer(this);
    bitmapData_ = Ref<BitmapData>(data);
    if (bitmapData_) bitmapData_->addViewer(this);
}

void Bitmap::setSmoothing(bool on) {
    if (smoothing_ == on) return;
    willRepaint();
    smoothing_ = on;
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
