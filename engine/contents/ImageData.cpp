/*
 * Reads one image entry from its XML attributes, writes it back and, on request, loads its
 * picture. loadTarget hands out the container at once, and the loader's events finish the job
 * later: loadComplete puts the picture in, loadFaild only logs. The container and the current
 * loader are members because both the request and the later event work on them.
 */
#include "ImageData.h"

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Loader.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/lang/Xml.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

RT_REGISTER_CLASS(ImageData, "contents::ImageData", "")

namespace {
// A box coordinate: read only when its text is not empty, otherwise NaN.
double coordinate(const rt::XML& x, const char* name) {
    // The empty text is caught first because it would convert to 0, which is a real position; NaN
    // keeps "not given" apart from "0".
    const QString text = x.attr(QString::fromLatin1(name));
    return text.isEmpty() ? std::nan("") : rt::Value(text).toNumber();
}
}  // namespace

ImageData::ImageData(const rt::XML* description)
    : width(std::nan("")), height(std::nan("")), x(std::nan("")), y(std::nan("")) {
    if (!description) return;
    text = description->attr(QStringLiteral("text"));
    targURL = description->attr(QStringLiteral("targ"));
    width = coordinate(*description, "w");
    height = coordinate(*description, "h");
    x = coordinate(*description, "x");
    y = coordinate(*description, "y");
    // Created only past the early return, so a record built without an element has no container
    // and loadTarget does nothing for it.
    swfContainer = rt::make<rt::MovieClip>();
}

rt::Ref<rt::XML> ImageData::exportXml() const {
    auto e = rt::XML::element(QStringLiteral("img"));
    e->setAttribute(QStringLiteral("text"), rt::Value(text));
    // A null address is written as empty text, so the attribute is present either way.
    e->setAttribute(QStringLiteral("targ"), rt::Value(targURL.isNull() ? QStringLiteral("") : targURL));
    e->setAttribute(QStringLiteral("w"), rt::Value(width));
    e->setAttribute(QStringLiteral("h"), rt::Value(height));
    e->setAttribute(QStringLiteral("x"), rt::Value(x));
    e->setAttribute(QStringLiteral("y"), rt::Value(y));
    return e;
}

rt::Ref<rt::MovieClip> ImageData::loadTarget() {
    if (!swfContainer) return swfContainer;
    swfContainer->removeChildren();
    if (loader) {
        // The previous loader may still be running; without its listeners removed, a late finish
        // would call loadComplete while the member already points to the new loader.
        loader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &ImageData::loadComplete);
        loader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &ImageData::loadFaild);
    }
    loader = rt::make<rt::Loader>();
    // Listeners go on before load starts, so an early result is not missed.
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &ImageData::loadComplete);
    loader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &ImageData::loadFaild);
    loader->load(targURL.isNull() ? QStringLiteral("") : targURL);
    return swfContainer;
}

void ImageData::loadFaild() { rt::trace(QStringLiteral("target ") + targURL + QStringLiteral(" not found")); }

void ImageData::loadComplete() {
    // A picture that cannot be placed leaves the container empty; nothing reaches the caller.
    try {
        rt::DisplayObject* picture = loader->content();
        if (!picture) return;
        // Smoothing applies to bitmaps alone; other loaded content is added as it is.
        if (auto* bitmap = dynamic_cast<rt::Bitmap*>(picture)) bitmap->setSmoothing(true);
        swfContainer->addChild(picture);
    } catch (const std::exception&) {
    }
}

// The container and loader are not carried over, so loadTarget on a copy returns null. This covers
// the images of pages obtained from Contents::getPage.
rt::Ref<ImageData> ImageData::clone() const {
    auto c = rt::make<ImageData>();
    c->targURL = targURL;
    c->width = width;
    c->height = height;
    c->x = x;
    c->y = y;
    c->text = text;
    return c;
}
