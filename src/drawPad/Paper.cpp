/*
 * Turns pen targets into strokes and flattens them into one picture. startDraw opens a shape in
 * the pen or rubber layer, lineTo only moves the target, and drawLines extends the shape on each
 * frame until stopDraw closes it. A capture then renders the cached picture and both layers
 * through exportBitmap, puts the result in cashedPlace and empties the layers. The timer,
 * openStroke_ and the layers are shared by these steps, so a capture must not run in the middle of
 * a stroke that is to continue.
 */
#include "drawPad/Paper.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayConstants.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/Shape.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/time/Timer.h"

namespace {

// The largest factor at which an area of that size still makes a picture the runtime allows.
double fittingResolution(const rt::Rectangle& area, double wanted) {
    double r = wanted;
    if (area.width > 0) r = std::min(r, rt::ImageCodec::maxSide / area.width);
    if (area.height > 0) r = std::min(r, rt::ImageCodec::maxSide / area.height);
    // The factor scales both sides, so the pixel count grows with its square: 200 x 100 at factor
    // 3 makes 180,000 pixels, nine times 20,000. Hence the square root.
    if (area.width > 0 && area.height > 0) r = std::min(r, std::sqrt(double(rt::ImageCodec::maxPixels) / (area.width * area.height)));
    return r;
}

}  // namespace

Paper::Paper(uint32_t, rt::BitmapData* background, rt::BitmapData* lastDrawing, const std::optional<rt::Rectangle>& fit) {
    captureTimer = rt::makePart<rt::Timer>(this, captureDilay, 1);
    captureTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &Paper::captureAndSaveDrawingDilay);

    backImage = rt::make<rt::Bitmap>(background, rt::PixelSnapping::AUTO, true);
    auto cached = rt::make<rt::Bitmap>(lastDrawing, rt::PixelSnapping::AUTO, true);
    if (fit && std::isfinite(fit->width)) {
        // One factor serves both axes and both pictures, which keeps the background's proportions
        // and the earlier drawing in register with it.
        backImage->setWidth(fit->width);
        backImage->setScaleY(backImage->scaleX());
        cached->setScaleX(backImage->scaleX());
        cached->setScaleY(backImage->scaleY());
    }

    penPlace = rt::make<rt::Sprite>();
    rubberPlace = rt::make<rt::Sprite>();
    cashedPlace = rt::make<rt::Sprite>();
    drawingContainers = rt::make<rt::Sprite>();
    addChild(backImage.get());
    addChild(drawingContainers.get());
    // Child order matters: rubber strokes must lie above the cached picture and the pen strokes to
    // cover or erase them.
    drawingContainers->addChild(cashedPlace.get());
    drawingContainers->addChild(penPlace.get());
    drawingContainers->addChild(rubberPlace.get());
    cashedPlace->addChild(cached.get());

    addEventListener(rt::Event::ENTER_FRAME, this, &Paper::drawLines);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Paper::unLoad);
    // A paper that comes back to the stage (its page switched away and back) draws again.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &Paper::reLoad);
}

void Paper::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &Paper::drawLines);
    canselCaptureDilay();
}

void Paper::reLoad() {
    // The constructor has already added this listener when the paper first reaches the stage;
    // removing it first keeps a single registration.
    removeEventListener(rt::Event::ENTER_FRAME, this, &Paper::drawLines);
    addEventListener(rt::Event::ENTER_FRAME, this, &Paper::drawLines);
}

bool Paper::backVisible() const { return backImage->visible(); }

void Paper::setBackVisible(bool on) { backImage->setVisible(on); }

void Paper::clear() {
    clearLayers();
    cashedPlace->removeChildren();
    cashedPlace->addChild(rt::make<rt::Bitmap>(nullptr, rt::PixelSnapping::AUTO, true).get());
    draw = false;
}

void Paper::startDraw(uint32_t color, double thickness, double x, double y, rt::BitmapData* pattern, bool eraser) {
    // A capture coming due during the stroke would empty the layers and drop openStroke_, ending
    // the line early. Strokes that follow quickly therefore gather in the layers until a pause.
    canselCaptureDilay();
    DrawingPlace = eraser ? rubberPlace : penPlace;
    openStroke_ = rt::make<rt::Shape>();
    DrawingPlace->addChild(openStroke_.get());
    rt::Graphics* g = openStroke_->graphics();
    // "stretch" is no scale mode: the width stays in paper units and scales with the paper.
    g->lineStyle(thickness, color, 1, false, QStringLiteral("stretch"), rt::CapsStyle::ROUND, rt::JointStyle::ROUND, 3);
    if (pattern) g->lineBitmapStyle(pattern, std::nullopt, false, true);
    g->moveTo(x, y);
    lastPoint = rt::Point(x, y);
    stablePoint = lastPoint;
    myX = x;
    myY = y;
    Vx = 0;
    Vy = 0;
    draw = true;
    // Even a tap without movement leaves a mark.
    myX = x + 2;
}

void Paper::lineTo(double x, double y) {
    myX = x;
    myY = y;
}

void Paper::drawLines() {
    if (!draw || !openStroke_) return;
    rt::Graphics* g = openStroke_->graphics();
    for (uint32_t i = 0; i < resolutions; ++i) {
        // The gain is damped together with the old velocity. From rest with the target 30 away in
        // x, the first sub-step gives (0 + 30/30) * 0.7 = 0.7, too short to draw; the second gives
        // (0.7 + 29.3/30) * 0.7, about 1.17, so the pen is at about 1.87 and the first segment is
        // drawn.
        Vx = (Vx + (myX - stablePoint.x) / Fu) * Mu;
        Vy = (Vy + (myY - stablePoint.y) / Fu) * Mu;
        stablePoint.x += Vx;
        stablePoint.y += Vy;
        if (std::hypot(stablePoint.x - lastPoint.x, stablePoint.y - lastPoint.y) > minPointsDelta) {
            g->lineTo(stablePoint.x, stablePoint.y);
            lastPoint = stablePoint;
        }
    }
}

void Paper::stopDraw() {
    // The stroke reaches its last target before it closes.
    for (int i = 0; i < 20; ++i) drawLines();
    // Cleared only after the loop, because drawLines returns at once when draw is false.
    draw = false;
    // An eraser stroke cannot wait: the rubber layer lies above the pen layer, so a pen stroke
    // drawn before the capture would be erased as well.
    if (DrawingPlace && DrawingPlace == rubberPlace) captureAndSaveDrawing();
    else setUpCaptureWithDilay();
}

void Paper::canselCurrentOpenDraw() {
    // The shape has to leave its layer before the capture below, or the discarded stroke would be
    // baked into the picture. Earlier strokes are captured here because startDraw stopped their
    // timer.
    if (openStroke_ && openStroke_->parent()) openStroke_->parent()->removeChild(openStroke_.get());
    openStroke_ = nullptr;
    draw = false;
    if (hasUncapturedStrokes()) captureAndSaveDrawing();
}

bool Paper::hasUncapturedStrokes() const { return penPlace->numChildren() > 0 || rubberPlace->numChildren() > 0; }

void Paper::importBitmap(rt::Bitmap* picture) {
    if (!picture) return;
    picture->setSmoothing(true);
    clearLayers();
    cashedPlace->removeChildren();
    cashedPlace->addChild(picture);
}

rt::Ref<rt::Bitmap> Paper::exportBitmap(bool crop, bool withBackground, uint32_t resolution) {
    // A pending capture is done now, so the export reads the flattened picture.
    if (captureTimer->running()) captureAndSaveDrawing();
    rt::DisplayObject* source = withBackground ? static_cast<rt::DisplayObject*>(this) : drawingContainers.get();
    rt::Ref<rt::DisplayObject> mask = source->mask();
    // The mask is taken off for the rendering, so that it does not cut the picture, and put back
    // before returning.
    if (mask) source->setMask(nullptr);

    rt::Rectangle area;
    if (!crop && backImage->bitmapData() && backImage->bitmapData()->width() > 0) {
        area = rt::Rectangle(0, 0, backImage->bitmapData()->width(), backImage->bitmapData()->height());
    } else {
        area = drawnArea(source);
        area.inflate(drawingMargin, drawingMargin);
    }
    // While drawn, rubber strokes show as paint; for the rendering they remove the pixels beneath
    // them instead.
    if (DrawingPlace && DrawingPlace == rubberPlace) rubberPlace->setBlendMode(rt::BlendMode::ERASE);

    double r = std::max<uint32_t>(resolution, 1);
    const double allowed = fittingResolution(area, r);
    if (allowed < r) {
        rt::trace(QStringLiteral("Drawing of %1 x %2 exported at resolution %3 instead of %4")
                      .arg(area.width).arg(area.height).arg(allowed).arg(r));
        r = allowed;
    }
    const int w = std::max(1, int(area.width * r));
    const int h = std::max(1, int(area.height * r));
    auto data = rt::make<rt::BitmapData>(w, h, true, 0x00000000);
    // The matrix scales by r and moves the area's corner to the origin. For an area at (10, 20) of
    // 50 x 30 with r = 2, the bitmap is 100 x 60 and the shift (-20, -40); the picture is then
    // shown at half scale at (10, 20), exactly over its source.
    data->draw(source, rt::Matrix(r, 0, 0, r, -r * area.x, -r * area.y));

    auto picture = rt::make<rt::Bitmap>(data.get(), rt::PixelSnapping::AUTO, true);
    picture->setScaleX(1 / r);
    picture->setScaleY(1 / r);
    picture->setX(area.x);
    picture->setY(area.y);
    if (mask) source->setMask(mask.get());
    return picture;
}

rt::Rectangle Paper::drawnArea(rt::DisplayObject* source) const {
    const rt::DisplayObject* space = source->parent() ? static_cast<rt::DisplayObject*>(source->parent()) : source;
    std::optional<rt::Rectangle> area;
    auto add = [&](const rt::DisplayObject* part, double trim) {
        rt::Rectangle b = part->getBounds(space);
        // Empty layers are left out so that they cannot stretch the union.
        if (b.isEmpty()) return;
        b.inflate(-trim, -trim);
        area = area ? area->unionWith(b) : b;
    };
    if (source == this) add(backImage.get(), 0);
    for (int i = 0; i < cashedPlace->numChildren(); ++i) {
        const rt::DisplayObject* picture = cashedPlace->getChildAt(i);
        // With a margin of 2, a 50 x 30 drawing is captured as 54 x 34. Trimming brings it back to
        // 50 x 30 before the next capture widens it again; otherwise it would become 58 x 38.
        add(picture, picture == capturedPicture_.get() ? drawingMargin : 0);
    }
    add(penPlace.get(), 0);
    add(rubberPlace.get(), 0);
    return area ? *area : source->getBounds(space);
}

void Paper::setUpCaptureWithDilay() {
    // Resetting first gives each finished stroke the full delay.
    captureTimer->reset();
    captureTimer->start();
}

void Paper::canselCaptureDilay() { captureTimer->reset(); }

void Paper::captureAndSaveDrawingDilay() { captureAndSaveDrawing(); }

void Paper::captureAndSaveDrawing() {
    // This must come before exportBitmap, which calls back into this method while the timer is
    // running and would recurse without end.
    captureTimer->reset();
    rt::Ref<rt::Bitmap> picture = exportBitmap(true, false, autoCaptureResolution);
    // The layers are emptied only once their content is in the picture. The old cached picture was
    // rendered into it too, so it can be replaced.
    clearLayers();
    cashedPlace->removeChildren();
    cashedPlace->addChild(picture.get());
    capturedPicture_ = picture;
    // The next eraser stroke must show as paint again until its own capture.
    rubberPlace->setBlendMode(rt::BlendMode::NORMAL);
}

void Paper::clearLayers() {
    penPlace->removeChildren();
    penPlace->graphics()->clear();
    rubberPlace->removeChildren();
    rubberPlace->graphics()->clear();
    // Without this, drawLines would go on drawing into a shape that is no longer displayed.
    openStroke_ = nullptr;
}

RT_REGISTER_CLASS(Paper, "drawPad.Paper", "rt.display.Sprite")
