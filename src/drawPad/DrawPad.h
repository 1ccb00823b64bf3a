#pragma once
// The freehand drawing widget: a rectangle of the paper colour holding a paper (clipped to the
// rectangle) with an optional background picture and an optional earlier drawing, a top tool bar
// (three pens, an eraser, clear, move, full screen and a hint) and a bottom tool bar with a move
// handle. Two fingers pinch-zoom (up to 5 times) and move the paper; the move buttons drag it.
// A locked pad hides its tool bars and does not draw. The owner reads the drawing with export_.
//
//   auto pad = rt::make<DrawPad>(0xFFFFFF, rt::Rectangle(100, 200, 600, 400), templatePicture);
//   page->addChild(pad.get());
//   rt::Ref<rt::BitmapData> drawing = pad->export_(false, false);
//
// The background and the last drawing may be a BitmapData, the bytes of a picture file
// (ByteArray), the address of a picture (String) or nothing. Pictures from bytes or addresses
// are decoded first, and the pad sets up when they have arrived; one that cannot be decoded is
// left out (a log line) and the pad works without it.
#include <QString>

#include "runtime/core/Value.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Sprite.h"

namespace rt {
class BitmapData;
class Loader;
class MouseEvent;
class Stage;
}  // namespace rt
class DrawPadMenu;
class Paper;

class DrawPad : public rt::Sprite {
    RT_OBJECT("drawPad::DrawPad")
public:
    /// The fifth argument is accepted and not used.
    DrawPad(uint32_t color, const rt::Rectangle& area, const rt::Value& background = rt::Value::null(),
            const rt::Value& lastDrawing = rt::Value::null(), bool unused = true);

    rt::Rectangle myArea;
    rt::Ref<Paper> myPaper;
    rt::Ref<rt::Sprite> backMC;
    rt::Ref<rt::Sprite> myMask;
    rt::Ref<rt::Sprite> paperZoomerArea;
    uint32_t backColor = 0;
    uint32_t eraserColor = 0;
    double resolution = 1;
    rt::Ref<DrawPadMenu> topMenu;
    rt::Ref<DrawPadMenu> bottomMenu;
    bool isLock = false;
    bool isLock_enableMouseDrag = false;
    bool isLock_enableFullScreenEditor = false;
    uint32_t selectedTool = 0;
    rt::Ref<rt::BitmapData> backBitmap;
    rt::Ref<rt::Loader> imageLoader;
    rt::Value cashedLastDrawnShape;
    rt::Ref<rt::BitmapData> drawnBitmap;

    /// The size of the pad's rectangle, whatever is drawn.
    double width() const override { return myArea.width; }
    double height() const override { return myArea.height; }
    void setEnableFullScreenButton(bool on);

    /// The drawing as a picture (see Paper::exportBitmap), at resolution 1; null before set-up.
    /// Named with an underscore: `export` is a word of C++.
    rt::Ref<rt::BitmapData> export_(bool crop = true, bool withBackground = true);
    /// Where the picture of the last export_ lies in the paper's coordinates.
    rt::Point exportPlace() const { return exportPlace_; }
    /// Hides the tool bars and stops drawing; with `drag` a press drags the paper, with
    /// `fullScreen` a tap opens the full-screen editor. Before set-up the request is kept.
    void lock(bool drag = true, bool fullScreen = false);
    void unLock();

    /// Whether the paper and the tool bars exist.
    bool isSetUp() const { return myPaper != nullptr; }

private:
    void continueSetUp(const rt::Value& background, const rt::Value& lastDrawing);
    void continueSetUp2(const rt::Value& lastDrawing);
    void drawnShapeLoaded(rt::Event& event);
    void backGroundLoaded(rt::Event& event);
    void drawnShapeFailed(rt::Event& event);
    void backGroundFailed(rt::Event& event);
    void setUp();
    void openFullScreenOne();
    void onEdited();
    void controllPaperStage();
    void onZoomed();
    void onZoomEnded() {}
    void eraserAll(bool keep = false);
    void onRefresh() { eraserAll(false); }
    void eraserSelects() { selectedTool = 1; }
    void penSelects() { selectedTool = 0; }
    void unLoad();
    void killLastImageLoader();
    /// Starts a picture load of bytes or an address; false for anything else.
    bool startLoad(const rt::Value& source, void (DrawPad::*onLoaded)(rt::Event&), void (DrawPad::*onFailed)(rt::Event&));
    void startDrawing(rt::MouseEvent& event);
    void setThesePoints(rt::MouseEvent& event);
    void stopDrawing(rt::MouseEvent& event);
    void startDragPaper();
    void stopDragPaper();
    void removeStrokeListeners();
    /// Shows or hides the tool bars and sets the pad's own press and tap for the lock as it
    /// stands (a lock asked for while the pictures load holds from set-up on).
    void applyLock();
    void onLockedPress(rt::MouseEvent& event);
    void onLockedTap(rt::MouseEvent& event);
    void zoomLayerAdded();
    rt::Point paperPoint(const rt::MouseEvent& event) const;

    // The full-screen button's state, asked for while the pictures load.
    bool fullScreenButton_ = true;
    bool dragging_ = false;
    // The stage that hears the moves and the release of the stroke or drag in progress.
    rt::WeakRef<rt::Stage> drawingStage_;
    rt::Point exportPlace_;
    // Where the drawing handed to the full-screen editor lay, so it comes back to the same place.
    rt::Point fullScreenPlace_;
};
