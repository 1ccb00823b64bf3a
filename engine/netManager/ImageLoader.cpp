/*
 * Turns a picture's address into a bitmap on the clip in two steps: the URLSaver finds or
 * downloads a local copy, then the Loader decodes that copy. Work starts only once the clip has a
 * stage, and each step hands over to the next through an event. Both steps are undone before a new
 * load and when the clip leaves the stage. A copy that fails to decode is dropped from the cache
 * before the failure is reported.
 */
#include "netManager/ImageLoader.h"

#include <algorithm>

#include "appManager/displayContentElemets/ImageEvent.h"
#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/core/Error.h"
#include "runtime/core/Function.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/Log.h"
#include "Tolvar/BitmapEffects.h"


// The saver is made with justOfflineURL set, so its LOAD_COMPLETE brings a file URL and no bytes;
// the Loader reads the file itself.
ImageLoader::ImageLoader(double width, double height, bool loadIn, PreloaderClass preLoaderClass, bool resizeBitmap)
    : myWidth(width), myHeight(height), loadIn(loadIn), resizeBitmapFlag(resizeBitmap),
      preLoaderClass(std::move(preLoaderClass)) {
    // Parts: the clip hears them without being kept alive by them.
    myURLSaver = rt::makePart<URLSaver>(this, true);
    loader = rt::makePart<rt::Loader>(this);
    addEventListener(rt::MouseEvent::CLICK, this, &ImageLoader::imSelected);
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::load(const QString& url) {
    imageURL = url;
    onlineURL = url;
    stageTest();
}

void ImageLoader::stageTest() {
    // Removed first, so that waiting for the stage ends with one call. When load() is called twice
    // before that, the later address wins, because loadImage() reads imageURL only when it runs.
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ImageLoader::stageTest);
    if (stage()) {
        addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ImageLoader::unLoad);
        loadImage();
    } else {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &ImageLoader::stageTest);
    }
}

void ImageLoader::loadImage() {
    // Takes off the earlier picture and its listeners, so a late completion of that load cannot
    // add its picture beside the new one.
    unLoad();
    if (imageURL.isEmpty()) {
        dispatchEvent(rt::make<rt::Event>(IMAGE_URL_NOT_FOUNDS));
        return;
    }
    // Listeners go on before load(): with a stored copy the saver dispatches LOAD_COMPLETE before
    // load() returns.
    myURLSaver->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &ImageLoader::imageURLChagedToLocal);
    myURLSaver->addEventListener(URLSaverEvent::LOADING, this, &ImageLoader::imageLoadingStarted);
    // Without a connection the cache tries again every ten seconds by itself: the clip keeps its
    // preloader meanwhile and reports nothing until a copy arrives or it leaves the stage.
    if (!myURLSaver->load(imageURL)) showPreLoader();
}

void ImageLoader::showPreLoader() {
    if (myPreLoader || !preLoaderClass) return;
    myPreLoader = preLoaderClass();
    if (!myPreLoader) return;
    addChild(myPreLoader.get());
    myPreLoader->setX(myWidth * 0.5);
    myPreLoader->setY(myHeight * 0.5);
}

// Passes progress to the preloader if it has a function "setUp"; one without it just stays as it
// is. The saver reports a fraction, so 50 of 200 bytes give 0.25.
void ImageLoader::imageLoadingStarted(rt::Event& e) {
    if (!myPreLoader) return;
    if (auto* setUp = myPreLoader->get(QStringLiteral("setUp")).as<rt::Function>())
        setUp->call({rt::Value(static_cast<URLSaverEvent&>(e).precent)});
}

void ImageLoader::imageURLChagedToLocal(rt::Event& e) {
    // Also ends a refresh still running behind an outdated copy, so no second LOAD_COMPLETE
    // follows.
    myURLSaver->cansel();
    imageURL = static_cast<URLSaverEvent&>(e).offlineTarget;
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &ImageLoader::imageLoaded);
    loader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &ImageLoader::urlProblem);
    loader->load(imageURL);
    if (myPreLoader && myPreLoader->parent() == this) removeChild(myPreLoader.get());
}

void ImageLoader::imageLoaded() {
    auto* bitmap = dynamic_cast<rt::Bitmap*>(loader->content());
    if (!bitmap || !bitmap->bitmapData()) {
        urlProblem();
        return;
    }
    rt::Ref<rt::Bitmap> shown;
    if (resizeBitmapFlag) {
        const rt::BitmapData& source = *bitmap->bitmapData();
        const double w = myWidth > 0 ? myWidth : source.width();
        const double h = myHeight > 0 ? myHeight : source.height();
        // Cover the box with the proportions kept, centred, cut to exactly its size.
        shown = rt::make<rt::Bitmap>(BitmapEffects::changeSize(&source, w, h, true, false, true).get(),
                                     QStringLiteral("auto"), true);
        addChild(shown.get());
    } else {
        shown = rt::Ref<rt::Bitmap>(bitmap);
        if (myWidth != 0) shown->setWidth(myWidth);
        if (myHeight != 0) shown->setHeight(myHeight);
        // A 400x200 picture in a 100x100 box has scales 0.25 and 0.5 here. loadIn takes 0.25,
        // giving 100x50 at y 25; covering takes 0.5, giving 200x100 at x -50.
        const double factor = loadIn ? std::min(shown->scaleX(), shown->scaleY()) : std::max(shown->scaleX(), shown->scaleY());
        shown->setScaleX(factor);
        shown->setScaleY(factor);
        // Filled in after scaling and before centring, so an open side gets an offset of 0.
        if (myWidth == 0) myWidth = shown->width();
        if (myHeight == 0) myHeight = shown->height();
        shown->setSmoothing(true);
        addChild(shown.get());
        shown->setX((myWidth - shown->width()) * 0.5);
        shown->setY((myHeight - shown->height()) * 0.5);
    }
    dispatchEvent(rt::make<rt::Event>(IMAGE_LOADED));
}

void ImageLoader::urlProblem() {
    myURLSaver->cansel();
    // A copy that cannot be decoded is fetched anew next time.
    deleteImageIfItsCashed();
    dispatchEvent(rt::make<rt::Event>(IMAGE_URL_NOT_FOUNDS));
}

void ImageLoader::imSelected() {
    dispatchEvent(rt::make<ImageEvent>(ImageEvent::IMAGE_SELECTED, imageURL.isNull() ? onlineURL : imageURL));
}

void ImageLoader::unLoad() {
    try {
        removeChildren();
        myURLSaver->cansel();
        loader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &ImageLoader::imageLoaded);
        loader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &ImageLoader::urlProblem);
        // Comes last: if it throws, the children and listeners are already gone.
        loader->close();
    } catch (const rt::Error&) {
        // Nothing of an earlier load matters any more.
    }
}

// The cache's records are keyed by the requested address, while imageURL may already name the
// local copy. An address without a record deletes nothing.
void ImageLoader::deleteImageIfItsCashed() { URLSaver::deletFileIfExists(onlineURL); }
