/*
 * Brings one picture at a time from the download cache, held bytes or a held bitmap to a resized
 * copy on the stage. setUp records the source and the area, and startWork begins once the element
 * is on the stage, perhaps after a short wait for the frame rate. startLoading then picks the
 * route: an address goes through URLSaver, an asynchronous file read and a decoder, bytes go
 * straight to the decoder, and a bitmap goes straight to imageLoaded. Each attempt first drops
 * what the previous one left running.
 */
#include "appManager/displayContentElemets/LightImage.h"

#include <cmath>

#include "Tolvar/AnimData.h"
#include "Tolvar/BitmapEffects.h"
#include "Tolvar/DeviceImage.h"
#include "Tolvar/utils/CPUController.h"
#include "Tolvar/utils/CPUEvents.h"
#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

bool LightImage::acitvateAnimation = true;
rt::Ref<rt::BitmapData> LightImage::watermarkBitmapData;

namespace {
constexpr double kRetryMs = 10000;
constexpr double kMonitorWaitMs = 2000;

/// Runs a member later unless the element is gone by then.
template <class F>
unsigned later(LightImage* element, double ms, F member) {
    // The weak reference means a pending timer neither keeps the element alive nor calls one that
    // is gone.
    rt::WeakRef<LightImage> weak(element);
    return rt::setTimeout([weak, member] {
        if (auto self = weak.lock()) ((*self).*member)();
    }, ms);
}
}  // namespace

LightImage::LightImage(uint32_t BackColor, double BackAlpha) : LightImage(rt::Symbol::of<LightImage>(), BackColor, BackAlpha) {}

LightImage::LightImage(const rt::Symbol* art, uint32_t BackColor, double BackAlpha)
    : Image(art), backColor(BackColor), backAlpha(BackAlpha) {
    // Registered for the element's whole life, while the listener for coming onto the stage is
    // added by setUp, so an element never set up loads nothing.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LightImage::unLoad);
}

LightImage::~LightImage() {
    // Only pending timers: an element kept to the end of the program outlives the clock.
    if (timeOutValue) rt::clearTimeout(timeOutValue);
    if (imageLoaderTimeOutId) rt::clearTimeout(imageLoaderTimeOutId);
}

// W is 0 before the first set-up and, for a side given as -1, until the picture arrives; the base
// class answers for that long.
double LightImage::width() const { return W != 0 ? W : rt::MovieClip::width(); }
double LightImage::height() const { return H != 0 ? H : rt::MovieClip::height(); }

void LightImage::setUp2(bool doAnimation) { animated = doAnimation; }
void LightImage::watermark(bool on) { _watermark = on; }
bool LightImage::isWatermarkEnabled() const { return watermarkBitmapData && _watermark; }

// unLoad disposes the pixels but keeps the Bitmap object, so a non-null newBitmap alone does not
// prove that a picture is visible.
bool LightImage::pictureShown() const {
    return newBitmap && newBitmap->bitmapData() && !newBitmap->bitmapData()->isDisposed();
}

void LightImage::setUp(const QString& address, bool loadInThisArea, double width, double height, double x, double y,
                       bool keepRatio) {
    // Only the address is compared, so the same address with another size or mode is ignored too.
    // IsLoading stays true between failed attempts, so repeating the call does not cut the retry
    // wait short.
    if (!URL.isNull() && URL == address && (pictureShown() || IsLoading)) {
        rt::trace(QStringLiteral("current image is same as old image on lightImage"));
        return;
    }
    if (address.isNull() && !loadedBytes && !loadedBitmap) {
        rt::trace(QStringLiteral("No URL and no LoadedBytes defined yet"));
        return;
    }
    // Earlier work stops first, so that no late read or decoder result lands in the new set-up.
    stopWork();
    IsLoading = true;
    // With a null address the held bytes or bitmap are the source and must survive this call.
    if (!address.isNull()) {
        clearLastByte();
        clearLastBitmap();
    }
    URL = address;

    // -1: from the picture's proportion; 0: the size the element is shown at now.
    W = width == -1 ? 0 : width == 0 ? rt::MovieClip::width() : width;
    // The base class is asked because the overridden height() would return the H of the previous
    // set-up. This has to happen before the children are removed and the scale is reset, or the
    // displayed size would be lost.
    H = height == -1 ? 0 : height == 0 ? rt::MovieClip::height() : height;

    keepImageRatio = keepRatio;
    cleatTheBitmap();
    newBitmap = nullptr;
    removeChildren();
    graphics()->clear();
    graphics()->beginFill(backColor, backAlpha);
    graphics()->drawRect(0, 0, W, H);
    graphics()->endFill();

    LoadInThisArea = loadInThisArea;
    if (name().contains(_full)) {
        LoadInThisArea = true;
        rt::trace(QStringLiteral("Load in this area type changed because of its name"));
    }
    if (x != 0) setX(x);
    if (y != 0) setY(y);

    // Every return to the stage shows the source again, whether or not it is there now.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &LightImage::startWork);
    if (stage()) startWork();
    // A displayed size taken as the area already includes the old scale, which would otherwise
    // apply twice: a clip 100 wide at scale 2 gives W = 200, and the scale must then be 1 to show
    // 200.
    setScaleX(1);
    setScaleY(1);
}

void LightImage::setUpBytes(const rt::Ref<rt::ByteArray>& bytes, bool loadInThisArea, double width, double height,
                            double x, double y, bool copyBytes, bool keepRatio) {
    // Passing the array already held must not empty it, hence the comparison. Any other array
    // replaces it, and the old one is cleared.
    if (bytes != loadedBytes) {
        clearLastByte();
        loadedBytes = bytes && copyBytes ? rt::make<rt::ByteArray>(bytes->data()) : bytes;
    }
    clearLastBitmap();
    setUp(QString(), loadInThisArea, width, height, x, y, keepRatio);
}

void LightImage::setUpBitmapData(const rt::Ref<rt::BitmapData>& imageBitmap, bool loadInThisArea, double width,
                                 double height, double x, double y, bool copyBitmap, bool keepRatio) {
    clearLastByte();
    if (imageBitmap != loadedBitmap) {
        clearLastBitmap();
        loadedBitmap = imageBitmap && copyBitmap ? imageBitmap->clone() : imageBitmap;
    }
    setUp(QString(), loadInThisArea, width, height, x, y, keepRatio);
}

void LightImage::startWork() {
    rt::clearTimeout(timeOutValue);
    timeOutValue = 0;
    if (!CPUController::isSatUp()) {
        startLoading();
        return;
    }
    // Picture work waits for a frame rate reported as perfect, at most two seconds.
    CPUController::eventDispatcher()->addEventListener(CPUEvents::PERVECT_CPU, this, &LightImage::startLoading);
    // Whichever comes first, the event or this timer, calls startLoading, which cancels the other
    // through stopWaitingForTheMonitor.
    rt::clearTimeout(imageLoaderTimeOutId);
    imageLoaderTimeOutId = later(this, kMonitorWaitMs, &LightImage::startLoading);
}

void LightImage::stopWaitingForTheMonitor() {
    rt::clearTimeout(imageLoaderTimeOutId);
    imageLoaderTimeOutId = 0;
    if (CPUController::isSatUp())
        CPUController::eventDispatcher()->removeEventListener(CPUEvents::PERVECT_CPU, this, &LightImage::startLoading);
}

void LightImage::startLoading() {
    stopWaitingForTheMonitor();
    // After a return to the stage the previous URLSaver may still be referenced; it is cancelled
    // here before a new one is made.
    stopWork();
    // A null URL means a held source, with bytes tried before a bitmap. An empty URL is a
    // different case, handled below.
    if (URL.isNull()) {
        if (loadedBytes) decodeHeldBytes();
        else if (loadedBitmap) imageLoaded();
        return;
    }
    if (URL.isEmpty()) return;  // a record without a picture: nothing to fetch
    urlSaver = rt::makePart<URLSaver>(this, true);
    // Both listeners are in place before load, so an answer given during that call is not missed.
    urlSaver->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &LightImage::imageSaved);
    urlSaver->addEventListener(URLSaverEvent::NO_INTERNET, this, &LightImage::downloadFailed);
    // A name that is no web address and no file the cache may serve is a failed attempt.
    if (!urlSaver->load(URL) && !URL.startsWith(QLatin1String("http"))) imageNotFound();
}

void LightImage::downloadFailed() {
    // The cache tries the download again every ten seconds by itself; the element waits for it.
    downloadFailed_ = true;
    // Unlike imageNotFound, this sets no timer. The flag makes stopListeningToCache cancel the
    // repeating download when the element leaves the stage.
    dispatchEvent(rt::make<rt::Event>(rt::Event::UNLOAD));
}

// The previous decoder is dropped first, so at most one can report to the element.
void LightImage::newDecoder() {
    stopDecoding();
    loader = rt::makePart<rt::Loader>(this);
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &LightImage::imageLoaded);
    loader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &LightImage::storedCopyFailed);
}

void LightImage::imageSaved(rt::Event& e) {
    const QString path = static_cast<URLSaverEvent&>(e).offlineTarget;
    downloadFailed_ = false;
    // The decoder is made before the file is opened because fileLoaded hands its bytes to it.
    newDecoder();
    stopFileReading();
    rt::trace(QStringLiteral("Try to load : ") + path);
    try {
        auto file = rt::make<rt::File>(path);
        // A missing copy is a failed attempt: a cached path is never fetched as an address.
        if (path.isEmpty() || !file->exists() || file->isDirectory())
            throw rt::Error(QStringLiteral("no cached file at ") + path);
        fileStreamLoader = rt::makePart<rt::FileStream>(this);
        fileStreamLoader->addEventListener(rt::Event::COMPLETE, this, &LightImage::fileLoaded);
        fileStreamLoader->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &LightImage::storedCopyFailed);
        fileStreamLoader->openAsync(file, rt::FileMode::READ);
    } catch (const rt::Error& error) {
        rt::trace(QStringLiteral("Light image async file loader errr : ") + error.toString());
        storedCopyFailed();
    }
}

// The bytes stay held after decoding, so a return to the stage can decode them again without the
// caller.
void LightImage::decodeHeldBytes() {
    newDecoder();
    loadedBytes->setPosition(0);
    loader->loadBytes(loadedBytes->data());
}

void LightImage::fileLoaded() {
    try {
        rt::ByteArray bytes;
        fileStreamLoader->readBytes(bytes);
        // The read ends before decoding starts. If loadBytes then throws, storedCopyFailed finds
        // no stream left and goes on to the decoder.
        stopFileReading();
        loader->loadBytes(bytes.data());
    } catch (const rt::Error& error) {
        rt::trace(QStringLiteral("Light image loading local file error : ") + error.toString());
        storedCopyFailed();
    }
}

// For held bytes URL is null, so nothing is deleted and the same bytes are tried again.
void LightImage::storedCopyFailed() {
    // A stored copy that is missing, unreadable or not a picture is fetched anew next time.
    if (!URL.isEmpty()) URLSaver::deletFileIfExists(URL);
    imageNotFound();
}

void LightImage::imageNotFound() {
    stopFileReading();
    stopDecoding();
    dispatchEvent(rt::make<rt::Event>(rt::Event::UNLOAD));
    // The timer is set after the UNLOAD listeners have run, so an element that one of them took
    // off the stage gets no retry; coming back starts it instead.
    rt::clearTimeout(timeOutValue);
    timeOutValue = stage() ? later(this, kRetryMs, &LightImage::startWork) : 0;
}

// Reached from the decoder's COMPLETE event or, for a held bitmap, directly from startLoading
// without a loader.
void LightImage::imageLoaded() {
    cleatTheBitmap();
    if (newBitmap) {
        if (newBitmap->parent()) newBitmap->parent()->removeChild(newBitmap.get());
        newBitmap = nullptr;
    }
    // A held bitmap wins over decoded content. Content that is not a Bitmap leaves source null and
    // counts as a failure.
    const rt::BitmapData* source = loadedBitmap.get();
    if (!source && loader) {
        if (auto* decoded = dynamic_cast<rt::Bitmap*>(loader->content())) source = decoded->bitmapData();
    }
    if (!source || source->width() <= 0 || source->height() <= 0) {
        rt::trace(QStringLiteral("Image load faild on lightImage function imageLoaded"));
        imageNotFound();
        return;
    }

    const double p = source->width();
    const double q = source->height();
    rt::Ref<rt::BitmapData> resized;
    if (W != 0 && H != 0) {
        resized = BitmapEffects::changeSize(source, W, H, keepImageRatio, LoadInThisArea, true);
    } else if (W != 0) {
        // The missing side follows the picture's proportion: 800 x 600 with W = 300 gives
        // floor(600 * 300 / 800) = 225.
        resized = BitmapEffects::changeSize(source, W, std::floor(q * W / p), keepImageRatio, LoadInThisArea, true);
        // The derived side is stored, so the next showing takes the branch with both sides known
        // and keeps the same area.
        H = resized->height();
    } else if (H != 0) {
        // The same the other way round: 800 x 600 with H = 150 gives floor(800 * 150 / 600) = 200.
        resized = BitmapEffects::changeSize(source, std::floor(p * H / q), H, keepImageRatio, LoadInThisArea, true);
        W = resized->width();
    } else {
        // A clone is needed because cleatTheBitmap disposes the shown pixels, while a held bitmap
        // must last for the next showing.
        resized = source->clone();
        W = p;
        H = q;
    }
    // Only now may the decoder go: stopDecoding disposes the decoded pixels that source pointed to
    // during the resize.
    stopDecoding();

    if (isWatermarkEnabled()) {
        // The mark is fitted whole into the finished size and drawn into the pixels, so turning it
        // off later does not change a picture already shown.
        auto mark = BitmapEffects::changeSize(watermarkBitmapData.get(), resized->width(), resized->height(), true, true, true);
        resized->draw(mark.get());
        mark->dispose();
    }

    newBitmap = rt::make<rt::Bitmap>(resized.get(), QStringLiteral("auto"), true);
    auto holder = rt::make<rt::Sprite>();
    addChild(holder.get());
    holder->addChild(newBitmap.get());

    if (acitvateAnimation && animated) {
        // Starts invisible so that the fade has its full range; with animation off, alpha is left
        // as it is.
        setAlpha(0);
        AnimData::fadeIn(this, {}, animateSpeed);
    }
    // Cleared before the event, so a COMPLETE listener sees isLoading() as false and may set up
    // another source.
    IsLoading = false;
    dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
}

// Releases the pixels but leaves newBitmap in place, which pictureShown relies on to tell a
// released picture from a visible one.
void LightImage::cleatTheBitmap() {
    if (newBitmap && newBitmap->bitmapData()) newBitmap->bitmapData()->dispose();
}

// URL and any held bytes or bitmap are kept, so startWork can show the same source again. The
// URLSaver is kept too, but no longer listened to.
void LightImage::unLoad() {
    stopWaitingForTheMonitor();
    rt::clearTimeout(timeOutValue);
    timeOutValue = 0;
    stopFileReading();
    cleatTheBitmap();
    stopListeningToCache();
    stopDecoding();
}

void LightImage::stopWork() {
    rt::clearTimeout(timeOutValue);
    timeOutValue = 0;
    if (urlSaver) {
        // Cancelled outright, unlike in unLoad, where a running download may finish: here the
        // element starts afresh.
        urlSaver->cansel();
        stopListeningToCache();
        urlSaver = nullptr;
    }
    stopFileReading();
    stopDecoding();
}

void LightImage::stopListeningToCache() {
    if (!urlSaver) return;
    urlSaver->removeEventListener(URLSaverEvent::LOAD_COMPLETE, this, &LightImage::imageSaved);
    urlSaver->removeEventListener(URLSaverEvent::NO_INTERNET, this, &LightImage::downloadFailed);
    // A download under way still fills the cache; one that failed stops trying off the stage.
    if (downloadFailed_) urlSaver->cansel();
    downloadFailed_ = false;
}

void LightImage::stopFileReading() {
    if (!fileStreamLoader) return;
    // The listeners go before close, so nothing the stream still sends can reach the element.
    fileStreamLoader->removeEventListener(rt::Event::COMPLETE, this, &LightImage::fileLoaded);
    fileStreamLoader->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &LightImage::storedCopyFailed);
    try {
        fileStreamLoader->close();
    } catch (const rt::Error&) {
        // Nothing of the read matters any more.
    }
    fileStreamLoader = nullptr;
}

void LightImage::stopDecoding() {
    if (!loader) return;
    loader->contentLoaderInfo()->removeEventListener(rt::Event::COMPLETE, this, &LightImage::imageLoaded);
    loader->contentLoaderInfo()->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &LightImage::storedCopyFailed);
    // These are the decoder's own full-size pixels, never the resized copy on show, so releasing
    // them leaves the shown picture intact.
    if (auto* decoded = dynamic_cast<rt::Bitmap*>(loader->content()); decoded && decoded->bitmapData())
        decoded->bitmapData()->dispose();
    loader->unloadAndStop();
    loader = nullptr;
}

// Empties the array itself. Without copyBytes that is the caller's own array, so a caller who
// still needs it must ask for a copy.
void LightImage::clearLastByte() {
    if (loadedBytes) loadedBytes->clear();
    loadedBytes = nullptr;
}

// As with the bytes, an uncopied bitmap is disposed for its other users too.
void LightImage::clearLastBitmap() {
    if (loadedBitmap) loadedBitmap->dispose();
    loadedBitmap = nullptr;
}

void LightImage::addWaterMark(const QString& watermarkTarget) {
    // The watermark is set when the file has loaded. Pictures finished before then stay without it
    // until they are shown anew.
    DeviceImage::loadFile([] { watermarkBitmapData = DeviceImage::imageBitmapData; },
                          rt::make<rt::File>(watermarkTarget));
}

RT_REGISTER_CLASS(LightImage, "appManager.displayContentElemets.LightImage", "appManager.displayContentElemets.Image")
