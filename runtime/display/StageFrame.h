#pragma once
// What a stage keeps between frames: the picture it drew last (its back buffer) and the areas
// that changed since. A display object reports a change before it happens, with the area it is
// drawn over; at the next frame the stage adds the area each changed object covers then, and
// draws only those areas again: everything else of the picture stays as it was. Whatever was
// changed, the picture equals a full redraw of the stage.
//
// A stage keeps a frame once it shows a window or draws frames offscreen (tests, benchmarks);
// until some stage does, changes cost nothing but a counter.
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/core/Ref.h"

class QPainter;
class QTransform;

namespace rt {

class DisplayObject;
class DrawnPart;
class Stage;
class StageOverlay;

class StageFrame {
public:
    explicit StageFrame(Stage& stage);
    ~StageFrame();
    StageFrame(const StageFrame&) = delete;
    StageFrame& operator=(const StageFrame&) = delete;

    /// Draws again what changed since the last frame (all of it the first time); answers the
    /// areas drawn, in the picture's pixels (none when nothing changed).
    std::vector<QRect> draw();
    /// The picture as of the last frame drawn.
    const QImage& image() const { return image_; }
    /// Draws the picture at that size (never larger than the screen) from the next frame on: a
    /// window that shows the screen smaller has it drawn at its own size rather than drawn in full
    /// and then filtered down. Empty: the screen's size.
    void setPictureSize(const QSize& size);
    /// Draws the whole screen as it looks now into `image` (of the screen's size).
    static void drawAll(Stage& stage, QImage& image);

    /// Whether some stage keeps its picture (and so listens to changes).
    static bool anyKept();
    /// A change no object answers for: every kept picture is drawn anew in full.
    static void damageEverywhere();
    /// Called before `object` changes (or, `drawnNow` false, as it is put on the display list):
    /// notes the area it is drawn over now, and lists it for the area it covers at the next frame.
    static void noteChange(DisplayObject& object, bool drawnNow);
    /// An overlay went away: the area it painted is drawn again.
    void overlayRemoved(StageOverlay* overlay);
    /// Keeps the picture of what lies below `cover` (see Stage::keepPictureBelow).
    void keepBelow(DisplayObject& cover);
    /// Whether a picture below a cover is kept now (for tests).
    bool keepsBelow() const { return cover_ != nullptr; }

private:
    struct Placement;
    struct Cover;
    static Placement placementOf(const DisplayObject& object);
    static StageFrame* keptBy(const DisplayObject* top);
    bool areaOf(const DisplayObject& object, const Placement& placement, QRect& out) const;
    void damage(const QRect& area);
    /// Damages the area, and the picture below the cover too unless the change is the cover's.
    void damage(const QRect& area, const DisplayObject& changed);
    /// Whether the cover can still be drawn over the picture below it; drops it when not.
    bool coverUsable();
    void dropCover();
    /// A picture of the screen's size for what lies below a cover.
    QImage belowPicture(const QRect& screen);
    void paintWithCover(const std::vector<QRect>& areas);
    /// The whole screen is drawn again at the next frame: the areas and changes noted so far go.
    void redrawAll();
    void forgetChanges();
    void collectChanges();
    void collectOverlays();
    /// The picture's pixels, and the stage's coordinates to them.
    QRect pictureRect() const;
    QTransform pictureTransform() const;
    /// Draws the areas of the picture into `image` with one painter: all of the display list, or
    /// the part given, over the picture `base` (the stage's colour when null).
    static void paint(Stage& stage, QImage& image, const QTransform& toScreen, const std::vector<QRect>& areas,
                      DrawnPart* part = nullptr, const QImage* base = nullptr);

    Stage& stage_;
    QImage image_;
    QRect screen_;                       // the screen in pixels, as of the last frame
    QSize pictureSize_;                  // asked for by a window; empty: the screen's
    QElapsedTimer sinceFirstFrame_;
    quint64 framesDrawn_ = 0;
    std::vector<QRect> pending_;         // areas to draw again, in screen pixels
    bool all_ = true;                    // the whole screen is to be drawn again
    bool wholeAgain_ = false;            // so is the picture, though changes are still listed
    std::vector<WeakRef<DisplayObject>> changed_;
    std::unordered_map<StageOverlay*, QRect> overlayAreas_;  // as last painted
    std::unique_ptr<Cover> cover_;
    QImage spareBelow_;  // the last cover's picture, for the next one
};

}  // namespace rt
