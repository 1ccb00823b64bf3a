/*
 * Records drawing commands as a list of fills and strokes and replays that list for painting,
 * bounds, hit tests and clip shapes. Commands extend an open fill and an open stroke in State,
 * which become finished items when the fill ends or the line style changes. Readers go through
 * shownItems, which adds the open parts to the finished ones without closing them. Each command
 * calls willChange before it touches the state and State::changed after it. Bitmaps used as paint
 * are watched on behalf of the owner, so a new bitmap paint must be followed by watchPictures.
 */
#include "runtime/display/Graphics.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/PictureTriangle.h"
#include "runtime/display/RenderContext.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {

// How a fill or a stroke is painted.
struct Paint {
    // `kind` decides which of the fields below are read; the others keep their defaults.
    enum Kind { Solid, Gradient, Picture } kind = Solid;
    uint32_t rgb = 0;
    double alpha = 1;
    // gradient
    bool radial = false;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    QString spread;
    double focal = 0;
    // gradient box or bitmap placement
    Matrix matrix;
    // bitmap
    Ref<BitmapData> bitmap;
    bool repeat = true;
    bool smooth = false;
};

// `thickness` is between 0 and 255 when it comes from lineStyle, and 0 means a hairline. Stroke
// paints can be gradients or bitmaps as well as plain colours.
struct Line {
    double thickness = 0;
    Paint paint;
    bool scales = true;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    double miterLimit = 3;
};

// One step of the drawing. `fill` tells whether `paint` or `line.paint` applies, so code that
// needs the paint has to choose by it.
struct Item {
    bool fill = true;
    Paint paint;  // fills
    Line line;    // strokes
    QPainterPath path;
    // Zero-length segments: the painter drops them, but round and square caps still show a dot.
    std::vector<QPointF> dots;
    // It is stored on the items of State::shown, so it lasts until the next change rebuilds that
    // list.
    mutable std::optional<QPainterPath> outline;  // filled area of a stroke, made when first hit
};

Paint gradientPaint(const QString& type, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                    const std::vector<double>& ratios, const std::optional<Matrix>& matrix, const QString& spread,
                    double focal) {
    Paint p;
    p.kind = Paint::Gradient;
    p.radial = type == GradientType::RADIAL;
    p.colors = colors;
    p.alphas = alphas;
    p.ratios = ratios;
    p.spread = spread;
    // A focal point outside -1 to 1 would lie beyond the circle of the gradient.
    p.focal = std::clamp(focal, -1.0, 1.0);
    if (matrix) p.matrix = *matrix;
    return p;
}

Paint bitmapPaint(BitmapData* bitmap, const std::optional<Matrix>& matrix, bool repeat, bool smooth) {
    Paint p;
    p.kind = Paint::Picture;
    p.bitmap = Ref<BitmapData>(bitmap);
    if (matrix) p.matrix = *matrix;
    p.repeat = repeat;
    p.smooth = smooth;
    return p;
}

// The gradient is laid out around the origin, and the paint's matrix carries it into the space of
// the shape. With the identity matrix a linear gradient runs from x = -819.2 to 819.2, and a focal
// value of 0.5 puts the focus of a radial one at x = 409.6.
QBrush gradientBrush(const Paint& p, const RenderContext& ctx) {
    constexpr double half = 819.2;  // the gradient box is 1638.4 units wide
    QGradient g;
    if (p.radial) g = QRadialGradient(QPointF(0, 0), half, QPointF(p.focal * half, 0));
    else g = QLinearGradient(-half, 0, half, 0);
    // Lists of unequal length are cut to the shortest: three colours with two ratios give two
    // stops.
    size_t n = std::min({p.colors.size(), p.alphas.size(), p.ratios.size()});
    QGradientStops stops;
    for (size_t i = 0; i < n; ++i)
        stops.append({std::clamp(p.ratios[i] / 255.0, 0.0, 1.0), ctx.color(p.colors[i], p.alphas[i])});
    // An empty list would let Qt fall back on its default black to white gradient, so a
    // transparent stop is set instead.
    if (stops.isEmpty()) stops.append({0, QColor(0, 0, 0, 0)});
    // Stops must ascend for the painter. The stable sort keeps stops of equal ratio in the order
    // they were given.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    g.setStops(stops);
    g.setSpread(p.spread == SpreadMethod::REFLECT  ? QGradient::ReflectSpread
                : p.spread == SpreadMethod::REPEAT ? QGradient::RepeatSpread
                                                   : QGradient::PadSpread);
    QBrush b(g);
    b.setTransform(p.matrix.toQTransform());
    return b;
}

// A brush for a fill or stroke; false when there is nothing to paint (a disposed bitmap).
bool brushFor(const Paint& p, const RenderContext& ctx, QBrush& out) {
    switch (p.kind) {
    case Paint::Solid:
        out = QBrush(ctx.color(p.rgb, p.alpha));
        return true;
    case Paint::Gradient:
        out = gradientBrush(p, ctx);
        return true;
    case Paint::Picture:
        if (!p.bitmap || p.bitmap->isDisposed()) return false;
        // The colour transform is applied to a copy of the picture here. The part that is only
        // alpha is set as painter opacity in Graphics::render.
        out = QBrush(ctx.colourImage(p.bitmap->image()));
        out.setTransform(p.matrix.toQTransform());
        return true;
    }
    return false;
}

// How far, in the bitmap's pixels, the path reaches beyond the bitmap it is filled with (0 when
// it stays on it).
double overshoot(const QPainterPath& path, const Paint& p) {
    // The path is taken back into the bitmap's space, where the bitmap spans 0 to w and 0 to h.
    // With a width of 100, a corner at x = 100.4 gives 0.4. For curves the control points are
    // measured too, so the result may be larger than the true reach but not smaller.
    bool ok = false;
    QTransform toBitmap = p.matrix.toQTransform().inverted(&ok);
    // A matrix without an inverse counts as reaching infinitely far, which rules out both the
    // direct triangle fill and the padded bitmap.
    if (!ok) return INFINITY;
    const double w = p.bitmap->width(), h = p.bitmap->height();
    double most = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        QPointF q = toBitmap.map(QPointF(path.elementAt(i)));
        most = std::max({most, -q.x(), -q.y(), q.x() - w, q.y() - h});
    }
    return most;
}

// A cosmetic pen keeps its width in device pixels whatever the transform. Zero thickness becomes
// such a pen one pixel wide, and a line that does not scale keeps its own thickness in pixels.
QPen penFor(const Line& line, const QBrush& brush) {
    QPen pen(brush, line.thickness, Qt::SolidLine, line.cap, line.join);
    pen.setMiterLimit(line.miterLimit);
    if (line.thickness <= 0 || !line.scales) pen.setCosmetic(true);
    if (line.thickness <= 0) pen.setWidthF(1);
    return pen;
}

QPainterPath strokeOutline(const Item& item) {
    QPainterPathStroker stroker;
    // Thin lines are widened to one unit so that a hairline can still be hit.
    stroker.setWidth(std::max(item.line.thickness, 1.0));
    stroker.setCapStyle(item.line.cap);
    stroker.setJoinStyle(item.line.join);
    stroker.setMiterLimit(item.line.miterLimit);
    QPainterPath out = stroker.createStroke(item.path);
    if (item.line.cap != Qt::FlatCap) {
        const double r = std::max(item.line.thickness, 1.0) / 2;
        for (const QPointF& d : item.dots) {
            if (item.line.cap == Qt::RoundCap) out.addEllipse(d, r, r);
            else out.addRect(QRectF(d.x() - r, d.y() - r, 2 * r, 2 * r));
        }
    }
    // The dots may overlap the stroke or each other. With the odd-even rule the overlaps would
    // turn into holes.
    out.setFillRule(Qt::WindingFill);
    return out;
}

// How far past its bitmap a non-repeating fill may reach and still show the bitmap's edge.
constexpr int edgePad = 2;

// The three corners of a path that is one closed triangle (as a bitmap-mapped cell is drawn).
bool asTriangle(const QPainterPath& path, QPointF (&corners)[3]) {
    // A closed triangle is a move and three lines, the last back to the first point. A moveTo
    // right after beginFill replaces the move that beginFill made, so such a path still has four
    // elements.
    if (path.elementCount() != 4 || !path.elementAt(0).isMoveTo()) return false;
    for (int i = 1; i < 4; ++i)
        if (!path.elementAt(i).isLineTo()) return false;
    if (QPointF(path.elementAt(3)) != QPointF(path.elementAt(0))) return false;
    for (int i = 0; i < 3; ++i) corners[i] = path.elementAt(i);
    return true;
}

// A non-repeating, unsmoothed bitmap fill of a triangle, untinted and reaching at most a fraction
// past its bitmap, written straight into the target's pixels; false when it is not one of those,
// or the painter needs its own fill.
bool fillTriangleDirectly(QPainter& p, const Item& item, const RenderContext& ctx, double beyond) {
    const Paint& paint = item.paint;
    QPointF corners[3];
    // The quick way copies pixels without tinting or fading, so any colour change or an alpha
    // below 1 leaves the work to the painter.
    if (paint.repeat || paint.smooth || beyond > edgePad || !ctx.colour.isAlphaOnly() ||
        ctx.colour.alphaMultiplier < 1 || !asTriangle(item.path, corners))
        return false;
    return fillPictureTriangle(p, corners, paint.bitmap->image(), paint.matrix.toQTransform());
}

}  // namespace

// The recording behind a Graphics object. While a fill or stroke is open, the current point of its
// path equals `pen`, so the next segment starts where the last one ended. The methods here do not
// clear `shownValid` themselves; the Graphics method that calls them does so through changed().
// All members can be copied, which copyFrom relies on.
struct Graphics::State {
    std::vector<Item> items;  // finished fills and strokes, in drawing order
    QPointF pen;

    bool filling = false;
    Paint fill;
    QPainterPath fillPath;
    // A path that holds only moves paints nothing, so it must not become an item.
    bool fillHasSegments = false;
    std::vector<Item> fillStrokes;  // strokes drawn while the fill is open: they go over it

    bool stroking = false;
    Line line;
    QPainterPath strokePath;
    std::vector<QPointF> strokeDots;
    bool strokeHasSegments = false;

    // What is shown: the finished items plus the open fill and stroke, as if they were ended.
    mutable std::vector<Item> shown;
    // Cleared by changed(); a command that skipped it would leave the old drawing on show.
    mutable bool shownValid = false;

    void changed() { shownValid = false; }

    Item openStroke() const {
        Item s;
        s.fill = false;
        s.line = line;
        s.path = strokePath;
        s.dots = strokeDots;
        return s;
    }

    // Ends the stroke with the line style it was drawn in, so it has to run before `line` or
    // `stroking` changes. A stroke made inside a fill waits in `fillStrokes`, since the fill is
    // not in `items` yet and has to lie below it.
    void flushStroke() {
        if (stroking && strokeHasSegments) (filling ? fillStrokes : items).push_back(openStroke());
        strokePath = QPainterPath();
        // A fresh path would start at the origin, not at the pen.
        strokePath.moveTo(pen);
        strokeDots.clear();
        strokeHasSegments = false;
    }

    void endFill() {
        // Must run while `filling` is still set: otherwise the last stroke would go into `items`
        // ahead of its fill and be covered by it. A rectangle with fill and outline thus ends as
        // two items, the fill and then the stroke.
        flushStroke();
        if (filling) {
            if (fillHasSegments) {
                Item f;
                f.paint = fill;
                f.path = fillPath;
                items.push_back(std::move(f));
            }
            for (auto& s : fillStrokes) items.push_back(std::move(s));
            fillStrokes.clear();
        }
        filling = false;
        fillPath = QPainterPath();
        fillHasSegments = false;
    }

    void beginFill(Paint p) {
        // Fills do not nest: one that is still open is finished first and becomes an item of its
        // own.
        endFill();
        filling = true;
        fill = std::move(p);
        fillPath = QPainterPath();
        fillPath.moveTo(pen);
    }

    // Gives the same order endFill would: finished items, the open fill, its strokes, then the
    // open stroke. The open parts are copied, so drawing can go on after a render in the middle of
    // a shape. The reference is good until the list is next rebuilt.
    const std::vector<Item>& shownItems() const {
        if (shownValid) return shown;
        shown = items;
        if (filling && fillHasSegments) {
            Item f;
            f.paint = fill;
            f.path = fillPath;
            shown.push_back(std::move(f));
        }
        if (filling) shown.insert(shown.end(), fillStrokes.begin(), fillStrokes.end());
        if (stroking && strokeHasSegments) shown.push_back(openStroke());
        shownValid = true;
        return shown;
    }

    void moveTo(QPointF p) {
        pen = p;
        if (filling) fillPath.moveTo(p);
        if (stroking) strokePath.moveTo(p);
    }

    void lineTo(QPointF p) {
        if (filling) {
            fillPath.lineTo(p);
            fillHasSegments = true;
        }
        if (stroking) {
            // Compared before `pen` moves on, as it is the start of this segment. A dot also
            // counts as a segment, so a stroke made only of dots still becomes an item.
            if (p == pen) strokeDots.push_back(p);
            strokePath.lineTo(p);
            strokeHasSegments = true;
        }
        pen = p;
    }

    // A closed shape added as its own subpaths (rectangles, ellipses, rounded rectangles).
    void addClosed(const QPainterPath& shape, QPointF penAfter) {
        // Adding a path moves the current point to the end of the shape, so both paths are moved
        // to `penAfter` below. Without that, a following lineTo would start from the wrong place.
        if (filling) {
            fillPath.addPath(shape);
            fillHasSegments = true;
        }
        if (stroking) {
            strokePath.addPath(shape);
            strokeHasSegments = true;
        }
        pen = penAfter;
        if (filling) fillPath.moveTo(pen);
        if (stroking) strokePath.moveTo(pen);
    }
};

Graphics::Graphics() : d_(std::make_unique<State>()) {}

// The bitmaps may outlive this object and must not keep its owner as a viewer.
Graphics::~Graphics() { unwatchPictures(); }

void Graphics::setOwner(DisplayObject* owner) {
    if (owner == owner_) return;
    // The viewers were registered for the old owner, so they have to be removed before `owner_`
    // changes.
    unwatchPictures();
    owner_ = owner;
    watchPictures();
}

// Called before the state changes, so the owner hears of it while the old drawing is still in
// place.
void Graphics::willChange() {
    if (owner_) owner_->willChangeContent();
}

// Adds only bitmaps not yet in `watched_`, so it can be called after each new bitmap paint and
// registers the owner once per bitmap, however many items use it. Without an owner nothing is
// watched; setOwner catches up later.
void Graphics::watchPictures() {
    if (!owner_) return;
    auto watch = [this](const Paint& p) {
        if (p.kind != Paint::Picture || !p.bitmap) return;
        if (std::find(watched_.begin(), watched_.end(), p.bitmap) != watched_.end()) return;
        p.bitmap->addViewer(owner_);
        watched_.push_back(p.bitmap);
    };
    const State& s = *d_;
    for (const Item& i : s.items) watch(i.fill ? i.paint : i.line.paint);
    for (const Item& i : s.fillStrokes) watch(i.line.paint);
    if (s.filling) watch(s.fill);
    if (s.stroking) watch(s.line.paint);
}

// Without an owner `watched_` is empty, so removeViewer is not called with a null owner.
void Graphics::unwatchPictures() {
    for (const auto& b : watched_) b->removeViewer(owner_);
    watched_.clear();
}

// Resets everything, including the line style, an open fill and the pen, which returns to the
// origin.
void Graphics::clear() {
    willChange();
    unwatchPictures();
    *d_ = State();
}

void Graphics::copyFrom(const Graphics& other) {
    willChange();
    unwatchPictures();
    *d_ = *other.d_;
    // The copy brings the other object's cached list along; it is rebuilt here from the copied
    // items.
    d_->changed();
    watchPictures();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    willChange();
    Paint p;
    // Only the low 24 bits are the colour; opacity comes from `alpha` alone, where a value that is
    // not a number means opaque.
    p.rgb = color & 0xFFFFFF;
    p.alpha = std::isnan(alpha) ? 1 : alpha;
    d_->beginFill(std::move(p));
    d_->changed();
}

void Graphics::beginGradientFill(const QString& type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const std::optional<Matrix>& matrix, const QString& spreadMethod,
                                 const QString&, double focalPointRatio) {
    willChange();
    d_->beginFill(gradientPaint(type, colors, alphas, ratios, matrix, spreadMethod, focalPointRatio));
    d_->changed();
}

void Graphics::beginBitmapFill(BitmapData* bitmap, const std::optional<Matrix>& matrix, bool repeat, bool smooth) {
    // Null ends the open fill, so shapes drawn next are not filled.
    if (!bitmap) {
        endFill();
        return;
    }
    willChange();
    d_->beginFill(bitmapPaint(bitmap, matrix, repeat, smooth));
    d_->changed();
    watchPictures();
}

void Graphics::endFill() {
    willChange();
    d_->endFill();
    d_->changed();
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool, const QString& scaleMode,
                         const QString& caps, const QString& joints, double miterLimit) {
    willChange();
    // The segments drawn so far keep the old style. The flush reads `stroking` and `line`, so it
    // comes before both are set.
    d_->flushStroke();
    // A thickness that is not a number switches strokes off, while 0 still draws a hairline.
    d_->stroking = !std::isnan(thickness);
    Line line;
    line.thickness = std::clamp(std::isnan(thickness) ? 0.0 : thickness, 0.0, 255.0);
    line.paint.rgb = color & 0xFFFFFF;
    line.paint.alpha = std::isnan(alpha) ? 1 : alpha;
    // "none" keeps the width on screen; every other name, known or not, scales with the shape.
    line.scales = scaleMode != LineScaleMode::NONE;
    line.cap = caps == CapsStyle::NONE ? Qt::FlatCap : caps == CapsStyle::SQUARE ? Qt::SquareCap : Qt::RoundCap;
    line.join = joints == JointStyle::MITER ? Qt::MiterJoin : joints == JointStyle::BEVEL ? Qt::BevelJoin : Qt::RoundJoin;
    // A limit of 0.5 becomes 1, 300 becomes 255, and one that is not a number becomes 3.
    line.miterLimit = std::clamp(std::isnan(miterLimit) ? 3.0 : miterLimit, 1.0, 255.0);
    d_->line = line;
    d_->changed();
}

// Replaces only the paint: thickness, caps and joints stay those of the last lineStyle. Without an
// active line style the call does nothing.
void Graphics::lineBitmapStyle(BitmapData* bitmap, const std::optional<Matrix>& matrix, bool repeat, bool smooth) {
    if (!d_->stroking || !bitmap) return;
    willChange();
    d_->flushStroke();
    d_->line.paint = bitmapPaint(bitmap, matrix, repeat, smooth);
    d_->changed();
    watchPictures();
}

void Graphics::lineGradientStyle(const QString& type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const std::optional<Matrix>& matrix, const QString& spreadMethod, const QString&,
                                 double focalPointRatio) {
    if (!d_->stroking) return;
    willChange();
    // Segments already drawn keep their old paint, as the stroke is finished before the paint
    // changes.
    d_->flushStroke();
    d_->line.paint = gradientPaint(type, colors, alphas, ratios, matrix, spreadMethod, focalPointRatio);
    d_->changed();
}

void Graphics::moveTo(double x, double y) {
    willChange();
    d_->moveTo(QPointF(x, y));
    d_->changed();
}

void Graphics::lineTo(double x, double y) {
    willChange();
    d_->lineTo(QPointF(x, y));
    d_->changed();
}

// The curve starts at the current point of each open path. Unlike lineTo it records no dot when it
// has no length.
void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    willChange();
    State& s = *d_;
    QPointF c(controlX, controlY), a(anchorX, anchorY);
    if (s.filling) {
        s.fillPath.quadTo(c, a);
        s.fillHasSegments = true;
    }
    if (s.stroking) {
        s.strokePath.quadTo(c, a);
        s.strokeHasSegments = true;
    }
    s.pen = a;
    s.changed();
}

void Graphics::cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double anchorX,
                            double anchorY) {
    willChange();
    State& s = *d_;
    QPointF c1(control1X, control1Y), c2(control2X, control2Y), a(anchorX, anchorY);
    if (s.filling) {
        s.fillPath.cubicTo(c1, c2, a);
        s.fillHasSegments = true;
    }
    if (s.stroking) {
        s.strokePath.cubicTo(c1, c2, a);
        s.strokeHasSegments = true;
    }
    s.pen = a;
    s.changed();
}

// Drawn as four lines back to the start, so the pen ends at (x, y). With zero width and height
// each line has no length and the stroke shows as dots.
void Graphics::drawRect(double x, double y, double width, double height) {
    willChange();
    State& s = *d_;
    s.moveTo(QPointF(x, y));
    s.lineTo(QPointF(x + width, y));
    s.lineTo(QPointF(x + width, y + height));
    s.lineTo(QPointF(x, y + height));
    s.lineTo(QPointF(x, y));
    s.changed();
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // A missing height takes the width. The negated tests below also catch a width that is not a
    // number and fall back to plain corners.
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    if (!(ellipseWidth > 0) || !(ellipseHeight > 0)) {
        drawRect(x, y, width, height);
        return;
    }
    willChange();
    QPainterPath shape;
    // A negative width or height is turned round first, so that the limits on the radii are not
    // negative.
    QRectF r = QRectF(x, y, width, height).normalized();
    // The arguments are diameters, the radii half of them and at most half a side: an ellipse
    // width of 40 on a rectangle 30 wide gives min(20, 15) = 15.
    shape.addRoundedRect(r, std::min(ellipseWidth / 2, r.width() / 2), std::min(ellipseHeight / 2, r.height() / 2));
    d_->addClosed(shape, QPointF(x, y));
    d_->changed();
}

void Graphics::drawCircle(double x, double y, double radius) {
    willChange();
    QPainterPath shape;
    shape.addEllipse(QPointF(x, y), radius, radius);
    // The pen is left at the rightmost point of the circle, where a following lineTo begins.
    d_->addClosed(shape, QPointF(x + radius, y));
    d_->changed();
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    willChange();
    QPainterPath shape;
    shape.addEllipse(QRectF(x, y, width, height));
    d_->addClosed(shape, QPointF(x + width, y + height / 2));
    d_->changed();
}

bool Graphics::isEmpty() const { return d_->shownItems().empty(); }

// Paints the items in order, each between save and restore, so that hints, opacity and clip do not
// leak into the next one. A bitmap paint takes one of several ways, chosen by how far the path
// reaches past the bitmap.
void Graphics::render(RenderContext& ctx) const {
    const auto& items = d_->shownItems();
    if (items.empty() || ctx.invisible()) return;
    QPainter& p = *ctx.painter;
    for (const Item& item : items) {
        const Paint& paint = item.fill ? item.paint : item.line.paint;
        QBrush brush;
        if (!brushFor(paint, ctx, brush)) continue;
        p.save();
        const bool picture = paint.kind == Paint::Picture;
        // Bitmap fills are drawn without edge smoothing, so that the tiles of one picture (a
        // sphere's, a distorted quadrilateral's) meet without seams.
        p.setRenderHint(QPainter::Antialiasing, !(picture && item.fill));
        if (picture) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, paint.smooth);
            if (ctx.colour.isAlphaOnly()) p.setOpacity(p.opacity() * std::clamp(ctx.colour.alphaMultiplier, 0.0, 1.0));
            // A repeating bitmap covers any path, so only the others need measuring.
            const double beyond = paint.repeat ? 0 : overshoot(item.path, paint);
            if (item.fill && fillTriangleDirectly(p, item, ctx, beyond)) {
                p.restore();
                continue;
            }
            // The small lower limit keeps rounding errors from counting as a reach past the
            // bitmap.
            if (beyond > 1e-6 && beyond <= edgePad) {
                // A tile whose size is not a whole number of pixels reaches a fraction past its
                // bitmap: its edge pixels fill that fraction, so neighbouring tiles meet.
                brush = QBrush(ctx.colourImage(paint.bitmap->edgePadded(edgePad)));
                // The left transform applies first: pixel (2, 2) of the padded picture lands where
                // pixel (0, 0) of the bitmap would, so the picture itself does not shift.
                brush.setTransform(QTransform::fromTranslate(-edgePad, -edgePad) * paint.matrix.toQTransform());
            } else if (beyond > edgePad) {
                QPainterPath area;
                area.addRect(0, 0, paint.bitmap->width(), paint.bitmap->height());
                // A texture brush repeats by itself, so the fill is cut to the bitmap's area.
                // Intersecting keeps a clip that is already set, such as a mask's.
                p.setClipPath(paint.matrix.toQTransform().map(area), Qt::IntersectClip);
            }
        }
        if (item.fill) {
            p.fillPath(item.path, brush);
        } else {
            QPen pen = penFor(item.line, brush);
            p.strokePath(item.path, pen);
            if (!item.dots.empty() && item.line.cap != Qt::FlatCap) {
                // The dots are filled shapes; an outline would make them larger than the line is
                // wide.
                p.setPen(Qt::NoPen);
                p.setBrush(brush);
                const double r = pen.widthF() / 2;
                for (const QPointF& d : item.dots) {
                    if (item.line.cap == Qt::RoundCap) p.drawEllipse(d, r, r);
                    else p.drawRect(QRectF(d.x() - r, d.y() - r, 2 * r, 2 * r));
                }
            }
        }
        p.restore();
    }
}

// The result is in the shape's own space. With strokes, half the thickness is added on every side:
// a line of thickness 10 from (0, 0) to (100, 0) gives x -5, y -5, width 110, height 10. When
// nothing is drawn, `out` is left untouched and the result is false.
bool Graphics::bounds(Rectangle& out, bool withStrokes) const {
    bool any = false;
    QRectF total;
    for (const Item& item : d_->shownItems()) {
        QRectF r = item.path.boundingRect();
        for (const QPointF& d : item.dots) r = r.united(QRectF(d, d));
        if (!item.fill && withStrokes) {
            const double half = item.line.thickness / 2;
            r.adjust(-half, -half, half, half);
        }
        total = any ? total.united(r) : r;
        any = true;
    }
    if (any) out = Rectangle(total.x(), total.y(), total.width(), total.height());
    return any;
}

// Tests geometry only, in the shape's own space: a fill with alpha 0 is hit like any other, and a
// bitmap's transparent pixels are not looked at.
bool Graphics::hitTest(double x, double y) const {
    const QPointF p(x, y);
    for (const Item& item : d_->shownItems()) {
        if (item.fill) {
            if (item.path.contains(p)) return true;
        } else {
            if (!item.outline) item.outline = strokeOutline(item);
            if (item.outline->contains(p)) return true;
        }
    }
    return false;
}

// Outlines are made in the shape's own space and then mapped, so a stroke's width follows
// `toTarget` even if its line style does not scale.
void Graphics::addShape(QPainterPath& out, const QTransform& toTarget) const {
    for (const Item& item : d_->shownItems()) {
        if (item.fill) {
            RenderContext::unite(out, toTarget.map(item.path));
        } else {
            if (!item.outline) item.outline = strokeOutline(item);
            RenderContext::unite(out, toTarget.map(*item.outline));
        }
    }
}

RT_REGISTER_CLASS(Graphics, "rt.display::Graphics", "")

}  // namespace rt
