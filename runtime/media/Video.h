#pragma once
// Shows the pictures of an attached NetStream. Its box is the size it was made with (320 × 240 by
// default) whatever the video's own size: each picture is stretched to the box, and width, height
// and scale work on the box as on any display object.
#include "runtime/display/DisplayObject.h"

namespace rt {

class NetStream;

class Video : public DisplayObject {
    RT_OBJECT("rt.media::Video")
public:
    explicit Video(int width = 320, int height = 240);
    ~Video() override;

    /// Shows this stream's pictures from now on; null shows none.
    void attachNetStream(NetStream* stream);
    /// Shows nothing until the stream's next picture.
    void clear();
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);
    int deblocking = 0;
    /// The size of the stream's pictures, 0 × 0 before the first one.
    int videoWidth() const;
    int videoHeight() const;

    void render(RenderContext& context) const override;
    bool contentBounds(Rectangle& out, bool withStrokes) const override;

private:
    int boxWidth_;
    int boxHeight_;
    Ref<NetStream> stream_;
    bool smoothing_ = false;
    quint64 clearedAt_ = 0;
    bool cleared_ = false;
};

}  // namespace rt
