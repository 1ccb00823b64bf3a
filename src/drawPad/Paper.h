#pragma once
// The drawing surface of a drawing pad: turns the finger's path into smooth strokes, keeps the
// strokes of the moment as vector layers, flattens everything drawn into one picture shortly
// after each stroke, and exports and imports pictures. An optional background lies under the
// drawing. The pad moves, masks and zooms the paper from outside.
//
// The pen is a spring-damped point that chases the finger: on every frame, in ten sub-steps, it
// gains 1/30 of its distance to the finger as velocity, loses 30% of its velocity, and draws a
// segment once it is more than a pixel from where it drew last. A pen stroke is captured 200 ms
// after it ends (unless another starts first), an eraser stroke at once.
//
//   paper->startDraw(0x000000, 5, x, y);
//   paper->lineTo(x2, y2);                  // for every finger move
//   paper->stopDraw();
//   rt::Ref<rt::Bitmap> picture = paper->exportBitmap(true, false, 2);
#include <optional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"

namespace rt {
class Shape;
class Timer;
}  // namespace rt

class Paper : public rt::Sprite {
    RT_OBJECT("drawPad::Paper")
public:
    /// `color` is not used (the pad paints the paper colour behind it). A fit rectangle of finite
    /// width scales the background to that width, and the last drawing with it.
    explicit Paper(uint32_t color = 0, rt::BitmapData* background = nullptr, rt::BitmapData* lastDrawing = nullptr,
                   const std::optional<rt::Rectangle>& fit = std::nullopt);

    double drawingMargin = 2;
    rt::Point stablePoint;
    rt::Point lastPoint;
    double Vx = 0;
    double Vy = 0;
    double Fu = 30;
    double Mu = 0.7;
    double minPointsDelta = 1;
    double myX = NAN;
    double myY = NAN;
    bool draw = false;
    uint32_t resolutions = 10;
    uint32_t autoCaptureResolution = 2;
    rt::Ref<rt::Sprite> DrawingPlace;
    rt::Ref<rt::Sprite> penPlace;
    rt::Ref<rt::Sprite> rubberPlace;
    rt::Ref<rt::Sprite> cashedPlace;
    rt::Ref<rt::Sprite> drawingContainers;
    rt::Ref<rt::Bitmap> backImage;
    rt::Ref<rt::Timer> captureTimer;
    uint32_t captureDilay = 200;

    bool backVisible() const;
    void setBackVisible(bool on);
    /// Erases the whole drawing; the background stays.
    void clear();
    /// Opens a stroke at (x, y) in paper coordinates; an eraser stroke paints with `pattern`
    /// (anchored at the origin, not repeated) when one is given.
    void startDraw(uint32_t color, double thickness, double x, double y, rt::BitmapData* pattern = nullptr,
                   bool eraser = false);
    /// Moves the finger; the pen follows on the next frames.
    void lineTo(double x, double y);
    void stopDraw();
    /// Replaces the whole drawing with the picture, at the picture's own place.
    void importBitmap(rt::Bitmap* picture);
    /// The drawing (with the background when asked) as a picture at `resolution` times the
    /// paper's pixels, shown at 1/resolution scale over the area it was taken from: the
    /// background's frame when not cropped and there is a background, else the bounds of what is
    /// drawn widened by the margin (the margin of an earlier capture's picture not counted). The resolution is lowered when the picture would be larger
    /// than the runtime allows.
    rt::Ref<rt::Bitmap> exportBitmap(bool crop, bool withBackground, uint32_t resolution = 1);
    /// Throws away the stroke in progress. Finished strokes not yet captured are captured first.
    void canselCurrentOpenDraw();
    /// Strokes cannot be undone: always false.
    bool rewind() { return false; }

private:
    void unLoad();
    void reLoad();
    void drawLines();
    void setUpCaptureWithDilay();
    void canselCaptureDilay();
    void captureAndSaveDrawingDilay();
    void captureAndSaveDrawing();
    /// Empties both vector layers (the strokes since the last capture).
    void clearLayers();
    bool hasUncapturedStrokes() const;
    /// The bounds of what the source shows, in its container's coordinates. The picture of the
    /// last capture counts without the transparent margin the capture added, so that captures
    /// one after another do not grow the picture.
    rt::Rectangle drawnArea(rt::DisplayObject* source) const;

    // The stroke now open, drawn on its own shape inside its layer so that it can be thrown away
    // alone.
    rt::Ref<rt::Shape> openStroke_;
    rt::Ref<rt::Bitmap> capturedPicture_;
};
