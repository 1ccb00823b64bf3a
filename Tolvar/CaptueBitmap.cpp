/*
 * Draws display objects into bitmaps and returns them scaled back by the resolution, so that they
 * show at the size drawn with more or fewer pixels behind them. The strip capture draws bands from
 * the parent, adds them there and hides the object; deleteCapturedBigText finds the strips by name
 * and undoes this. The other three draw the object itself and differ in the corner placed at the
 * bitmap's origin, and two of them fall back to capture when the object is not on the stage.
 */
#include "Tolvar/CaptueBitmap.h"

#include <cmath>

#include "Tolvar/Obj.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Log.h"

using rt::Bitmap;
using rt::BitmapData;
using rt::make;
using rt::Matrix;
using rt::Ref;

QString CaptueBitmap::addedImageName = QStringLiteral("addedImage_havetoremove_");

namespace {

// Whole pixels, at least one: a picture of nothing would be refused.
uint32_t pixels(double v) { return v >= 1 ? uint32_t(v) : 1; }

// With a resolution of 2, a bitmap 200 pixels wide is shown at scale 0.5 and so covers 100 units.
Ref<Bitmap> wrap(BitmapData* data, double resolution) {
    auto bitmap = make<Bitmap>(data, QStringLiteral("auto"), true);
    bitmap->setScaleX(1 / resolution);
    bitmap->setScaleY(1 / resolution);
    return bitmap;
}

// Zero, negative and NaN resolutions become 1, which keeps the divisions by the resolution
// defined.
double checked(double resolution) { return resolution > 0 ? resolution : 1; }

}  // namespace

Ref<Bitmap> CaptueBitmap::captureBigTextFields(rt::DisplayObject* object, double resolution) {
    rt::DisplayObjectContainer* parent = object ? object->parent() : nullptr;
    if (!parent) {
        rt::Log::write(QStringLiteral("CaptueBitmap: a field without a parent cannot be captured"));
        return nullptr;
    }
    const double r = checked(resolution);
    // The mask would cut the drawing to its visible part. The Ref holds it while it is detached,
    // until it is set again after the loop.
    const Ref<rt::DisplayObject> mask(parent->mask());
    parent->setMask(nullptr);
    // Must come before the drawing: it takes old strips out of the parent and shows the object
    // again, which an earlier capture left hidden.
    deleteCapturedBigText(object);

    const double x = object->x(), y = object->y();
    const double w = object->width(), h = object->height();
    double done = 0;
    int n = 1;
    Ref<Bitmap> last;
    do {
        // The limit is in pixels, the strip in units: at a resolution of 2 a field 9000 units high
        // gives four strips of 2000 units and one of 1000.
        const double part = std::ceil(std::min(h - done, kMaxStripPixels / r));
        auto data = make<BitmapData>(pixels(w * r), pixels(part * r), true, 0);
        Matrix m;
        m.scale(r, r);
        // Moves the top left corner of this strip to the bitmap's origin. For y = 50, done = 2000
        // and r = 2 the vertical shift is -4100.
        m.translate(-x * r, -(y + done) * r);
        data->draw(parent, m);
        last = wrap(data.get(), r);
        last->setName(addedImageName + object->name() + QString::number(n));
        last->setX(x);
        last->setY(y + done);
        parent->addChild(last.get());
        // Going on by the height the strip really has, after rounding to whole pixels, starts the
        // next one where this one ends.
        const double stripHeight = last->height();
        // A strip that could hold nothing would never finish the loop.
        done += stripHeight > 0 ? stripHeight : std::max(part, 1.0);
        ++n;
    } while (done < h);

    parent->setMask(mask.get());
    object->setVisible(false);
    return last;
}

void CaptueBitmap::deleteCapturedBigText(rt::DisplayObject* object) {
    if (!object) return;
    if (rt::DisplayObjectContainer* parent = object->parent()) {
        const QString prefix = addedImageName + object->name();
        // Counts down because removing a child moves the ones after it to lower indexes.
        for (int i = parent->numChildren() - 1; i >= 0; --i) {
            rt::DisplayObject* child = parent->getChildAt(i);
            if (dynamic_cast<Bitmap*>(child) && child->name().contains(prefix)) Obj::remove(child);
        }
    }
    object->setVisible(true);
}

Ref<Bitmap> CaptueBitmap::capture(rt::DisplayObject* object, double resolution) {
    if (!object) return nullptr;
    const double r = checked(resolution);
    auto data = make<BitmapData>(pixels(object->width() * r), pixels(object->height() * r), true, 0);
    Matrix m;
    m.scale(r, r);
    data->draw(object, m, std::nullopt, QString(), std::nullopt, true);
    return wrap(data.get(), r);
}

Ref<Bitmap> CaptueBitmap::capture2(rt::DisplayObject* object, double resolution) {
    if (!object || !object->stage()) return capture(object, resolution);
    const double r = checked(resolution);
    // The object's origin and the corner of its bounds, both in stage coordinates. With the origin
    // at (120, 80), the corner at (100, 50) and r = 2, the drawing is shifted by (40, 60).
    const rt::Point o = object->localToGlobal(rt::Point(0, 0));
    const rt::Rectangle b = object->getBounds(object->stage());
    auto data = make<BitmapData>(pixels(object->width() * r), pixels(object->height() * r), false);
    Matrix m;
    m.scale(r, r);
    // The bounds' corner goes to the bitmap's origin at every resolution.
    m.translate((o.x - b.x) * r, (o.y - b.y) * r);
    data->draw(object, m, std::nullopt, QString(), std::nullopt, true);
    auto bitmap = wrap(data.get(), r);
    // The corner is known in stage coordinates, but the bitmap is placed in those of the parent.
    const rt::Point at = object->parent() ? object->parent()->globalToLocal(rt::Point(b.x, b.y)) : rt::Point(b.x, b.y);
    bitmap->setX(at.x);
    bitmap->setY(at.y);
    return bitmap;
}

Ref<Bitmap> CaptueBitmap::capture3(rt::DisplayObject* object, double resolution, double margin) {
    if (!object || !object->stage()) return capture(object, resolution);
    const double r = checked(resolution);
    const double rotation = object->rotation();
    // Bounds and drawing are taken upright. The rotation is put back after the draw, so any new
    // exit in between must restore it too.
    object->setRotation(0);
    const rt::Point o = object->localToGlobal(rt::Point(0, 0));
    const rt::Rectangle b = object->getBounds(object->stage());
    // Width and height include the object's scale while the drawing does not, so the scale is
    // divided out: a width of 200 at scale 2 with r = 1 and a margin of 10 gives 110 pixels. A
    // scale of 0 counts as 1 to avoid dividing by zero.
    const double sx = object->scaleX() != 0 ? object->scaleX() : 1;
    const double sy = object->scaleY() != 0 ? object->scaleY() : 1;
    auto data = make<BitmapData>(pixels(object->width() * r / sx + margin), pixels(object->height() * r / sy + margin),
                                 true, 0);
    Matrix m;
    m.scale(r, r);
    m.translate((o.x - b.x) / sx * r, (o.y - b.y) / sy * r);
    data->draw(object, m, std::nullopt, QString(), std::nullopt, true);
    object->setRotation(rotation);
    return wrap(data.get(), r);
}
