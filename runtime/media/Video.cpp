/*
 * Draws the current picture of a stream, stretched to a box whose size is fixed at construction.
 * The object is registered as the stream's viewer from attaching until it is replaced or
 * destroyed, and each render asks the stream for its picture again. Clearing only notes the
 * stream's frame serial, which rendering then compares.
 */
#include "runtime/media/Video.h"

#include <QImage>
#include <QPainter>

#include "runtime/display/RenderContext.h"
#include "runtime/media/NetStream.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

Video::Video(int width, int height) : boxWidth_(width > 0 ? width : 320), boxHeight_(height > 0 ? height : 240) {}

Video::~Video() {
    if (stream_) stream_->removeViewer(this);
}

void Video::attachNetStream(NetStream* stream) {
    willRepaint();
    if (stream_) stream_->removeViewer(this);
    stream_ = Ref<NetStream>(stream);
    if (stream_) {
        stream_->addViewer(this);
        stream_->frameImage();  // its picture is made here, not while the stage is drawn
    }
    cleared_ = false;
}

void Video::clear() {
    willRepaint();
    cleared_ = true;
    clearedAt_ = stream_ ? stream_->frameSerial() : 0;
}

void Video::setSmoothing(bool on) {
    willRepaint();
    smoothing_ = on;
}

int Video::videoWidth() const { return stream_ ? stream_->videoWidth() : 0; }
int Video::videoHeight() const { return stream_ ? stream_->videoHeight() : 0; }

void Video::render(RenderContext& ctx) const {
    // Cleared at serial 7, nothing is drawn while the serial stays 7; any other serial brings the
    // picture back.
    if (!stream_ || (cleared_ && stream_->frameSerial() == clearedAt_)) return;
    const QImage& picture = stream_->frameImage();
    if (picture.isNull()) return;
    ctx.painter->save();
    // A 640 × 480 picture in a 320 × 240 box is scaled by 0.5 both ways.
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
