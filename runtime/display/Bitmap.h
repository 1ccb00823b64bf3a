#pragma once
// Shows a BitmapData; several Bitmaps may show one. A disposed or missing picture shows nothing
// and has no size. A Bitmap takes hits for its parent over its whole rectangle.
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
    RT_OBJECT("rt.display::Bitmap")
public:
    explicit Bitmap(BitmapData* bitmapData = nullptr, const QString& pixelSnapping = QStringLiteral("auto"),
                    bool smoothing = false);
    ~Bitmap() override;

    BitmapData* bitmapData() const { return bitmapData_.get(); }
    void setBitmapData(BitmapData* data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);
    QString pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(const QString& mode) { pixelSnapping_ = mode; }

    void render(RenderContext& context) const override;
    bool contentBounds(Rectangle& out, bool withStrokes) const override;

private:
    Ref<BitmapData> bitmapData_;
    QString pixelSnapping_;
    bool smoothing_;
};

}  // namespace rt
