/*
 * Gets pictures and videos from the camera, the gallery or a file, shrinks large pictures, saves
 * pictures to the gallery and takes a still from a video. Results are not passed to the callback:
 * it reads them from the static fields, which also hold the outcome flags. Loads share one
 * callback, one box and one loader, so a new request takes the place of one still running. File
 * loads go through loadThisImageToSend, which reads the bytes and hands pictures on to be decoded
 * and resized. Failures and cancelled picks also reach the callback, with the results cleared.
 */
#include "Tolvar/DeviceImage.h"

#include <QCoreApplication>
#include <cmath>

#include "Tolvar/BitmapEffects.h"
#include "runtime/core/Error.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/media/CameraRoll.h"
#include "runtime/media/CameraUI.h"
#include "runtime/media/ErrorEvent.h"
#include "runtime/media/MediaEvent.h"
#include "runtime/media/MediaType.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/FileManager.h"
#include "videoShow/VideoClass.h"
#include "videoShow/VideoEvents.h"
#include "runtime/media/Video.h"

// When true, a picture loaded without a requested size is still decoded and fitted into the
// default box. When false, such a picture ends as bytes only, with no bitmap made from them.
bool DeviceImage::autoResize = true;
rt::Ref<rt::ByteArray> DeviceImage::imageBytes;
rt::Ref<rt::BitmapData> DeviceImage::imageBitmapData;
// Set just before a save's callback runs, and meaningful from then until the next save starts.
bool DeviceImage::savedToGallery = false;
// Tells a failed read or decode from a cancelled pick: both clear the results, but only the
// failure sets this.
bool DeviceImage::loadFailed = false;
rt::Ref<rt::ByteArray> DeviceImage::videoBytes;

namespace {
// Each missing side of the box is filled by itself: a request for width 500 without a height fits
// into 500 × 768.
constexpr double kDefaultWidth = 1024;
constexpr double kDefaultHeight = 768;
constexpr double kJpegQuality = 70;

DeviceImage::Done& onDone() {
    static DeviceImage::Done done;
    return done;
}
// A save's callback has its own slot, so a load started while the save runs, which overwrites
// onDone, does not take its place.
DeviceImage::Done& cashedOnDone() {
    static DeviceImage::Done done;
    return done;
}
// The box the running load asked for, and the one the running downsizing fits into.
double tempW = NAN;
double tempH = NAN;
// If either side is still NaN when the picture has been decoded, no limit applies and it keeps its
// size.
double boxW = NAN;
double boxH = NAN;
rt::Ref<rt::Loader> loader;
rt::Ref<rt::Loader> imageLoder;
rt::Ref<rt::Bitmap> lastBitmap;
rt::Ref<rt::CameraUI> camera;
rt::Ref<rt::CameraRoll> cameraRoll;
// The still of a video: the player that samples it and the file it plays.
rt::Ref<VideoClass> videoDemoLoader;
// Remembered so that the next capture can delete it before making its own.
rt::Ref<rt::File> videoTempFile;
// The listeners are lambdas, so these handles are what removes them again.
rt::EventDispatcher::Handle demoLoadedHandle = 0;
rt::EventDispatcher::Handle demoStatusHandle = 0;

// Each of these is kept for the whole run once made; a new operation replaces it.
template <class T>
rt::Ref<T> lastingNew() {
    rt::Ref<T> made = rt::make<T>();
    rt::LiveObjects::lasting(made.get());
    return made;
}

// The kind of load running: a video's bytes are only read, never decoded.
bool onLoadingVideo = false;

// An empty callback is allowed and simply skipped.
void call(const DeviceImage::Done& done) {
    // The callback may start the next operation, which replaces the stored one: it runs as a copy.
    if (DeviceImage::Done copy = done) copy();
}
}  // namespace

bool DeviceImage::isSupported() { return rt::CameraUI::isSupported(); }

// Every picture load starts here. Resetting the video flag matters after a video load, as the
// bytes would otherwise go to videoBytes and never be decoded.
void DeviceImage::startPictureLoad(Done done, double width, double height) {
    onLoadingVideo = false;
    loadFailed = false;
    tempW = width;
    tempH = height;
    onDone() = std::move(done);
}

void DeviceImage::getCameraImage(Done done, double width, double height, const QString& path) {
    startPictureLoad(std::move(done), width, height);
    imageBytes = nullptr;
    imageBitmapData = nullptr;
    if (!isSupported()) {
        loadStandIn(path);
        return;
    }
    launchCamera(rt::MediaType::IMAGE);
}

void DeviceImage::loadImageFromGallery(Done done, std::optional<rt::Rectangle> origin, double width, double height,
                                       const QString& path) {
    startPictureLoad(std::move(done), width, height);
    imageBytes = nullptr;
    imageBitmapData = nullptr;
    if (!rt::CameraRoll::supportsBrowseForImage()) {
        loadStandIn(path);
        return;
    }
    cameraRoll = lastingNew<rt::CameraRoll>();
    cameraRoll->addEventListener(rt::MediaEvent::SELECT,
                                 [](rt::Event& e) { takeMedium(static_cast<rt::MediaEvent&>(e).data); });
    cameraRoll->addEventListener(rt::Event::CANCEL, [](rt::Event&) { mediaLoadingCanseled(); });
    auto options = rt::make<rt::CameraRollBrowseOptions>();
    // Without an origin the options keep the value they were made with.
    if (origin) options->origin = *origin;
    cameraRoll->browseForImage(options);
}

// Serves pictures and videos alike. The medium's kind is not passed on, so onLoadingVideo has to
// be set before the camera opens; it decides where the bytes go.
void DeviceImage::launchCamera(const QString& mediaType) {
    camera = lastingNew<rt::CameraUI>();
    camera->addEventListener(rt::MediaEvent::COMPLETE,
                             [](rt::Event& e) { takeMedium(static_cast<rt::MediaEvent&>(e).data); });
    camera->addEventListener(rt::Event::CANCEL, [](rt::Event&) { mediaLoadingCanseled(); });
    // A camera that fails to open gave the user nothing to take: the same as cancelling.
    camera->addEventListener(rt::ErrorEvent::ERROR, [](rt::Event&) { mediaLoadingCanseled(); });
    camera->launch(mediaType);
}

void DeviceImage::takeMedium(const rt::Ref<rt::MediaPromise>& medium) {
    // The desktop's media always come as files; a medium without one handed over nothing.
    if (rt::Ref<rt::File> file = medium ? medium->file() : nullptr) loadThisImageToSend(file);
    else mediaLoadingCanseled();
}

void DeviceImage::loadStandIn(const QString& path) {
    // Without the device's own source a picture file stands in; with none there is nothing to
    // hand over, which the caller hears as a cancelled pick rather than never hearing at all.
    rt::Ref<rt::File> file;
    // A path the File constructor refuses leaves file null, and so ends as a cancelled pick like
    // an empty path or a missing file.
    try {
        if (!path.isEmpty()) file = rt::make<rt::File>(path);
    } catch (const rt::Error& error) {
        rt::trace(QStringLiteral("Stand-in picture path refused : "), error.message());
    }
    if (!file || !file->exists()) {
        rt::trace(QStringLiteral("No picture to stand in for the device : "), path);
        mediaLoadingCanseled();
        return;
    }
    loadThisImageToSend(file);
}

void DeviceImage::loadFile(Done done, const rt::Ref<rt::File>& file, double width, double height) {
    startPictureLoad(std::move(done), width, height);
    loadThisImageToSend(file);
}

// Every source ends here once it has a file. The shared field is assigned only after the whole
// file has been read, so an error never leaves partial bytes in it.
void DeviceImage::loadThisImageToSend(const rt::Ref<rt::File>& file) {
    try {
        auto stream = rt::make<rt::FileStream>();
        stream->open(file, rt::FileMode::READ);
        auto bytes = rt::make<rt::ByteArray>();
        stream->readBytes(*bytes);
        bytes->setPosition(0);
        stream->close();
        (onLoadingVideo ? videoBytes : imageBytes) = bytes;
    } catch (const rt::Error& error) {
        rt::trace(QStringLiteral("File cannot load : ") + error.toString());
        fileLoaderError();
        // fileLoaderError has already run the callback; going on would run it a second time.
        return;
    }
    // Videos, and pictures with neither autoResize nor a width, are finished at this point. The
    // callback is passed by value, so the copy can be stored back into the slot it came from.
    if (!onLoadingVideo && (autoResize || !std::isnan(tempW))) resizeLoadedImage(onDone(), tempW, tempH, imageBytes, true);
    else call(onDone());
}

// Used for unreadable files and for bytes that do not decode to a bitmap.
void DeviceImage::fileLoaderError() {
    // The caller hears of it, with nothing loaded, and can tell the user.
    loadFailed = true;
    imageBytes = nullptr;
    imageBitmapData = nullptr;
    videoBytes = nullptr;
    call(onDone());
}

// Leaves loadFailed as the start of the load set it, false, so the caller sees empty results
// without a failure.
void DeviceImage::mediaLoadingCanseled() {
    imageBytes = nullptr;
    imageBitmapData = nullptr;
    videoBytes = nullptr;
    call(onDone());
}

// Can be called directly as well as from a load. Null bytes mean the picture already in
// imageBytes; with none there either, the callback runs at once. Without useDefaultBox a NaN side
// stays NaN, and the picture is only decoded.
void DeviceImage::resizeLoadedImage(Done done, double width, double height, const rt::Ref<rt::ByteArray>& bytes,
                                    bool useDefaultBox) {
    onLoadingVideo = false;
    loadFailed = false;
    onDone() = std::move(done);
    if (!bytes && !imageBytes) {
        rt::trace(QStringLiteral("No image loaded yet"));
        call(onDone());
        return;
    }
    if (bytes) imageBytes = bytes;
    boxW = width;
    boxH = height;
    if (useDefaultBox) {
        if (std::isnan(boxH)) boxH = kDefaultHeight;
        if (std::isnan(boxW)) boxW = kDefaultWidth;
    }
    // fileLoaderToResize reads whichever loader is current, so the earlier decode is closed before
    // its loader is replaced.
    if (loader) loader->close();
    loader = lastingNew<rt::Loader>();
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { fileLoaderToResize(); });
    loader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, [](rt::Event&) {
        rt::trace(QStringLiteral("File cannot load"));
        fileLoaderError();
    });
    // Started last, when both listeners are in place to receive its outcome.
    loader->loadBytes(imageBytes->data());
}

void DeviceImage::fileLoaderToResize() {
    // The cast gives null for content that is not a bitmap, which counts as a failed load.
    auto* decoded = dynamic_cast<rt::Bitmap*>(loader->content());
    if (!decoded || !decoded->bitmapData()) {
        fileLoaderError();
        return;
    }
    const rt::BitmapData* picture = decoded->bitmapData();
    // A 2048 × 1024 picture in a box of 1024 × 768 has the factors 0.5 and 0.75; the smaller one
    // makes it 1024 × 512, without bands. An 800 × 600 picture fits, so it is only cloned and
    // imageBytes keeps the bytes as they were loaded.
    if (std::isnan(boxW) || std::isnan(boxH) || (picture->width() <= boxW && picture->height() <= boxH)) {
        imageBitmapData = picture->clone();
    } else {
        // Never enlarged: only a picture wider or taller than the box is scaled down into it.
        auto smaller = BitmapEffects::changeSize(picture, boxW, boxH, true, true, false);
        // The bytes are replaced by a JPEG whatever their format was, so transparency in them is
        // lost.
        imageBytes = BitmapEffects::createJPG(smaller.get(), kJpegQuality);
        imageBitmapData = smaller->clone();
    }
    call(onDone());
}

// The gallery takes a bitmap, not encoded bytes, so the bytes are decoded first and saveToGall
// goes on from there. imageBytes and imageBitmapData are not touched.
void DeviceImage::saveImageToGallery(const rt::Ref<rt::ByteArray>& bytes, Done done) {
    onLoadingVideo = false;
    onDone() = done;
    cashedOnDone() = std::move(done);
    savedToGallery = false;
    // Cleared so that a picture from an earlier save cannot be stored in place of this one.
    lastBitmap = nullptr;
    if (!bytes) {
        saveEnds(false);
        return;
    }
    if (imageLoder) imageLoder->close();
    imageLoder = lastingNew<rt::Loader>();
    imageLoder->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [](rt::Event&) {
        lastBitmap = dynamic_cast<rt::Bitmap*>(imageLoder->content());
        saveToGall();
    });
    // Bytes that are not a picture save nothing; the caller still hears, so its wait ends.
    imageLoder->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, [](rt::Event&) {
        rt::trace(QStringLiteral("File cannot load"));
        saveEnds(false);
    });
    imageLoder->loadBytes(bytes->data());
}

void DeviceImage::saveToGall() {
    if (!lastBitmap || !lastBitmap->bitmapData() || !rt::CameraRoll::supportsAddBitmapData()) {
        rt::trace(QStringLiteral("save not supports"));
        saveEnds(false);
        return;
    }
    cameraRoll = lastingNew<rt::CameraRoll>();
    cameraRoll->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { saveEnds(true); });
    cameraRoll->addEventListener(rt::ErrorEvent::ERROR, [](rt::Event&) { saveEnds(false); });
    // The save can fail by an event or by throwing here; both ways end in saveEnds, so the caller
    // is told either way.
    try {
        cameraRoll->addBitmapData(lastBitmap->bitmapData());
    } catch (const rt::Error& error) {
        rt::trace(QStringLiteral("save not supports : "), error.message());
        saveEnds(false);
    }
}

void DeviceImage::saveEnds(bool saved) {
    // The flag has to be set before the callback, which reads it.
    savedToGallery = saved;
    call(cashedOnDone());
}

// ---- videos --------------------------------------------------------------------------------------

void DeviceImage::startVideoLoad(Done done) {
    // Makes loadThisImageToSend store the bytes in videoBytes and skip decoding.
    onLoadingVideo = true;
    loadFailed = false;
    onDone() = std::move(done);
    imageBytes = nullptr;
    imageBitmapData = nullptr;
    tempW = tempH = NAN;
}

void DeviceImage::getVideoCamera(Done done) {
    startVideoLoad(std::move(done));
    if (!isSupported()) {
        call(onDone());
        return;
    }
    launchCamera(rt::MediaType::VIDEO);
}

void DeviceImage::loadVideo(Done done, const rt::Ref<rt::File>& file) {
    startVideoLoad(std::move(done));
    loadThisImageToSend(file);
}

// Takes a still in steps, each started by the end of the one before: the bytes go to a temporary
// file, the player loads it, is paused and moved on, reports its state, and a second later is
// drawn. Null bytes mean the video already in videoBytes.
void DeviceImage::captureVideoDemo(Done done, const rt::Ref<rt::ByteArray>& bytes) {
    onDone() = std::move(done);
    if (bytes) videoBytes = bytes;
    // The earlier player loses its listeners before it is unloaded, so its late events cannot move
    // the new capture forward.
    if (videoDemoLoader) {
        videoDemoLoader->removeEventListener(VideoEvents::VIDEO_LOADED, demoLoadedHandle);
        videoDemoLoader->removeEventListener(VideoEvents::VIDEO_STATUS_CHANGED, demoStatusHandle);
        videoDemoLoader->unLoad();
        videoDemoLoader = nullptr;
    }
    // No video is sampled on iOS: a plain 200 × 200 picture is the still, and the callback runs
    // before this function returns.
    if (DevicePrefrence::isIOS()) {
        imageBitmapData = rt::make<rt::BitmapData>(200, 200, false, 0xFF222222);
        imageBytes = BitmapEffects::createJPG(imageBitmapData.get(), 100);
        call(onDone());
        return;
    }
    videoDemoLoader = rt::make<VideoClass>(0, 0);
    // The sampling player goes with the application, before the program's statics do.
    static const bool released = [] {
        // The static initialiser runs once, so the routine is registered a single time however
        // many captures follow.
        qAddPostRoutine([] { videoDemoLoader = nullptr; });
        return true;
    }();
    (void)released;
    try {
        // An old file that cannot be deleted does not stop the capture, since a new file is made
        // in any case.
        if (videoTempFile && videoTempFile->exists()) videoTempFile->deleteFile();
    } catch (const rt::Error&) {
    }
    videoTempFile = rt::File::createTempFile();
    // The player loads from a URL, so the bytes must be on disk before it can start.
    FileManager::seveFile(videoTempFile, videoBytes, true, [] { onVideoSavedToHard(); });
}

void DeviceImage::onVideoSavedToHard() {
    // The player may have been dropped before the file was written.
    if (!videoDemoLoader) return;
    demoLoadedHandle = videoDemoLoader->addEventListener(VideoEvents::VIDEO_LOADED, [](rt::Event&) { videoDemoIsLoaded(); });
    videoDemoLoader->loadThiwVideo(videoTempFile->url(), false);
}

void DeviceImage::videoDemoIsLoaded() {
    // Removed at once, so that one load leads to one still.
    videoDemoLoader->removeEventListener(VideoEvents::VIDEO_LOADED, demoLoadedHandle);
    videoDemoLoader->pause();
    videoDemoLoader->setSeek(0.5);
    // The player tells its play state right after it is loaded; the still is taken after that.
    demoStatusHandle =
        videoDemoLoader->addEventListener(VideoEvents::VIDEO_STATUS_CHANGED, [](rt::Event&) { videoGosToSelectedFrame(); });
}

void DeviceImage::videoGosToSelectedFrame() {
    // Removed before the pause, so that a state change caused by the pause itself cannot start a
    // second timer.
    videoDemoLoader->removeEventListener(VideoEvents::VIDEO_STATUS_CHANGED, demoStatusHandle);
    videoDemoLoader->pause();
    rt::setTimeout([] { captureVideo(); }, 1000);
}

void DeviceImage::captureVideo() {
    // Checked again because the player can be dropped during the second of waiting.
    if (!videoDemoLoader) return;
    // A player of size 0 × 0 leaves its picture at its own box: the still is 320 × 240.
    auto still = rt::make<rt::BitmapData>(videoDemoLoader->width(), videoDemoLoader->height(), false, 0xFFFFFFFF);
    still->draw(videoDemoLoader->videoObject.get());
    // The still takes the place of any loaded picture, while videoBytes stays, so the callback
    // finds the video and its still together.
    imageBitmapData = still;
    imageBytes = BitmapEffects::createJPG(still.get(), 100);
    call(onDone());
}
