/*
 * Fits a loaded picture into the display's area and makes it zoomable.
 */
#include "darkBox/FlatImage.h"

#include <algorithm>

#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/system/ClassRegistry.h"

FlatImage::FlatImage() : FlatImage(rt::Symbol::of<FlatImage>()) {}

FlatImage::FlatImage(const rt::Symbol* art) : PictureDisplay(art) {}

void FlatImage::imageLoaded(rt::Bitmap* bitmap) {
    bitmap->setSmoothing(true);
    imageMC->addChild(bitmap);
    // Stretching to the area yields both scales, and the smaller one fits: 1600 by 900 in 800 by
    // 600 gives 0.5 and 0.67, so 800 by 450, placed at y 75.
    bitmap->setWidth(rect.width);
    bitmap->setHeight(rect.height);
    const double s = std::min(bitmap->scaleX(), bitmap->scaleY());
    bitmap->setScaleX(s);
    bitmap->setScaleY(s);
    bitmap->setX((rect.width - bitmap->width()) * 0.5);
    bitmap->setY((rect.height - bitmap->height()) * 0.5);
    zoomPicture();
}

RT_REGISTER_CLASS(FlatImage, "darkBox.FlatImage", "darkBox.DefaultImage")
