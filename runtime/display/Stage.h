#pragma once
// The root of the display list and the device's screen.
//
// The stage's coordinates are the design size's (the size the art was drawn for). The screen is
// the device profile's, in pixels (750 × 1334 for the iPhone profile): in SHOW_ALL the design
// area is scaled uniformly to fit the screen and centred, and stageWidth/stageHeight report the
// design size; in NO_SCALE they report the screen's pixels and nothing is scaled.
//
// The stage draws itself with a painter into a screen-sized picture (or one of a smaller window's
// size) that it keeps from frame to frame once it shows a window (or drawFrame is called), drawing again only what changed; on
// demand (renderImage, writePNG) it draws the whole screen into a new picture. Input comes from
// the window or from the send* members, in stage coordinates:
//
//   stage->sendMouseDown(100, 200);
//   stage->sendMouseUp(100, 200);        // MOUSE_UP, then CLICK when both hit the same object
//   stage->sendTouchBegin(2, 300, 400);  // a second finger
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"

class QImage;

namespace rt {

class InteractiveObject;
class StageFrame;
class StageInput;
class StageOverlay;
class StageWindow;
enum class OverlayPointerPhase;

class Stage : public DisplayObjectContainer {
    RT_OBJECT("rt.display::Stage")
public:
    /// A stage with the current device profile's screen and that size as design size.
    Stage();
    ~Stage() override;

    // ---- size and scaling -----------------------------------------------------------------------

    /// The design size in SHOW_ALL (and the other scaling modes); the screen's pixels in NO_SCALE.
    int stageWidth() const;
    int stageHeight() const;
    int designWidth() const { return designWidth_; }
    int designHeight() const { return designHeight_; }
    void setDesignSize(int width, int height);
    QString scaleMode() const { return scaleMode_; }
    void setScaleMode(const QString& mode);
    /// "" centres; letters T, B, L, R pin the content to those edges.
    QString align() const { return align_; }
    void setAlign(const QString& align);
    /// The screen in pixels; width and height exchange when the orientation turns sideways.
    int fullScreenWidth() const;
    int fullScreenHeight() const;
    /// The screen in portrait pixels (the device profile's, unless changed here).
    void setScreenSize(int width, int height);
    /// From stage coordinates to screen pixels.
    Matrix screenMatrix() const;

    double frameRate() const;
    void setFrameRate(double fps);
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb);

    InteractiveObject* focus() const;
    /// Null drops the focus.
    void setFocus(InteractiveObject* object);

    QString orientation() const { return orientation_; }
    QString deviceOrientation() const { return orientation_; }
    void setOrientation(const QString& orientation);
    bool autoOrients() const { return autoOrients_; }
    void setAutoOrients(bool on) { autoOrients_ = on; }
    static bool supportsOrientationChange() { return true; }

    /// The child the program started with (the main timeline): the first child ever added,
    /// unless set.
    DisplayObject* mainTimeline() const;
    void setMainTimeline(DisplayObject* object);
    /// Starts the program's document class as the runtime does: the object is made by name, put on
    /// this stage as the main timeline, and only then post-constructed, so that its start-up finds
    /// the stage. Null for an unknown class; errors of the start-up reach the caller.
    Ref<DisplayObject> createMainTimeline(const QString& className);

    // The stage has no transform or alpha of its own: those setters do nothing.
    void setX(double) override {}
    void setY(double) override {}
    void setScaleX(double) override {}
    void setScaleY(double) override {}
    void setRotation(double) override {}
    void setAlpha(double) override {}
    void setVisible(bool) override {}

    // ---- drawing --------------------------------------------------------------------------------

    /// The screen as it looks now, drawn in full into a new picture: the background, the display
    /// list and the overlays.
    QImage renderImage();
    /// Brings the kept picture of the screen up to date, drawing only what changed since the last
    /// frame (all of it the first time), and answers it. A stage with a window does this on every
    /// frame; offscreen, see setDrawsFrames.
    const QImage& drawFrame();
    /// The kept picture as of the last frame drawn (null before the first).
    const QImage& frameImage() const;
    /// The areas the last drawFrame drew, in the kept picture's pixels.
    const std::vector<QRect>& lastDrawnAreas() const { return lastDrawn_; }
    /// Keeps the picture at that size (never larger than the screen) from the next frame on,
    /// drawn so rather than drawn in full and filtered down: a window that shows the screen
    /// smaller than the device's pixels asks for its own size. Empty: the screen's size.
    void setPictureSize(const QSize& size);
    /// Makes an offscreen stage draw every frame as a stage with a window does (tests and
    /// benchmarks measure and check frames so).
    void setDrawsFrames(bool on);
    bool drawsFrames() const { return drawsFrames_; }
    /// Writes renderImage() as a PNG file; false (and a log line) when the file cannot be written.
    bool writePNG(const QString& path);
    /// A window is about to show over the whole screen while what lies below it stays still (a
    /// modal window and its shade): from now until the window no longer shows, the stage keeps the
    /// picture of what lies below it, and frames that change only the window (or what lies over
    /// it) draw the window over that picture instead of everything below. A change below is drawn
    /// into that picture as well, so the screen stays what a full redraw shows. Call it before the
    /// window shows; nothing is kept on a stage that does not keep its frames.
    void keepPictureBelow(DisplayObject* cover);
    /// Whether a picture below a window is kept now.
    bool keepsPictureBelow() const;
    void addOverlay(StageOverlay* overlay);
    void removeOverlay(StageOverlay* overlay);

    // ---- the window -----------------------------------------------------------------------------

    /// Opens a window showing the stage (scaled down to fit the desktop), unless the program runs
    /// offscreen. From then on the stage draws every frame in which something changed.
    void showWindow();
    bool hasWindow() const;
    /// Draws every stage whose window needs it (the display's frame hook calls it).
    static void drawWindows();

    // ---- input, in stage coordinates ------------------------------------------------------------

    void sendMouseDown(double x, double y);
    void sendMouseMove(double x, double y);
    void sendMouseUp(double x, double y);
    void sendMouseWheel(double x, double y, int delta);
    void sendTouchBegin(int touchPointID, double x, double y);
    void sendTouchMove(int touchPointID, double x, double y);
    void sendTouchEnd(int touchPointID, double x, double y);
    /// A key: offered to the overlays first; unless one takes it, KEY_DOWN and KEY_UP go to the
    /// application, then KEY_DOWN to the focus (bubbling to the stage). Answers false when a
    /// listener prevented the default action.
    bool sendKeyDown(unsigned keyCode, unsigned charCode = 0, const QString& text = QString());
    void sendKeyUp(unsigned keyCode, unsigned charCode = 0, const QString& text = QString());
    /// Whether the pointer is over a sprite that shows the hand cursor.
    bool pointerOverButton() const;

    /// The pointer in stage coordinates: this stage's, or the last known anywhere for null.
    static Point pointerPosition(const Stage* stage);

    /// Called when a removed subtree held the focus.
    void forgetFocusIn(const DisplayObject* removed);

protected:
    void childAdded(DisplayObject* child) override;
    /// A listener for the stage-video availability hears, soon after it registers, whether the
    /// screen can show video itself.
    void listenerAdded(const QString& type, bool useCapture) override;

private:
    friend class StageFrame;
    friend class StageInput;
    friend class StageWindow;
    bool turned() const;
    static void notePointer(const Point& p);
    /// Offers a pointer to the overlays, topmost first; true when one took it.
    bool offerPointer(OverlayPointerPhase phase, int pointID, double x, double y, int delta);

    int screenWidth_;
    int screenHeight_;
    int designWidth_;
    int designHeight_;
    QString scaleMode_;
    QString align_;
    QString orientation_;
    bool autoOrients_ = false;
    uint32_t color_ = 0xFFFFFF;
    WeakRef<InteractiveObject> focus_;
    WeakRef<DisplayObject> mainTimeline_;
    bool mainTimelineChosen_ = false;
    std::vector<StageOverlay*> overlays_;
    std::unique_ptr<StageInput> input_;
    std::unique_ptr<StageWindow> window_;
    std::unique_ptr<StageFrame> frame_;
    std::vector<QRect> lastDrawn_;
    bool drawsFrames_ = false;
};

}  // namespace rt
