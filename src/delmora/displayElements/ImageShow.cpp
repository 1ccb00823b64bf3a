/*
 * Decodes picture bytes with a Loader and puts a fitted copy into imageContainer, which is masked
 * and handed to the pinch zoom. Call setUp before loadImage, because the fitting, the touch area
 * and the zoom all use the rectangle stored there. Zooming needs both a picture and a stage, which
 * can come in either order, so zoomOnStage is called from both events. Leaving the stage
 * unregisters the container again.
 */
#include "delmora/displayElements/ImageShow.h"

#include <algorithm>

#include "Tolvar/myMultiTouch/zoomer2.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Loader.h"
#include "runtime/events/Parts.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Log.h"

ImageShow::ImageShow() {
    imageContainer = rt::make<rt::MovieClip>();
    addChild(imageContainer.get());
    imageContainer->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ImageShow::unLoad);
    imageContainer->addEventListener(rt::Event::ADDED_TO_STAGE, this, &ImageShow::zoomOnStage);
}

ImageShow::~ImageShow() {
    // Ends a decode that is still running when the element goes away.
    if (imageLoader) imageLoader->close();
}

void ImageShow::setUp(const rt::Rectangle& area) {
    imageMask = rt::make<rt::Sprite>();
    addChild(imageMask.get());
    imageMask->graphics()->beginFill(0x000000, 0);
    imageMask->graphics()->drawRect(0, 0, area.width, area.height);
    imageMask->graphics()->endFill();
    imageContainer->setMask(imageMask.get());
    myRect = area;
}

void ImageShow::loadImage(const rt::Ref<rt::ByteArray>& bytes) {
    // A picture still being decoded is dropped: only the newest shows.
    if (imageLoader) imageLoader->close();
    imageLoader = rt::makePart<rt::Loader>(this);
    imageLoader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &ImageShow::imageIsReady);
    // Null bytes start no decode: the earlier one is still dropped, and a picture already on show
    // stays.
    if (bytes) imageLoader->loadBytes(bytes->data());
}

void ImageShow::imageIsReady() {
    auto* decoded = imageLoader ? dynamic_cast<rt::Bitmap*>(imageLoader->content()) : nullptr;
    if (!decoded || !decoded->bitmapData()) return;
    imageContainer->removeChildren();
    // The touch area of the previous picture is cleared too, or the areas would pile up with each
    // load.
    imageContainer->graphics()->clear();
    auto picture = rt::make<rt::Bitmap>(decoded->bitmapData());
    picture->setSmoothing(true);
    const double w = picture->width();
    const double h = picture->height();
    // An invisible area under the picture, so the fingers take hold anywhere in the rectangle.
    imageContainer->graphics()->beginFill(0x000000, 0);
    imageContainer->graphics()->drawRect(0, 0, myRect.width, myRect.height);
    imageContainer->graphics()->endFill();
    // The smaller ratio keeps the whole picture inside: in a 600 x 400 area, 1200 x 400 gets 0.5
    // and is centred at y 100, while 300 x 100 is enlarged by 2.
    const double scale = std::min(myRect.width / w, myRect.height / h);
    picture->setScaleX(scale);
    picture->setScaleY(scale);
    picture->setX((myRect.width - picture->width()) / 2);
    picture->setY((myRect.height - picture->height()) / 2);
    imageContainer->addChild(picture.get());
    // If the container is already on the stage, no further arrival event is due, so the zoom is
    // registered from here.
    zoomOnStage();
    rt::trace(QStringLiteral("Picture bounds : "), picture->x(), picture->y(), picture->width(), picture->height());
}

void ImageShow::zoomOnStage() {
    // The pinch zoom listens on the stage of what it zooms; off the stage it waits to come back.
    if (imageContainer->stage() && imageContainer->numChildren() > 0) zoomer2::zoomAct(imageContainer.get(), myRect);
}

void ImageShow::unLoad() { zoomer2::unLoaded(imageContainer.get()); }
