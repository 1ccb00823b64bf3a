/*
 * Shows a picture wider than the area and lets the user drag it sideways. The loaded bitmap goes
 * into dragableImage, which moves inside imageMC, so dragging and zooming act on separate clips.
 */
#include "darkBox/PanoramaImage.h"

#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

PanoramaImage::PanoramaImage() : PanoramaImage(rt::Symbol::of<PanoramaImage>()) {}

PanoramaImage::PanoramaImage(const rt::Symbol* art) : PictureDisplay(art) {}

void PanoramaImage::show(const QString& target) {
    rt::trace(QStringLiteral("panorama : ") + target);
    PictureDisplay::show(target);
    // Made after the base call, which replaces imageMC and would discard a holder added earlier.
    dragableImage = rt::make<rt::MovieClip>();
    imageMC->addChild(dragableImage.get());
}

void PanoramaImage::imageLoaded(rt::Bitmap* bitmap) {
    bitmap->setSmoothing(true);
    dragableImage->addChild(bitmap);
    bitmap->setHeight(rect.height);
    // Copying the vertical scale keeps the proportions.
    bitmap->setScaleX(bitmap->scaleY());
    dragableImage->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &PanoramaImage::startImageDrag);
    dragableImage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &PanoramaImage::stopImageDrag);
    zoomPicture();
}

void PanoramaImage::startImageDrag() {
    const double pictureWidth = dragableImage->width();
    // A picture 2000 wide in an area of 800 may move between x -1200, showing its right end, and
    // 0; the zero height blocks vertical movement.
    dragableImage->startDrag(false, rt::Rectangle(rect.width - pictureWidth, 0, pictureWidth - rect.width, 0));
}

void PanoramaImage::stopImageDrag() { dragableImage->stopDrag(); }

RT_REGISTER_CLASS(PanoramaImage, "darkBox.PanoramaImage", "darkBox.DefaultImage")
