#include "runtime/media/Video.h"

#include <QImage>
#include <QPainter>

#include "runtime/display/RenderContext.h"
#include "runtime/media/NetStream.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

Video::Video(int width, int height) : boxWidth_(width > 0 ? width : 320), boxHeight_(height > 0 ? height : 240) {}

void Video::attachNetStream(NetStream* stream) {
    stream_ = Ref<NetStream>(stream);
    cleared_ = false;
    invalidateDisplay();
}

void Video::clear() {
    cleared_ = true;
    clearedAt_ = stream_ ? stream_->frameSerial() : 0;
    invalidateDisplay();
}

void Video::setSmoothing(bool on) {
    smoothing_ = on;
    invalidateDisplay();
}

int Video::videoWidth() const { return stream_ ? stream_->videoWidth() : 0; }
int Video::videoHeight() const { return stream_ ? stream_->videoHeight() : 0; }

void Video::render(RenderContext& ctx) const {
    if (!stream_ || (cleared_ && stream_->frameSerial() == clearedAt_)) return;
    const QImage& picture = stream_->frameImage();
    if (picture.isNull()) return;
    ctx.painter->save();
    ctx.painter->scale(double(boxWidth_) / picture.width(), double(boxHeight_) / picture.height());
    ctx.drawImage(picture, smoothing_);
    ctx.painter->restore();
}

bool Video::contentBounds(Rectangle& out, bool) const {
    out = Rectangle(0, 0, boxWidth_, boxHeight_);
    return true;
}

RT_REGISTER_CLASS(Video, "rt.media::Video", "rt.display::DisplayObject")

}  // namespace rt
