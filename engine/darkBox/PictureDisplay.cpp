/*
 * Loads a picture for the displays derived from it. show starts a new loader and an empty imageMC,
 * loaded hands the finished bitmap to the subclass's imageLoaded, and that places it and calls
 * zoomPicture.
 */
#include "darkBox/PictureDisplay.h"

#include <exception>

#include "Tolvar/myMultiTouch/zoomer2.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Loader.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/system/Log.h"

PictureDisplay::PictureDisplay(const rt::Symbol* art) : DefaultImage(art) {}

void PictureDisplay::show(const QString& target) {
    DefaultImage::show(target);
    // Without this, a picture still loading from the previous call could arrive in the new holder.
    forgetLoader();
    removeChildren();
    imageMC = rt::make<rt::MovieClip>();
    addChild(imageMC.get());
    imageLoader = rt::make<rt::Loader>();
    // Heard weakly: the display keeps its loader, and the viewer keeps the display.
    imageLoader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &PictureDisplay::loaded, false, 0, true);
    imageLoader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &PictureDisplay::imageNotLoaded,
                                                       false, 0, true);
    imageLoader->load(rt::URLRequest(target));
}

void PictureDisplay::hide() {
    DefaultImage::hide();
    // An exception from closing the loader is swallowed, so hiding completes either way. The
    // picture stays in place until the next show.
    try {
        if (imageLoader) imageLoader->close();
    } catch (const std::exception&) {
    }
}

void PictureDisplay::forgetLoader() {
    if (!imageLoader) return;
    imageLoader->close();
    imageLoader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &PictureDisplay::loaded);
    imageLoader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &PictureDisplay::imageNotLoaded);
    imageLoader = nullptr;
}

void PictureDisplay::loaded(rt::Event&) {
    auto* bitmap = dynamic_cast<rt::Bitmap*>(imageLoader->content());
    // Loaded content that is not a bitmap is ignored and the area stays empty.
    if (!bitmap) return;
    // Holds the bitmap while imageLoaded moves it to another parent.
    rt::Ref<rt::Bitmap> picture(bitmap);
    imageLoaded(picture.get());
}

void PictureDisplay::imageNotLoaded(rt::Event& event) {
    rt::trace(QStringLiteral("The picture cannot be shown: ") + static_cast<rt::IOErrorEvent&>(event).text);
}

// Zooms the holder, so the fit computed on the bitmap is left alone.
void PictureDisplay::zoomPicture() { zoomer2::zoomAct(imageMC.get(), rect); }

PictureDisplay::~PictureDisplay() = default;
