/*
 * Runs a drawing surface made of a masked, zoomable paper between two menus. Construction goes
 * through a chain: the background is loaded or taken as it is, then the earlier drawing, and then
 * setUp builds the display, so the paper and menus are null until both are settled. After that,
 * presses on the zoom layer become strokes, and menu events choose tools, drag the paper or open
 * the full-screen editor, whose result is merged back into the paper. Strokes and drags listen on
 * the stage and share one clean-up, which also runs when the pad is removed.
 */
#include "drawPad/DrawPad.h"

#include <limits>

#include "FullScreenDrawPad.h"
#include "Tolvar/myMultiTouch/zoomer2.h"
#include "drawPad/DrawPadMenu.h"
#include "drawPad/Paper.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/Loader.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "sliderMenu/SliderManager.h"

namespace {

// A byte array without bytes does not count as loadable, so an empty earlier drawing skips the
// loader.
bool isLoadable(const rt::Value& v) {
    if (v.isString()) return true;
    if (auto* bytes = v.as<rt::ByteArray>()) return bytes->length() > 0;
    return false;
}

void fillRect(rt::Sprite* sprite, uint32_t color, double alpha, double width, double height) {
    sprite->graphics()->clear();
    sprite->graphics()->beginFill(color, alpha);
    sprite->graphics()->drawRect(0, 0, width, height);
    sprite->graphics()->endFill();
}

}  // namespace

// When neither picture needs loading, the whole chain including setUp finishes inside this
// constructor; otherwise it returns with the paper and menus still null, which is why later
// methods test for them.
DrawPad::DrawPad(uint32_t color, const rt::Rectangle& area, const rt::Value& background, const rt::Value& lastDrawing, bool)
    : myArea(area), backColor(color), eraserColor(color) {
    backMC = rt::make<rt::Sprite>();
    myMask = rt::make<rt::Sprite>();
    paperZoomerArea = rt::make<rt::Sprite>();
    continueSetUp(background, lastDrawing);
}

void DrawPad::setEnableFullScreenButton(bool on) {
    // Kept in the field as well, because the menu may not exist yet; setUp passes the value on.
    fullScreenButton_ = on;
    if (topMenu) topMenu->setEnableFullScreenButton(on);
}

void DrawPad::continueSetUp(const rt::Value& background, const rt::Value& lastDrawing) {
    if (background.isString() || background.as<rt::ByteArray>()) {
        // The earlier drawing waits here while the background loads; both the success and the
        // failure handler pass it to continueSetUp2.
        cashedLastDrawnShape = lastDrawing;
        startLoad(background, &DrawPad::backGroundLoaded, &DrawPad::backGroundFailed);
        return;
    }
    backBitmap = background.ref<rt::BitmapData>();
    continueSetUp2(lastDrawing);
}

// Second step of the chain. It starts after the background has settled because both pictures use
// the single imageLoader, and startLoad discards a load still in progress.
void DrawPad::continueSetUp2(const rt::Value& lastDrawing) {
    if (isLoadable(lastDrawing)) {
        startLoad(lastDrawing, &DrawPad::drawnShapeLoaded, &DrawPad::drawnShapeFailed);
        return;
    }
    drawnBitmap = lastDrawing.ref<rt::BitmapData>();
    setUp();
}

bool DrawPad::startLoad(const rt::Value& source, void (DrawPad::*onLoaded)(rt::Event&),
                        void (DrawPad::*onFailed)(rt::Event&)) {
    killLastImageLoader();
    imageLoader = rt::make<rt::Loader>();
    imageLoader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, onLoaded);
    imageLoader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, this, onFailed);
    if (auto* bytes = source.as<rt::ByteArray>()) imageLoader->loadBytes(bytes->data());
    else imageLoader->load(source.toString());
    return true;
}

namespace {

// Gives null when the loaded content is not a bitmap, so the pad then goes on without that
// picture.
rt::Ref<rt::BitmapData> loadedPicture(rt::Loader* loader) {
    auto* bitmap = loader ? dynamic_cast<rt::Bitmap*>(loader->content()) : nullptr;
    return rt::Ref<rt::BitmapData>(bitmap ? bitmap->bitmapData() : nullptr);
}

}  // namespace

void DrawPad::backGroundLoaded(rt::Event&) {
    // The picture must be taken before killLastImageLoader, which unloads the loader and clears
    // the field.
    backBitmap = loadedPicture(imageLoader.get());
    killLastImageLoader();
    continueSetUp2(cashedLastDrawnShape);
}

void DrawPad::backGroundFailed(rt::Event& event) {
    rt::trace(QStringLiteral("Draw pad background cannot be read, the pad goes on without it :"), event.toString());
    killLastImageLoader();
    continueSetUp2(cashedLastDrawnShape);
}

void DrawPad::drawnShapeLoaded(rt::Event&) {
    drawnBitmap = loadedPicture(imageLoader.get());
    killLastImageLoader();
    setUp();
}

void DrawPad::drawnShapeFailed(rt::Event& event) {
    rt::trace(QStringLiteral("Earlier drawing cannot be read, the pad starts empty :"), event.toString());
    killLastImageLoader();
    setUp();
}

void DrawPad::killLastImageLoader() {
    if (!imageLoader) return;
    // The local reference keeps the loader alive after the field is cleared, until its listeners
    // are off and it is closed. The four removals cover both kinds of load, since the loader does
    // not tell which one it was serving.
    rt::Ref<rt::Loader> loader = imageLoader;
    imageLoader = nullptr;
    loader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &DrawPad::backGroundLoaded);
    loader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &DrawPad::drawnShapeLoaded);
    loader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &DrawPad::backGroundFailed);
    loader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &DrawPad::drawnShapeFailed);
    loader->close();
    loader->unload();
}

void DrawPad::setUp() {
    setX(myArea.x);
    setY(myArea.y);
    const double w = myArea.width, h = myArea.height;

    topMenu = rt::make<DrawPadMenu>(rt::Symbol::forClass(QStringLiteral("drawPad.DrawPadTopMenu")), w);
    bottomMenu = rt::make<DrawPadMenu>(rt::Symbol::forClass(QStringLiteral("drawPad.DrawPadBottomMenu")), w);
    bottomMenu->setX(w);
    bottomMenu->setY(h);
    topMenu->setEnableFullScreenButton(fullScreenButton_);

    fillRect(backMC.get(), backColor, 1, w, h);
    fillRect(myMask.get(), backColor, 1, w, h);
    // The paper keeps the background's own pixel size: the fit has no width.
    myPaper = rt::make<Paper>(backColor, backBitmap.get(), drawnBitmap.get(),
                              rt::Rectangle(0, 0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()));
    // The fill is fully transparent but gives the layer a surface to press on across the whole
    // area. The paper below ignores the mouse, so presses land on this layer, where startDrawing
    // listens.
    fillRect(paperZoomerArea.get(), 0, 0, w, h);
    paperZoomerArea->addChild(myPaper.get());
    myPaper->setMouseEnabled(false);
    myPaper->setMouseChildren(false);
    addChild(backMC.get());
    addChild(myMask.get());
    addChild(paperZoomerArea.get());
    myPaper->setMask(myMask.get());

    controllPaperStage();

    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DrawPad::unLoad);
    paperZoomerArea->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DrawPad::startDrawing);
    for (DrawPadMenu* menu : {topMenu.get(), bottomMenu.get()}) {
        menu->addEventListener(DrawPadMenu::EVENT_DRAG, this, &DrawPad::startDragPaper);
        menu->addEventListener(DrawPadMenu::EVENT_PEN, this, &DrawPad::penSelects);
        menu->addEventListener(DrawPadMenu::EVENT_ERASER, this, &DrawPad::eraserSelects);
        menu->addEventListener(DrawPadMenu::EVENT_REFRESH, this, &DrawPad::onRefresh);
    }
    topMenu->addEventListener(DrawPadMenu::EVENT_FULL, this, &DrawPad::openFullScreenOne);

    // Places the paper without clearing it, so an earlier drawing survives.
    eraserAll(true);
    // The menus are added last so that they lie over the paper.
    addChild(topMenu.get());
    addChild(bottomMenu.get());
    // A lock asked for while pictures were loading was merely recorded, as applyLock does nothing
    // without menus; it takes effect here.
    if (isLock) applyLock();
}

void DrawPad::controllPaperStage() {
    // Registered again each time the pad comes to the stage: the zoom forgets what leaves it.
    paperZoomerArea->addEventListener(rt::Event::ADDED_TO_STAGE, this, &DrawPad::zoomLayerAdded);
    // A layer that is already on the stage gets no ADDED_TO_STAGE for this arrival, so the zoom is
    // registered directly.
    if (paperZoomerArea->stage()) zoomLayerAdded();
}

void DrawPad::zoomLayerAdded() {
    // The zoom holds a weak reference, so its callback does not keep a discarded pad alive.
    rt::WeakRef<DrawPad> self(this);
    zoomer2::zoomAct(
        paperZoomerArea.get(), rt::Rectangle(0, 0, myArea.width, myArea.height),
        [self] {
            if (rt::Ref<DrawPad> pad = self.lock()) pad->onZoomed();
        },
        {}, true, 5);
}

// Drops the open stroke, so the first finger of a zoom gesture does not leave a line behind.
void DrawPad::onZoomed() {
    if (myPaper) myPaper->canselCurrentOpenDraw();
}

// Clears the paper unless `keep` is true, and in both cases puts it back at its starting place. In
// an area 400 wide, a paper 300 wide goes to x = 50 and one 600 wide to x = -100, overhanging both
// sides equally.
void DrawPad::eraserAll(bool keep) {
    if (!myPaper) return;
    if (!keep) myPaper->clear();
    const double pw = myPaper->width(), ph = myPaper->height();
    myPaper->setX(pw == 0 || ph == 0 ? 0 : (myArea.width - pw) / 2);
    // With the menu hidden, as under a lock, the paper moves up to the top edge.
    myPaper->setY(topMenu && topMenu->visible() ? topMenu->height() : 0);
}

// Converting from stage coordinates takes the paper's current zoom and drag into account, so the
// line falls under the pointer.
rt::Point DrawPad::paperPoint(const rt::MouseEvent& event) const {
    return myPaper->globalToLocal(rt::Point(event.stageX, event.stageY));
}

void DrawPad::startDrawing(rt::MouseEvent& event) {
    if (isLock || !myPaper || !stage()) return;
    const rt::Point p = paperPoint(event);
    // The eraser is a stroke too: it goes through the same startDraw, with the eraser colour, the
    // background picture and the last flag set.
    if (selectedTool == 1) myPaper->startDraw(eraserColor, topMenu->thickness, p.x, p.y, backBitmap.get(), true);
    else myPaper->startDraw(topMenu->color, topMenu->thickness, p.x, p.y, nullptr, false);
    // The stage is remembered because the listeners must come off the same one later, when the pad
    // may have left it. Listening there rather than on the layer lets a stroke go on, and end,
    // outside the pad.
    drawingStage_.reset(stage());
    stage()->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &DrawPad::setThesePoints);
    stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &DrawPad::stopDrawing);
}

void DrawPad::setThesePoints(rt::MouseEvent& event) {
    const rt::Point p = paperPoint(event);
    myPaper->lineTo(p.x, p.y);
}

void DrawPad::stopDrawing(rt::MouseEvent&) {
    removeStrokeListeners();
    myPaper->stopDraw();
}

// Serves strokes and drags alike, and does nothing when the remembered stage is gone or was not
// set.
void DrawPad::removeStrokeListeners() {
    if (rt::Ref<rt::Stage> s = drawingStage_.lock()) {
        s->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &DrawPad::setThesePoints);
        s->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DrawPad::stopDrawing);
        s->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DrawPad::stopDragPaper);
    }
    drawingStage_.reset(nullptr);
}

void DrawPad::startDragPaper() {
    if (!myPaper || !stage()) return;
    // Holds the slider menu still during the drag; stopDragPaper or unLoad releases it, guided by
    // dragging_.
    SliderManager::lock(true);
    dragging_ = true;
    // The press that began this drag may have opened a stroke, which must not follow the moving
    // paper.
    myPaper->canselCurrentOpenDraw();
    myPaper->startDrag(false);
    drawingStage_.reset(stage());
    stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &DrawPad::stopDragPaper);
}

void DrawPad::stopDragPaper() {
    removeStrokeListeners();
    // The flag ties unLock to a drag that was really started, so a repeated call does not release
    // the slider again.
    if (!dragging_) return;
    dragging_ = false;
    SliderManager::unLock();
    myPaper->stopDrag();
}

void DrawPad::onLockedPress(rt::MouseEvent&) { startDragPaper(); }

void DrawPad::onLockedTap(rt::MouseEvent&) { openFullScreenOne(); }

void DrawPad::openFullScreenOne() {
    if (!myPaper) return;
    rt::Ref<rt::Bitmap> drawing = myPaper->exportBitmap(false, false, uint32_t(resolution));
    // Remembered for onEdited, which needs it to put the edited picture back in paper coordinates.
    fullScreenPlace_ = rt::Point(drawing->x(), drawing->y());
    rt::WeakRef<DrawPad> self(this);
    FullScreenDrawPad::edit(backColor, rt::Value(backBitmap), rt::Value(rt::Ref<rt::BitmapData>(drawing->bitmapData())), [self] {
        if (rt::Ref<DrawPad> pad = self.lock()) pad->onEdited();
    });
}

void DrawPad::onEdited() {
    // Without a result from the editor the paper and its zoom stay as they are.
    rt::Ref<rt::BitmapData> edited = FullScreenDrawPad::export_(false, false);
    if (!edited || !myPaper) return;
    // The drawing comes back where it was: the editor's picture lies where the handed-over one
    // was put (its paper's origin) plus where the editor's export found the drawing.
    const rt::Point place = FullScreenDrawPad::exportPlace();
    auto picture = rt::make<rt::Bitmap>(edited.get(), rt::PixelSnapping::AUTO, true);
    // A drawing handed over from (30, 40) and found by the editor's export at (5, -8) returns to
    // (35, 32).
    picture->setX(fullScreenPlace_.x + place.x);
    picture->setY(fullScreenPlace_.y + place.y);
    myPaper->importBitmap(picture.get());
    zoomer2::resetZoom(paperZoomerArea.get());
}

rt::Ref<rt::BitmapData> DrawPad::export_(bool crop, bool withBackground) {
    if (!myPaper) return nullptr;
    rt::Ref<rt::Bitmap> picture = myPaper->exportBitmap(crop, withBackground, 1);
    // The bitmap data has no position of its own, so the place where the drawing was found is
    // stored beside it.
    exportPlace_ = rt::Point(picture->x(), picture->y());
    return rt::Ref<rt::BitmapData>(picture->bitmapData());
}

void DrawPad::lock(bool drag, bool fullScreen) {
    isLock = true;
    isLock_enableMouseDrag = drag;
    isLock_enableFullScreenEditor = fullScreen;
    applyLock();
}

void DrawPad::unLock() {
    isLock = false;
    applyLock();
}

// Brings menus and listeners in line with the lock flags. Both listeners come off before the
// wanted ones go on, so calling lock again with other options leaves no old one behind.
void DrawPad::applyLock() {
    if (!topMenu) return;
    topMenu->setVisible(!isLock);
    bottomMenu->setVisible(!isLock);
    backMC->setMouseEnabled(!isLock);
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DrawPad::onLockedPress);
    removeEventListener(rt::MouseEvent::CLICK, this, &DrawPad::onLockedTap);
    if (isLock && isLock_enableMouseDrag) addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DrawPad::onLockedPress);
    if (isLock && isLock_enableFullScreenEditor) addEventListener(rt::MouseEvent::CLICK, this, &DrawPad::onLockedTap);
    // Must follow the visibility change above, since the paper's top depends on whether the menu
    // shows; the drawing is kept.
    eraserAll(true);
}

void DrawPad::unLoad() {
    // A stroke or drag in progress ends here; the pad itself stays ready to come back.
    const bool wasDragging = dragging_;
    removeStrokeListeners();
    // An unfinished stroke is closed with stopDraw, as on a normal release, rather than cancelled
    // as zooming does.
    if (myPaper && myPaper->draw) myPaper->stopDraw();
    if (myPaper) myPaper->stopDrag();
    dragging_ = false;
    // Released just when a drag had locked it; otherwise the slider menu would stay locked after
    // the pad is gone.
    if (wasDragging) SliderManager::unLock();
}

RT_REGISTER_CLASS(DrawPad, "drawPad.DrawPad", "rt.display.Sprite")
