/*
 * Ties the top of the display tree to the screen: it works out size and scale, draws frames, owns
 * the window and passes pointer, touch and key input on. Frames go through a StageFrame made when
 * first needed, and drawWindows() walks a static list of stages that the constructor and
 * destructor maintain. Input is offered to the overlays first and goes further only if none of
 * them takes it.
 */
#include "runtime/display/Stage.h"

#include "runtime/system/ClassRegistry.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

#include "runtime/display/DisplayConstants.h"
#include "runtime/display/DisplayTicker.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/PixelMemory.h"
#include "runtime/display/StageFrame.h"
#include "runtime/display/StageInput.h"
#include "runtime/display/StageOverlay.h"
#include "runtime/display/StageWindow.h"
#include "runtime/media/StageVideoAvailabilityEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {
// Never freed: a stage held by a static (the program's stage manager) goes at exit, after every
// other static, and still takes itself off this list then.
std::vector<Stage*>& liveStages() {
    static auto* s = new std::vector<Stage*>;
    return *s;
}
// The position last given to notePointer(), shared by all stages; pointerPosition() falls back on
// it when a stage has no pointer of its own.
Point& lastPointer() {
    static Point p;
    return p;
}
}  // namespace

// Without a size in the device profile the screen is 750 x 1334. The design size starts equal to
// the screen's, so the first scale is 1. The design sizes are read from the screen members, which
// must therefore be declared before them in the class.
Stage::Stage()
    : screenWidth_(DeviceProfile::current().screenWidth > 0 ? DeviceProfile::current().screenWidth : 750),
      screenHeight_(DeviceProfile::current().screenHeight > 0 ? DeviceProfile::current().screenHeight : 1334),
      designWidth_(screenWidth_), designHeight_(screenHeight_), scaleMode_(StageScaleMode::SHOW_ALL),
      orientation_(StageOrientation::DEFAULT), input_(std::make_unique<StageInput>(*this)) {
    setName(QString());
    DisplayTicker::install();
    liveStages().push_back(this);
}

Stage::~Stage() {
    auto& all = liveStages();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// ---- size and scaling ---------------------------------------------------------------------------

bool Stage::turned() const {
    return orientation_ == StageOrientation::ROTATED_LEFT || orientation_ == StageOrientation::ROTATED_RIGHT;
}

// A quarter turn swaps the sides: a 750 x 1334 screen turned left is 1334 wide and 750 high.
int Stage::fullScreenWidth() const { return turned() ? screenHeight_ : screenWidth_; }

int Stage::fullScreenHeight() const { return turned() ? screenWidth_ : screenHeight_; }

// In no-scale mode the stage is as large as the turned screen; in the other modes it keeps the
// design size whatever the screen is.
int Stage::stageWidth() const { return scaleMode_ == StageScaleMode::NO_SCALE ? fullScreenWidth() : designWidth_; }

int Stage::stageHeight() const { return scaleMode_ == StageScaleMode::NO_SCALE ? fullScreenHeight() : designHeight_; }

void Stage::setDesignSize(int width, int height) {
    // At least 1, because screenMatrix() divides by both sides.
    designWidth_ = std::max(1, width);
    designHeight_ = std::max(1, height);
    invalidateDisplay();
}

void Stage::setScaleMode(const QString& mode) {
    // A name that is none of the four modes is ignored and the current mode stays.
    if (mode != StageScaleMode::SHOW_ALL && mode != StageScaleMode::NO_SCALE && mode != StageScaleMode::EXACT_FIT &&
        mode != StageScaleMode::NO_BORDER)
        return;
    scaleMode_ = mode;
    invalidateDisplay();
}

void Stage::setAlign(const QString& align) {
    // Kept in capitals because screenMatrix() looks for the letters L, R, T and B, so "tl" works
    // like "TL".
    align_ = align.toUpper();
    invalidateDisplay();
}

void Stage::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
    if (window_) window_->fitToScreen();
    invalidateDisplay();
}

// Maps design coordinates to the turned screen. For a 500 x 1000 design on a 1000 x 1000 screen,
// show-all takes the smaller ratio, 1, and leaves 500 spare across, so a centred stage starts at x
// 250. No-border takes the larger ratio, 2, and the picture is 2000 high.
Matrix Stage::screenMatrix() const {
    const double w = fullScreenWidth(), h = fullScreenHeight();
    const double dw = designWidth_, dh = designHeight_;
    double sx = 1, sy = 1;
    if (scaleMode_ == StageScaleMode::SHOW_ALL) sx = sy = std::min(w / dw, h / dh);
    else if (scaleMode_ == StageScaleMode::NO_BORDER) sx = sy = std::max(w / dw, h / dh);
    else if (scaleMode_ == StageScaleMode::EXACT_FIT) sx = w / dw, sy = h / dh;
    // In no-scale mode the stage's coordinates are the screen's, from its top-left corner.
    if (scaleMode_ == StageScaleMode::NO_SCALE) return Matrix();
    // Negative where the picture is larger than the screen: in the no-border example spareY is
    // -1000, and centring moves the picture up by 500 so that top and bottom lose the same amount.
    const double spareX = w - dw * sx, spareY = h - dh * sy;
    // L is looked for before R, and T before B; with neither letter of a pair the picture is
    // centred in that direction.
    const double tx = align_.contains(QLatin1Char('L')) ? 0 : align_.contains(QLatin1Char('R')) ? spareX : spareX / 2;
    const double ty = align_.contains(QLatin1Char('T')) ? 0 : align_.contains(QLatin1Char('B')) ? spareY : spareY / 2;
    return Matrix(sx, 0, 0, sy, tx, ty);
}

double Stage::frameRate() const { return Clock::frameRate(); }

void Stage::setFrameRate(double fps) {
    // Written as a negation so that NaN is refused along with zero and negative rates. The rate
    // belongs to the clock, not to one stage.
    if (!(fps > 0)) return;
    Clock::setFrameRate(std::min(fps, 1000.0));
}

void Stage::setColor(uint32_t rgb) {
    // Drops the bits above the colour: 0xFF336699 is kept as 0x336699.
    color_ = rgb & 0xFFFFFF;
    invalidateDisplay();
}

InteractiveObject* Stage::focus() const { return focus_.unsafeGet(); }

void Stage::setFocus(InteractiveObject* object) { focus_.reset(object); }

// Clears the focus when the removed object is the focused one or an ancestor of it. The parent
// links from the focus up to the removed object must still be in place when this is called.
void Stage::forgetFocusIn(const DisplayObject* removed) {
    InteractiveObject* f = focus_.unsafeGet();
    if (!f || !removed) return;
    for (const DisplayObject* o = f; o; o = o->parent())
        if (o == removed) {
            focus_ = WeakRef<InteractiveObject>();
            return;
        }
}

void Stage::setOrientation(const QString& orientation) {
    if (orientation == orientation_) return;
    // A name other than the two quarter turns is kept as well, but counts as not turned.
    orientation_ = orientation;
    if (window_) window_->fitToScreen();
    invalidateDisplay();
}

DisplayObject* Stage::mainTimeline() const { return mainTimeline_.unsafeGet(); }

void Stage::setMainTimeline(DisplayObject* object) {
    mainTimeline_.reset(object);
    // Stays set even if the object is null or goes away later, so a child added afterwards does
    // not take its place.
    mainTimelineChosen_ = true;
}

void Stage::childAdded(DisplayObject* child) {
    // Unless a timeline was chosen before, the first child added becomes the main timeline.
    if (!mainTimelineChosen_) setMainTimeline(child);
}

// ---- drawing ------------------------------------------------------------------------------------

QImage Stage::renderImage() {
    // A fresh picture at the turned screen's size, apart from the one the stage keeps for its
    // window.
    QImage image = PixelMemory::image(fullScreenWidth(), fullScreenHeight(), QImage::Format_ARGB32_Premultiplied);
    StageFrame::drawAll(*this, image);
    return image;
}

const QImage& Stage::drawFrame() {
    // The window's pixel size is passed on before each frame, so the picture follows a window that
    // has been resized.
    if (window_) setPictureSize(window_->pixelSize());
    if (!frame_) frame_ = std::make_unique<StageFrame>(*this);
    lastDrawn_ = frame_->draw();
    return frame_->image();
}

void Stage::setPictureSize(const QSize& size) {
    if (!frame_) frame_ = std::make_unique<StageFrame>(*this);
    frame_->setPictureSize(size);
}

const QImage& Stage::frameImage() const {
    // Static, so that the returned reference stays valid when no frame has been made yet.
    static const QImage none;
    return frame_ ? frame_->image() : none;
}

void Stage::keepPictureBelow(DisplayObject* cover) {
    if (frame_ && cover) frame_->keepBelow(*cover);
}

bool Stage::keepsPictureBelow() const { return frame_ && frame_->keepsBelow(); }

void Stage::setDrawsFrames(bool on) {
    drawsFrames_ = on;
    if (on) drawFrame();
    else if (!window_) frame_.reset();
}

bool Stage::writePNG(const QString& path) {
    const QImage image = renderImage();
    const QByteArray bytes = ImageCodec::encodePng(image, image.rect(), false, false);
    QFile f(path);
    // The encoding is checked before the file is opened, since opening it for writing would empty
    // an existing file. A short write counts as a failure too.
    if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        trace(QStringLiteral("the stage picture could not be written to ") + path);
        return false;
    }
    return true;
}

void Stage::addOverlay(StageOverlay* overlay) {
    // Null and repeated overlays are ignored. The list holds plain pointers, so an overlay must be
    // removed before it is destroyed.
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    overlays_.push_back(overlay);
    overlay->repaintOverlay();
}

void Stage::removeOverlay(StageOverlay* overlay) {
    const auto gone = std::remove(overlays_.begin(), overlays_.end(), overlay);
    if (gone == overlays_.end()) return;
    overlays_.erase(gone, overlays_.end());
    countDisplayChange();
    if (frame_) frame_->overlayRemoved(overlay);
}

// ---- the window ---------------------------------------------------------------------------------

void Stage::showWindow() {
    // A second call does nothing, and on the offscreen platform the stage stays without a window.
    if (window_ || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    window_ = std::make_unique<StageWindow>(this);
    // Statics may keep a stage until the program's very end; its window goes with the
    // application, whose connection to the window system it needs even to be destroyed.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window_.get(),
                     [weak = WeakRef<Stage>(this)] {
                         // The weak reference covers a stage that goes before the application. The
                         // window is the connection's context object, so the connection ends with
                         // it.
                         if (Ref<Stage> stage = weak.lock()) stage->window_.reset();
                     });
    // Drawn before the window is shown, so that a picture is ready when it first paints.
    drawFrame();
    window_->show();
}

bool Stage::hasWindow() const { return window_ != nullptr; }

void Stage::drawWindows() {
    // A copy, since a stage made during a frame would change the list under the loop; such a stage
    // is drawn from the next call on.
    const std::vector<Stage*> stages = liveStages();
    for (Stage* s : stages) {
        // A window that is not exposed gets no picture, but a stage with drawsFrames_ set still
        // draws its frame.
        if (s->window_ && s->window_->isExposed()) {
            s->drawFrame();
            s->window_->showAreas(s->lastDrawn_);
        } else if (s->drawsFrames_) {
            s->drawFrame();
        }
    }
}

// ---- input --------------------------------------------------------------------------------------

void Stage::notePointer(const Point& p) { lastPointer() = p; }

Point Stage::pointerPosition(const Stage* stage) {
    if (stage && stage->input_->hasPointer()) return stage->input_->pointer();
    return lastPointer();
}

bool Stage::offerPointer(OverlayPointerPhase phase, int pointID, double x, double y, int delta) {
    if (overlays_.empty()) return false;
    // Holds the stage until the loop is over, even if an overlay lets go of the last other
    // reference to it.
    Ref<Stage> keep(this);
    // Overlays are asked from the one added last to the first, and the first to return true ends
    // the search. The copy keeps the loop valid when an overlay adds or removes others.
    const std::vector<StageOverlay*> overlays = overlays_;
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        // An overlay that an earlier one removed while taking this point is gone.
        if (std::find(overlays_.begin(), overlays_.end(), *it) == overlays_.end()) continue;
        if ((*it)->overlayPointer(phase, pointID, x, y, delta)) return true;
    }
    return false;
}

void Stage::sendMouseDown(double x, double y) {
    // The mouse is offered under an id of its own, so overlays take mouse and touch through the
    // same call.
    if (!offerPointer(OverlayPointerPhase::Down, StageInput::mouseTouchID, x, y, 0)) input_->mouseDown(x, y);
}
void Stage::sendMouseMove(double x, double y) {
    if (!offerPointer(OverlayPointerPhase::Move, StageInput::mouseTouchID, x, y, 0)) input_->mouseMove(x, y);
}
void Stage::sendMouseUp(double x, double y) {
    if (!offerPointer(OverlayPointerPhase::Up, StageInput::mouseTouchID, x, y, 0)) input_->mouseUp(x, y);
}
void Stage::sendMouseWheel(double x, double y, int delta) {
    if (!offerPointer(OverlayPointerPhase::Wheel, StageInput::mouseTouchID, x, y, delta)) input_->wheel(x, y, delta);
}
void Stage::sendTouchBegin(int id, double x, double y) {
    if (!offerPointer(OverlayPointerPhase::Down, id, x, y, 0)) input_->touchBegin(id, x, y);
}
void Stage::sendTouchMove(int id, double x, double y) {
    if (!offerPointer(OverlayPointerPhase::Move, id, x, y, 0)) input_->touchMove(id, x, y);
}
void Stage::sendTouchEnd(int id, double x, double y) {
    if (!offerPointer(OverlayPointerPhase::Up, id, x, y, 0)) input_->touchEnd(id, x, y);
}

void Stage::listenerAdded(const QString& type, bool) {
    // Only a listener for stage video gets an answer. It is sent through the clock instead of from
    // inside this call, and the weak reference covers a stage that is gone by then.
    if (type != StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY) return;
    // The desktop draws video through the display list; it has no video plane under the stage.
    Clock::schedule(0, [weak = WeakRef<Stage>(this)] {
        if (Ref<Stage> stage = weak.lock())
            stage->dispatchEvent(make<StageVideoAvailabilityEvent>(StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY,
                                                                   false, false, StageVideoAvailability::UNAVAILABLE));
    });
}

// Offers the key to the overlays in the order they were added, then to the native application,
// then to the focused object. The result is true when an overlay took the key; otherwise it is
// true only if both pressKey() and the dispatch returned true.
bool Stage::sendKeyDown(unsigned keyCode, unsigned charCode, const QString& text) {
    Ref<Stage> keep(this);
    const std::vector<StageOverlay*> overlays = overlays_;
    for (StageOverlay* o : overlays)
        if (o->overlayKey(keyCode, charCode, text, true)) return true;
    bool go = NativeApplication::nativeApplication()->pressKey(keyCode, charCode);
    // The focus may be off the stage or on another one; the stage itself then gets the event.
    InteractiveObject* target = focus() && focus()->stage() == this ? focus() : this;
    // The dispatch stands before the && so that the event goes out even when pressKey() returned
    // false.
    go = target->dispatchEvent(make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, charCode, keyCode)) && go;
    return go;
}

void Stage::sendKeyUp(unsigned keyCode, unsigned charCode, const QString& text) {
    Ref<Stage> keep(this);
    const std::vector<StageOverlay*> overlays = overlays_;
    for (StageOverlay* o : overlays)
        if (o->overlayKey(keyCode, charCode, text, false)) return;
    // Unlike a key press, a release is not passed to the native application.
    InteractiveObject* target = focus() && focus()->stage() == this ? focus() : this;
    target->dispatchEvent(make<KeyboardEvent>(KeyboardEvent::KEY_UP, true, false, charCode, keyCode));
}

bool Stage::pointerOverButton() const {
    // Goes up through the parents, so a child of a button sprite shows the hand too; both settings
    // must be on in the same sprite.
    for (DisplayObject* o = input_->over(); o; o = o->parent())
        if (auto* s = dynamic_cast<Sprite*>(o); s && s->buttonMode() && s->useHandCursor()) return true;
    return false;
}

RT_REGISTER_CLASS(Stage, "rt.display::Stage", "rt.display::DisplayObjectContainer")

Ref<DisplayObject> Stage::createMainTimeline(const QString& className) {
    const ClassInfo* info = ClassRegistry::find(className);
    // An unknown class, one without a factory, or one that is no display object gives an empty
    // reference and leaves the stage as it was.
    if (!info || !info->factory) return {};
    Ref<Object> made = info->factory();
    auto* timeline = dynamic_cast<DisplayObject*>(made.get());
    if (!timeline) return {};
    // Chosen before it is added, so childAdded() finds the choice made; postConstruct() comes
    // last, when the timeline has already been added to the stage.
    setMainTimeline(timeline);
    addChild(timeline);
    made->postConstruct();
    return Ref<DisplayObject>(timeline);
}

}  // namespace rt
