#pragma once
// A picture in memory: 32-bit ARGB pixels, transparent or opaque. Pictures are drawn into
// (draw), copied (copyPixels), filtered (applyFilter), read and written pixel by pixel, and
// encoded as JPEG or PNG.
//
// Sizes are cut to whole pixels; a size of zero or less, or beyond what ImageCodec allows,
// throws ArgumentError 2015 as the original does. After dispose() the picture is empty: its
// size reads 0, pixels read 0, and drawing into it or from it does nothing.
#include <QByteArray>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/JPEGEncoderOptions.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/PNGEncoderOptions.h"
#include "runtime/display/Rectangle.h"

class QImage;

namespace rt {

class BitmapFilter;
class DisplayObject;

class BitmapData : public Object {
    RT_OBJECT("rt.display::BitmapData")
public:
    /// A transparent picture filled with 0xFFFFFF is transparent white; an opaque one ignores
    /// the fill's alpha.
    BitmapData(double width, double height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    /// Wraps decoded pixels (ARGB32 premultiplied, or RGB32 for opaque pictures).
    BitmapData(const QImage& image, bool transparent);
    ~BitmapData() override;

    int width() const;
    int height() const;
    Rectangle rect() const;
    bool transparent() const { return transparent_; }

    /// 0xRRGGBB of a pixel (unpremultiplied); 0 outside the picture.
    uint32_t getPixel(int x, int y) const;
    /// 0xAARRGGBB of a pixel; 0 outside the picture.
    uint32_t getPixel32(int x, int y) const;
    /// Sets the colour and keeps the pixel's alpha.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& rect, uint32_t argb);
    /// Copies pixels as they are (alpha included), or blends them over what is there with
    /// mergeAlpha.
    void copyPixels(const BitmapData* source, const Rectangle& sourceRect, const Point& destPoint,
                    bool mergeAlpha = false);
    /// Draws a display object (in its own space: its own transform, visibility, alpha, colour
    /// transform, mask and filters are left out; its descendants' are applied) through `matrix`.
    void draw(DisplayObject* source, const std::optional<Matrix>& matrix = std::nullopt,
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              const QString& blendMode = QString(), const std::optional<Rectangle>& clipRect = std::nullopt,
              bool smoothing = false);
    /// Draws another picture through `matrix`, smoothed when `smoothing` is set.
    void draw(const BitmapData* source, const std::optional<Matrix>& matrix = std::nullopt,
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              const QString& blendMode = QString(), const std::optional<Rectangle>& clipRect = std::nullopt,
              bool smoothing = false);
    /// Filters `sourceRect` of `source` (which may be this picture) into this one at `destPoint`.
    void applyFilter(const BitmapData* source, const Rectangle& sourceRect, const Point& destPoint,
                     const BitmapFilter* filter);
    void colorTransform(const Rectangle& rect, const ColorTransform& ct);

    Ref<BitmapData> clone() const;
    void dispose();
    bool isDisposed() const { return disposed_; }
    void lock() {}
    void unlock() {}

    QByteArray encode(const Rectangle& rect, const JPEGEncoderOptions& options) const;
    QByteArray encode(const Rectangle& rect, const PNGEncoderOptions& options) const;

    /// The pixels, for drawing them (empty after dispose).
    const QImage& image() const;
    /// A display object that shows this picture: told of every change to its pixels. Each
    /// addition is undone by one removal.
    void addViewer(DisplayObject* viewer);
    void removeViewer(DisplayObject* viewer);
    /// The pixels with a border of `pad` pixels that repeat the edge pixels: a fill that must not
    /// repeat the picture, yet reaches a little past its edge, shows the edge there. Kept until
    /// the picture changes.
    QImage edgePadded(int pad) const;

private:
    void changed();
    std::unique_ptr<QImage> image_;
    std::vector<DisplayObject*> viewers_;
    mutable std::unique_ptr<QImage> padded_;
    mutable qint64 paddedKey_ = 0;
    mutable int paddedBy_ = 0;
    bool transparent_;
    bool disposed_ = false;
};

}  // namespace rt
