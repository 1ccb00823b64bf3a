/*
 * Keeps a picture as one 32-bit QImage, premultiplied when transparent and RGB32 when opaque, and
 * reads, paints, filters and encodes it. Coordinates given as doubles are cut to whole pixels
 * before they select pixels. Painter work goes through paintInto, which chooses the thread, and
 * changed() then asks the viewers to repaint. Operations on the pixels test disposed_ first,
 * because dispose() leaves an empty image behind.
 */
#include "runtime/display/BitmapData.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/core/Error.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayRenderer.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/PixelMemory.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/RenderThread.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

namespace {

const QImage& emptyImage() {
    // One shared object, so that image() has something to refer to after dispose().
    static const QImage none;
    return none;
}

int whole(double v) { return std::isfinite(v) ? int(std::trunc(std::clamp(v, -1e9, 1e9))) : 0; }

QRect pixelRect(const Rectangle& r) {
    // Position and size are cut separately: x 1.6 with width 2.6 becomes x 1 with width 2, columns
    // 1 and 2.
    return QRect(whole(r.x), whole(r.y), whole(r.width), whole(r.height));
}

QPainter::CompositionMode compositionFor(const QString& mode) {
    // ERASE and ALPHA use only the source's alpha: the first removes the target where the source
    // is opaque, the second keeps it only there. Modes not listed paint as SourceOver.
    if (mode == BlendMode::ERASE) return QPainter::CompositionMode_DestinationOut;
    if (mode == BlendMode::ALPHA) return QPainter::CompositionMode_DestinationIn;
    if (mode == BlendMode::MULTIPLY) return QPainter::CompositionMode_Multiply;
    if (mode == BlendMode::SCREEN) return QPainter::CompositionMode_Screen;
    if (mode == BlendMode::ADD) return QPainter::CompositionMode_Plus;
    if (mode == BlendMode::DIFFERENCE) return QPainter::CompositionMode_Difference;
    if (mode == BlendMode::LIGHTEN) return QPainter::CompositionMode_Lighten;
    if (mode == BlendMode::DARKEN) return QPainter::CompositionMode_Darken;
    if (mode == BlendMode::OVERLAY) return QPainter::CompositionMode_Overlay;
    if (mode == BlendMode::HARDLIGHT) return QPainter::CompositionMode_HardLight;
    return QPainter::CompositionMode_SourceOver;
}

// Paints into a picture: on the drawing thread for a picture tall enough that the painter would
// hand its fills out to other threads (from a hundred rows), here otherwise.
void paintInto(QImage& target, const std::function<void(QPainter&)>& paint) {
    // The job refers to target and paint by reference, so both must outlive it. The painter ends
    // with the job, which leaves the image free for direct access afterwards.
    const auto job = [&] {
        QPainter p(&target);
        paint(p);
    };
    if (target.height() >= 96) RenderThread::run(job);
    else job();
}

}  // namespace

BitmapData::BitmapData(double width, double height, bool transparent, uint32_t fillColor)
    : transparent_(transparent) {
    const int w = whole(width), h = whole(height);
    if (!ImageCodec::sizeAllowed(w, h)) {
        trace(QStringLiteral("BitmapData of %1 x %2 refused").arg(width).arg(height));
        throw ArgumentError(QStringLiteral("Error #2015: Invalid BitmapData."), 2015);
    }
    image_ = std::make_unique<QImage>(PixelMemory::image(w, h, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
    // A failed allocation shows up as a null image and gives the same error as a refused size.
    if (image_->isNull()) throw ArgumentError(QStringLiteral("Error #2015: Invalid BitmapData."), 2015);
    // The colour is given unpremultiplied; the fill converts it to the image's format, so
    // 0x80FF0000 is stored as 0x80800000 in a transparent picture.
    image_->fill(QColor::fromRgba(transparent ? fillColor : (fillColor | 0xFF000000u)));
}

BitmapData::BitmapData(const QImage& image, bool transparent)
    : image_(std::make_unique<QImage>(
          image.convertToFormat(transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32))),
      transparent_(transparent) {}

BitmapData::~BitmapData() = default;

void BitmapData::changed() {
    DisplayObject::countDisplayChange();
    // The loop runs over the live list, so willRepaint must not add or remove viewers of this
    // picture.
    for (DisplayObject* v : viewers_) v->willRepaint();
}

void BitmapData::addViewer(DisplayObject* viewer) {
    // The pointer is not owned: a viewer has to remove itself before it is destroyed.
    if (viewer) viewers_.push_back(viewer);
}

void BitmapData::removeViewer(DisplayObject* viewer) {
    // Erases one entry only, so an object added twice stays a viewer until its second removal.
    const auto it = std::find(viewers_.begin(), viewers_.end(), viewer);
    if (it != viewers_.end()) viewers_.erase(it);
}

const QImage& BitmapData::image() const { return disposed_ ? emptyImage() : *image_; }

QImage BitmapData::edgePadded(int pad) const {
    if (disposed_ || pad <= 0) return image();
    // QImage changes its cacheKey when its pixels are modified, so the kept copy goes stale by
    // itself and changed() need not clear it.
    if (padded_ && paddedKey_ == image_->cacheKey() && paddedBy_ == pad) return *padded_;
    const int w = image_->width(), h = image_->height();
    QImage out(w + 2 * pad, h + 2 * pad, image_->format());
    for (int y = 0; y < out.height(); ++y) {
        // Rows outside the picture read the nearest edge row: with h 3 and pad 2, the seven output
        // rows read 0, 0, 0, 1, 2, 2, 2. The corners thereby repeat the corner pixels.
        const auto* from = reinterpret_cast<const QRgb*>(image_->constScanLine(std::clamp(y - pad, 0, h - 1)));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < pad; ++x) to[x] = from[0];
        std::copy(from, from + w, to + pad);
        for (int x = w + pad; x < w + 2 * pad; ++x) to[x] = from[w - 1];
    }
    padded_ = std::make_unique<QImage>(out);
    paddedKey_ = image_->cacheKey();
    paddedBy_ = pad;
    return out;
}

int BitmapData::width() const { return disposed_ ? 0 : image_->width(); }

int BitmapData::height() const { return disposed_ ? 0 : image_->height(); }

Rectangle BitmapData::rect() const { return Rectangle(0, 0, width(), height()); }

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (disposed_ || !image_->valid(x, y)) return 0;
    QRgb p = reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x];
    return transparent_ ? qUnpremultiply(p) : (p | 0xFF000000u);
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (disposed_ || !image_->valid(x, y)) return;
    // A pixel with alpha 0 keeps that alpha, and premultiplying then stores its new colour as 0.
    uint32_t alpha = transparent_ ? getPixel32(x, y) & 0xFF000000u : 0xFF000000u;
    setPixel32(x, y, alpha | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (disposed_ || !image_->valid(x, y)) return;
    // scanLine detaches first, so QImage copies that share these pixels keep the old ones.
    // Premultiplying loses colour at low alpha: 0x00FF0000 reads back as 0.
    reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = transparent_ ? qPremultiply(argb) : (argb | 0xFF000000u);
    changed();
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    if (disposed_) return;
    QRect r = pixelRect(rect).intersected(image_->rect());
    if (r.isEmpty()) return;
    paintInto(*image_, [&](QPainter& p) {
        // Source replaces the pixels, alpha included; under the default SourceOver a fully
        // transparent fill would change nothing.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, QColor::fromRgba(transparent_ ? argb : (argb | 0xFF000000u)));
    });
    changed();
}

void BitmapData::copyPixels(const BitmapData* source, const Rectangle& sourceRect, const Point& destPoint,
                            bool mergeAlpha) {
    if (disposed_ || !source || source->disposed_) return;
    // With sourceRect x -3 and width 10, from starts at 0 and is 7 wide; a destPoint.x of 5 then
    // becomes 5 + (0 - -3) = 8.
    QRect from = pixelRect(sourceRect).intersected(source->image_->rect());
    if (from.isEmpty()) return;
    // The part of the source that was clipped away on the left or top moves the target too.
    const QPoint to(whole(destPoint.x) + (from.x() - whole(sourceRect.x)), whole(destPoint.y) + (from.y() - whole(sourceRect.y)));
    // The separate copy lets a picture be copied onto an overlapping part of itself.
    QImage part = source->image_->copy(from);
    // An opaque picture takes the colours and drops the alpha.
    if (!transparent_ && !mergeAlpha) part = part.convertToFormat(QImage::Format_RGB32);
    paintInto(*image_, [&](QPainter& p) {
        p.setCompositionMode(mergeAlpha ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
        p.drawImage(to, part);
    });
    changed();
}

void BitmapData::draw(DisplayObject* source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, const QString& blendMode,
                      const std::optional<Rectangle>& clipRect, bool) {
    if (disposed_ || !source) return;
    paintInto(*image_, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        if (clipRect) p.setClipRect(QRectF(clipRect->x, clipRect->y, clipRect->width, clipRect->height));
        RenderContext ctx;
        ctx.painter = &p;
        // In a QTransform product the left factor applies first: below, a global point goes back
        // into the source's space and then through the matrix. For a source moved by 100 and no
        // matrix, global x 130 lands on pixel 30.
        ctx.transform = matrix ? matrix->toQTransform() : QTransform();
        // Masks inside the source are placed from the top of the source's tree.
        ctx.globalToDevice = source->concatenatedMatrix().toQTransform().inverted() * ctx.transform;
        if (colorTransform) ctx.colour = *colorTransform;
        ctx.intoBitmap = true;
        DisplayRenderer::renderSource(*source, ctx, blendMode);
    });
    changed();
}

void BitmapData::draw(const BitmapData* source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, const QString& blendMode,
                      const std::optional<Rectangle>& clipRect, bool smoothing) {
    if (disposed_ || !source || source->disposed_) return;
    // Drawing a picture into itself reads a copy of it.
    const QImage from = source == this ? image_->copy() : *source->image_;
    paintInto(*image_, [&](QPainter& p) {
        // Set before the transform, so the clip counts in this picture's pixels and is not moved
        // by the matrix.
        if (clipRect) p.setClipRect(QRectF(clipRect->x, clipRect->y, clipRect->width, clipRect->height));
        if (matrix) p.setTransform(matrix->toQTransform());
        p.setCompositionMode(compositionFor(blendMode));
        RenderContext ctx;
        ctx.painter = &p;
        if (colorTransform) ctx.colour = *colorTransform;
        ctx.drawImage(from, smoothing);
    });
    changed();
}

void BitmapData::applyFilter(const BitmapData* source, const Rectangle& sourceRect, const Point& destPoint,
                             const BitmapFilter* filter) {
    if (disposed_ || !source || source->disposed_ || !filter) return;
    QRect from = pixelRect(sourceRect).intersected(source->image_->rect());
    if (from.isEmpty()) return;
    if (source == this && from == image_->rect() && whole(destPoint.x) == 0 && whole(destPoint.y) == 0) {
        // The whole picture filtered where it stands: its pixels are not copied twice over.
        const QImage::Format format = image_->format();
        // Both paths hand the filter premultiplied ARGB. Converting back afterwards keeps an
        // opaque picture in RGB32, the format that goes with transparent_.
        image_->convertTo(QImage::Format_ARGB32_Premultiplied);
        filter->apply(*image_);
        image_->convertTo(format);
        changed();
        return;
    }
    QImage part = source->image_->copy(from).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    filter->apply(part);
    paintInto(*image_, [&](QPainter& p) {
        // Source lets transparent pixels of the filtered part replace what was there.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(whole(destPoint.x), whole(destPoint.y)), part);
    });
    changed();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
    if (disposed_) return;
    QRect r = pixelRect(rect).intersected(image_->rect());
    // QRect's bottom and right are inclusive: top 2 with height 3 gives bottom 4. The transform
    // sees unpremultiplied colours, as getPixel32 and setPixel32 convert on the way in and out.
    for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) setPixel32(x, y, ct.apply(getPixel32(x, y)));
    changed();
}

Ref<BitmapData> BitmapData::clone() const {
    if (disposed_) {
        // The null QImage still gives the copy an image_ object, so the pointer can be
        // dereferenced there too.
        auto copy = make<BitmapData>(QImage(), transparent_);
        copy->disposed_ = true;
        return copy;
    }
    return make<BitmapData>(image_->copy(), transparent_);
}

void BitmapData::dispose() {
    if (disposed_) return;
    // The objects showing it lose their content, and their bounds with it.
    for (DisplayObject* v : viewers_) v->willChangeContent();
    // Set only after the viewers were told, since from here on a Bitmap showing this picture
    // reports no bounds.
    disposed_ = true;
    *image_ = QImage();
    changed();
}

QByteArray BitmapData::encode(const Rectangle& rect, const JPEGEncoderOptions& options) const {
    if (disposed_) return QByteArray();
    return ImageCodec::encodeJpeg(*image_, pixelRect(rect), options.quality);
}

QByteArray BitmapData::encode(const Rectangle& rect, const PNGEncoderOptions& options) const {
    if (disposed_) return QByteArray();
    // The rectangle is passed on in whole pixels but not clipped here, unlike in the painting
    // methods.
    return ImageCodec::encodePng(*image_, pixelRect(rect), transparent_, options.fastCompression);
}

RT_REGISTER_CLASS(BitmapData, "rt.display::BitmapData", "")

}  // namespace rt
