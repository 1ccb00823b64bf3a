#include "runtime/display/StageFrame.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/display/BitmapFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayRenderer.h"
#include "runtime/display/PixelMemory.h"
#include "runtime/display/RenderContext.h"
#include "runtime/display/RenderThread.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOverlay.h"

namespace rt {

namespace {

std::vector<StageFrame*>& keptFrames() {
    static auto* frames = new std::vector<StageFrame*>;
    return *frames;
}

// Antialiased edges, smoothed pictures and hairlines reach a pixel or so past the bounds.
constexpr int edgeMargin = 2;
// Past this many separate areas a frame draws the one area around them all.
constexpr size_t maxSeparateAreas = 48;
// A frame draws at most this many areas, each with one pass over the display list.
constexpr size_t maxAreasDrawn = 6;
// The memory kept ready for the captions of a window that opens for the first time.
constexpr size_t captionsOfAWindow = 8 * 1024 * 1024;
// Past this many changed objects a frame draws the whole screen.
constexpr size_t maxListedChanges = 4096;

qint64 areaOf(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// The pixels a rectangle of the screen covers, widened by `margin`; false when it lies outside
// `screen` or is not a number.
bool pixelsOf(const QRectF& r, int margin, const QRect& screen, QRect& out) {
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) || !std::isfinite(r.height()))
        return false;
    const QRectF near = r.adjusted(-margin, -margin, margin, margin).intersected(QRectF(screen));
    if (near.isEmpty()) return false;
    out = near.toAlignedRect().intersected(screen);
    return !out.isEmpty();
}

// Joins areas that touch or lie close, then the pairs that waste least, until few are left.
std::vector<QRect> joined(std::vector<QRect> areas) {
    if (areas.size() > maxSeparateAreas) {
        QRect all;
        for (const QRect& r : areas) all = all.united(r);
        return {all};
    }
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < areas.size() && !again; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const QRect both = areas[i].united(areas[j]);
                if (areas[i].adjusted(-8, -8, 8, 8).intersects(areas[j]) ||
                    areaOf(both) * 4 <= (areaOf(areas[i]) + areaOf(areas[j])) * 5) {
                    areas[i] = both;
                    areas.erase(areas.begin() + std::ptrdiff_t(j));
                    again = true;
                    break;
                }
            }
    }
    while (areas.size() > maxAreasDrawn) {
        size_t bestI = 0, bestJ = 1;
        qint64 bestWaste = -1;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const qint64 waste = areaOf(areas[i].united(areas[j])) - areaOf(areas[i]) - areaOf(areas[j]);
                if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, bestI = i, bestJ = j;
            }
        areas[bestI] = areas[bestI].united(areas[bestJ]);
        areas.erase(areas.begin() + std::ptrdiff_t(bestJ));
    }
    return areas;
}

QTransform screenTransform(const Stage& stage) { return stage.screenMatrix().toQTransform(); }

// Whether `object` is `cover` or lies inside it.
bool inside(const DisplayObject& object, const DisplayObject& cover) {
    for (const DisplayObject* a = &object; a; a = a->parent())
        if (a == &cover) return true;
    return false;
}

// Whether the object is drawn as a group of its own, with what lies below it (filters, a blend
// mode, or a child that erases): what lies below its children is then not separate from them.
bool drawnAsGroup(const DisplayObject& o) {
    if (!o.filters().empty() || (!o.blendMode().isEmpty() && o.blendMode() != BlendMode::NORMAL)) return true;
    if (const auto* kids = o.childList())
        for (const auto& c : *kids)
            if (c->blendMode() == BlendMode::ERASE || c->blendMode() == BlendMode::ALPHA) return true;
    return false;
}

// Whether anything drawn after the cover is visible.
bool anythingVisibleAfter(const DisplayObject& cover) {
    for (const DisplayObject* a = &cover; a->parent(); a = a->parent()) {
        const auto& siblings = *a->parent()->childList();
        bool after = false;
        for (const auto& s : siblings) {
            if (after && s->visible()) return true;
            after = after || s.get() == a;
        }
    }
    return false;
}

}  // namespace

// The picture of what lies below a cover (a window over the whole screen), kept while the cover
// shows: frames that change only the cover draw it over this picture rather than drawing
// everything below it again. What changes below is drawn into it as it is into the screen.
struct StageFrame::Cover {
    WeakRef<DisplayObject> object;
    QImage below;
    std::vector<QRect> pending;  // areas of it to draw again
    bool all = true;             // all of it is to be drawn
};

// Where an object sits in its tree, for finding what of the screen it covers.
struct StageFrame::Placement {
    const DisplayObject* top = nullptr;
    bool shown = true;    // it and every ancestor visible
    bool inMask = false;  // it or an ancestor serves as a mask: it is not drawn itself
    QTransform toTop;     // from the object's space to the top of its tree
    int pad = 0;          // how far the filters on the way spread it, in pixels
    std::vector<const DisplayObject*> masks;  // its own and its ancestors'
};

StageFrame::StageFrame(Stage& stage) : stage_(stage) { keptFrames().push_back(this); }

StageFrame::~StageFrame() {
    cover_.reset();
    auto& all = keptFrames();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    forgetChanges();
}

void StageFrame::forgetChanges() {
    for (const auto& weak : changed_)
        if (const Ref<DisplayObject> object = weak.lock()) object->damageNoted_ = false;
    changed_.clear();
}

void StageFrame::redrawAll() {
    all_ = true;
    pending_.clear();
    if (cover_) {
        cover_->all = true;
        cover_->pending.clear();
    }
    forgetChanges();
}

bool StageFrame::anyKept() { return !keptFrames().empty(); }

void StageFrame::damageEverywhere() {
    for (StageFrame* f : keptFrames()) f->redrawAll();
}

StageFrame::Placement StageFrame::placementOf(const DisplayObject& object) {
    Placement p;
    for (const DisplayObject* a = &object; a; a = a->parent()) {
        if (!a->visible()) p.shown = false;
        if (a->isMask()) p.inMask = true;
        for (const auto& f : a->filters()) p.pad += f->padding();
        if (a->mask()) p.masks.push_back(a->mask());
        p.toTop = p.toTop * a->localMatrix().toQTransform();
        p.top = a;
    }
    return p;
}

StageFrame* StageFrame::keptBy(const DisplayObject* top) {
    for (StageFrame* f : keptFrames())
        if (&f->stage_ == top) return f;
    return nullptr;
}

bool StageFrame::areaOf(const DisplayObject& object, const Placement& p, QRect& out) const {
    Rectangle b;
    if (!object.localBounds(true, b)) return false;
    const QTransform toPicture = pictureTransform();
    const QRect screen = pictureRect();
    if (!pixelsOf((p.toTop * toPicture).mapRect(QRectF(b.x, b.y, b.width, b.height)), edgeMargin + p.pad, screen, out))
        return false;
    // A mask lets nothing through outside its own bounds.
    for (const DisplayObject* mask : p.masks) {
        QRect through;
        if (!mask->localBounds(true, b) ||
            !pixelsOf((mask->concatenatedMatrix().toQTransform() * toPicture).mapRect(QRectF(b.x, b.y, b.width, b.height)),
                      edgeMargin, screen, through))
            return false;
        out &= through;
    }
    return !out.isEmpty();
}

void StageFrame::damage(const QRect& area) {
    if (all_ || area.isEmpty()) return;
    // Many small changes in one frame are drawn as the area around them all.
    if (pending_.size() >= 4 * maxSeparateAreas) pending_ = joined(std::move(pending_));
    pending_.push_back(area);
}

void StageFrame::damage(const QRect& area, const DisplayObject& changed) {
    damage(area);
    if (!cover_ || cover_->all || area.isEmpty()) return;
    const Ref<DisplayObject> cover = cover_->object.lock();
    if (cover && inside(changed, *cover)) return;
    if (cover_->pending.size() >= 4 * maxSeparateAreas) cover_->pending = joined(std::move(cover_->pending));
    cover_->pending.push_back(area);
}

void StageFrame::noteChange(DisplayObject& object, bool drawnNow) {
    const Placement p = placementOf(object);
    if (p.inMask) {
        // A mask's change changes what the objects it masks show.
        for (const DisplayObject* a = &object; a; a = a->parent())
            if (a->isMask()) {
                const std::vector<DisplayObject*> users = a->maskUsers();
                for (DisplayObject* user : users) user->noteDamage();
            }
    }
    StageFrame* frame = keptBy(p.top);
    // A frame that draws everything anyway needs no areas.
    if (!frame || frame->all_) return;
    // So many changes are a new screen: it is drawn whole rather than area by area.
    if (frame->changed_.size() >= maxListedChanges) {
        frame->redrawAll();
        return;
    }
    object.damageNoted_ = true;
    frame->changed_.emplace_back(&object);
    QRect area;
    if (drawnNow && p.shown && !p.inMask && frame->areaOf(object, p, area)) frame->damage(area, object);
}

void StageFrame::collectChanges() {
    const std::vector<WeakRef<DisplayObject>> changed = std::move(changed_);
    changed_.clear();
    for (const auto& weak : changed) {
        const Ref<DisplayObject> object = weak.lock();
        if (!object) continue;
        object->damageNoted_ = false;
        const Placement p = placementOf(*object);
        // An object that went over to another stage that keeps its picture shows there now.
        StageFrame* frame = p.top == &stage_ ? this : keptBy(p.top);
        QRect area;
        if (frame && p.shown && !p.inMask && frame->areaOf(*object, p, area)) frame->damage(area, *object);
    }
}

void StageFrame::collectOverlays() {
    const QTransform toPicture = pictureTransform();
    for (StageOverlay* overlay : stage_.overlays_) {
        const Rectangle a = overlay->overlayArea();
        QRect now;
        if (!pixelsOf(toPicture.mapRect(QRectF(a.x, a.y, a.width, a.height)), edgeMargin, pictureRect(), now))
            now = QRect();
        QRect& last = overlayAreas_[overlay];
        if (overlay->repaintDue_ || now != last) {
            damage(last);
            damage(now);
        }
        overlay->repaintDue_ = false;
        last = now;
    }
}

void StageFrame::overlayRemoved(StageOverlay* overlay) {
    auto it = overlayAreas_.find(overlay);
    if (it == overlayAreas_.end()) return;
    damage(it->second);
    overlayAreas_.erase(it);
}

QRect StageFrame::pictureRect() const {
    const QSize screen(stage_.fullScreenWidth(), stage_.fullScreenHeight());
    return QRect(QPoint(0, 0), pictureSize_.isEmpty() ? screen : pictureSize_.boundedTo(screen));
}

QTransform StageFrame::pictureTransform() const {
    const QRect picture = pictureRect();
    return screenTransform(stage_) * QTransform::fromScale(double(picture.width()) / stage_.fullScreenWidth(),
                                                           double(picture.height()) / stage_.fullScreenHeight());
}

void StageFrame::setPictureSize(const QSize& size) { pictureSize_ = size; }

std::vector<QRect> StageFrame::draw() {
    const QRect screen = pictureRect();
    if (image_.size() != screen.size()) {
        image_ = PixelMemory::image(screen.width(), screen.height(), QImage::Format_ARGB32_Premultiplied, true);
        all_ = true;
        cover_.reset();
    }
    // A window that comes up over the screen takes two pictures of its size at once: the picture
    // below it and its background at the screen's scale, and a picture for each caption it shows.
    // Made in the frame, their memory would cost more than drawing them. They are made ready once
    // the stage has drawn for two seconds or a hundred frames: during the start the processor has
    // more urgent work, and no window comes up before the first form shows. Asked for in every
    // frame after, so that they stay the memory last asked for, never the first given up.
    if (!sinceFirstFrame_.isValid()) sinceFirstFrame_.start();
    if (++framesDrawn_ > 100 || sinceFirstFrame_.elapsed() >= 2000) {
        PixelMemory::keepReady(screen.width(), screen.height(), QImage::Format_ARGB32_Premultiplied, 2);
        PixelMemory::keepSpares(captionsOfAWindow);
    }
    collectChanges();
    collectOverlays();
    std::vector<QRect> areas;
    if (all_ || wholeAgain_) areas.push_back(screen);
    else areas = joined(std::move(pending_));
    pending_.clear();
    all_ = false;
    wholeAgain_ = false;
    if (!areas.empty()) {
        if (coverUsable()) paintWithCover(areas);
        else paint(stage_, image_, pictureTransform(), areas);
    }
    // Once the cover no longer shows, what lies below it is the screen again.
    if (cover_) {
        const Ref<DisplayObject> cover = cover_->object.lock();
        if (!cover || !placementOf(*cover).shown) dropCover();
    }
    return areas;
}

void StageFrame::keepBelow(DisplayObject& cover) {
    dropCover();
    cover_ = std::make_unique<Cover>();
    cover_->object = &cover;
    if (!coverUsable()) return;
    // The last frame's picture is what lies below the cover when neither the cover nor anything
    // drawn after it shows in it; the areas still to be drawn are to be drawn there too. (A
    // picture taken over by a cover since the last frame holds no frame yet: all of it is drawn.)
    const Placement p = placementOf(cover);
    if (all_ || wholeAgain_ || image_.isNull() || (p.shown && cover.alpha() > 0) || anythingVisibleAfter(cover)) return;
    // The last frame's picture becomes the picture below; the screen's picture is drawn anew
    // from it at the next frame, as the window over it changes most of the screen anyway.
    cover_->below = std::exchange(image_, belowPicture(pictureRect()));
    wholeAgain_ = true;
    cover_->pending = pending_;
    for (const auto& [overlay, area] : overlayAreas_) cover_->pending.push_back(area);
    cover_->all = false;
}

bool StageFrame::coverUsable() {
    if (!cover_) return false;
    const Ref<DisplayObject> cover = cover_->object.lock();
    bool usable = cover && placementOf(*cover).top == &stage_;
    for (const DisplayObject* a = usable ? cover->parent() : nullptr; a && usable; a = a->parent())
        usable = !drawnAsGroup(*a) && !a->mask();
    if (!usable) dropCover();
    return usable;
}

void StageFrame::dropCover() {
    if (!cover_) return;
    if (!cover_->below.isNull()) spareBelow_ = std::move(cover_->below);
    cover_.reset();
}

QImage StageFrame::belowPicture(const QRect& screen) {
    QImage picture = std::move(spareBelow_);
    spareBelow_ = QImage();
    if (picture.size() == screen.size() && picture.isDetached()) return picture;
    return PixelMemory::image(screen.width(), screen.height(), QImage::Format_ARGB32_Premultiplied);
}

void StageFrame::paintWithCover(const std::vector<QRect>& areas) {
    Cover& c = *cover_;
    const QRect screen = pictureRect();
    if (c.below.size() != screen.size()) {
        c.below = belowPicture(screen);
        c.all = true;
    }
    const std::vector<QRect> belowAreas = c.all ? std::vector<QRect>{screen} : joined(std::move(c.pending));
    c.pending.clear();
    c.all = false;
    DrawnPart part;
    part.cover = c.object.lock().get();
    for (const DisplayObject* a = part.cover->parent(); a; a = a->parent()) part.ancestors.push_back(a);
    part.below = true;
    const QTransform toPicture = pictureTransform();
    if (!belowAreas.empty()) paint(stage_, c.below, toPicture, belowAreas, &part);
    part.below = false;
    paint(stage_, image_, toPicture, areas, &part, &c.below);
}

void StageFrame::drawAll(Stage& stage, QImage& image) { paint(stage, image, screenTransform(stage), {image.rect()}); }

void StageFrame::paint(Stage& stage, QImage& image, const QTransform& toScreen, const std::vector<QRect>& areas,
                       DrawnPart* part, const QImage* base) {
    RenderThread::run([&] {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        RenderContext ctx;
        ctx.painter = &p;
        ctx.transform = toScreen;
        ctx.globalToDevice = toScreen;
        ctx.part = part;
        const std::vector<Ref<DisplayObject>> children = *stage.childList();
        for (const QRect& area : areas) {
            p.save();
            p.setClipRect(area);
            if (base) {
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(area.topLeft(), *base, area);
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            } else {
                p.fillRect(area, QColor::fromRgb(stage.color()));
            }
            ctx.cull = area;
            if (part) part->reached = false;
            for (const auto& c : children) {
                DisplayRenderer::renderChild(*c, ctx);
                if (part && part->below && part->reached) break;
            }
            p.restore();
        }
    });
    // Overlays are native views whose parts belong to the main thread: they paint here, over
    // everything (never into the picture below a cover).
    const std::vector<StageOverlay*> overlays = stage.overlays_;
    if (overlays.empty() || (part && part->below)) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRect& area : areas)
        for (StageOverlay* o : overlays) {
            p.save();
            p.setClipRect(area);
            p.setTransform(toScreen);
            o->paintOverlay(p);
            p.restore();
        }
}

void StageOverlay::repaintOverlay() {
    repaintDue_ = true;
    DisplayObject::countDisplayChange();
}

}  // namespace rt
