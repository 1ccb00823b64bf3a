/*
 * Plays one address along one of two paths that loadThiwVideo chooses between. The constructor
 * wires connection, client, stream and picture together, so a stream address only has to be
 * played; its metadata comes back through the client to videoLoaded, which stores videoDuration,
 * and play, pause and seeking act only while that is not zero. An MP4 address takes the picture
 * out and makes a web view instead, which controllVideostage puts on the stage as soon as there is
 * one and which is then placed again on every frame. Changes leave as VideoEvents, and removal
 * from the stage runs unLoad.
 */
#include "videoShow/VideoClass.h"

#include <algorithm>
#include <exception>

#include "Tolvar/DevicePrefrence.h"
#include "runtime/core/Array.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/lang/Json.h"
#include "runtime/media/AsyncErrorEvent.h"
#include "runtime/media/DRMErrorEvent.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/NetStream.h"
#include "runtime/media/StageWebView.h"
#include "runtime/media/Video.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"
#include "videoShow/VideoClient.h"
#include "videoShow/VideoEvents.h"
#include "videoShow/VideoWebPage.h"

namespace {

// Falls back to the plain text of the value when it cannot be written as JSON, so a log line never
// stops the handling of the metadata or play status it reports.
QString indented(const rt::Value& info) {
    try {
        return rt::JSON::stringify(info, nullptr, rt::Value(2));
    } catch (const std::exception&) {
        return info.toString();
    }
}
}  // namespace

VideoClass::VideoClass(double W, double H) : videoHTML(VideoWebPage::pageTemplate(STAGE_VIDEO_URL, false)) {
    // On a PC the flag also makes follow convert the view's bounds from stage units to window
    // pixels.
    if (DevicePrefrence::isItPC()) userNativeStageWiew = true;
    this->W = W;
    this->H = H;
    netConnetction = rt::make<rt::NetConnection>();
    // Connected before the stream is made from it; null stands for no media server, as for files
    // and plain HTTP addresses.
    netConnetction->connect(rt::Value(nullptr));

    // The stream may outlive the view while it winds down: its client reaches the view weakly.
    rt::WeakRef<VideoClass> self;
    self.reset(this);
    // Turns a member function into a handler for the client. The weak reference is locked on each
    // call: a view that is gone drops the call, and a living one is held until the member returns.
    auto to = [self](void (VideoClass::*member)(const rt::Value&)) {
        return [self, member](const rt::Value& info) {
            if (rt::Ref<VideoClass> view = self.lock()) (view.get()->*member)(info);
        };
    };
    videoClient = rt::make<VideoClient>();
    videoClient->OnMetaData = to(&VideoClass::videoLoaded);
    videoClient->OnPlayStatus = to(&VideoClass::getPlayStatus);
    videoClient->OnSeekPoint = to(&VideoClass::seekUpdated);

    netStream = rt::make<rt::NetStream>(netConnetction.get());
    netStream->addEventListener(rt::NetStatusEvent::NET_STATUS, this, &VideoClass::listenToNetStatus, false, 0, true);
    // All three kinds of error end in noFileExists, so the owner hears VIDEO_NOT_FOUND for an
    // asynchronous or DRM error too.
    netStream->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &VideoClass::noFileExists, false, 0, true);
    netStream->addEventListener(rt::AsyncErrorEvent::ASYNC_ERROR, this, &VideoClass::noFileExists, false, 0, true);
    netStream->addEventListener(rt::DRMErrorEvent::DRM_ERROR, this, &VideoClass::noFileExists, false, 0, true);
    netStream->setClient(videoClient.get());

    videoObject = rt::make<rt::Video>(320, 240);
    videoObject->attachNetStream(netStream.get());
    addChild(videoObject.get());
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &VideoClass::unLoad);
}

VideoClass::~VideoClass() = default;

void VideoClass::loadThiwVideo(const QString& videoURL, bool autoPlay, double W, double H,
                               const QString& videoExtention, bool useOnHMLTag) {
    rt::trace(QStringLiteral("loadThiwVideo : ") + videoURL);
    try {
        // Only a null string is refused here; an empty but non-null one goes on to the stream.
        if (videoURL.isNull()) throw std::runtime_error("no address");
        if (!std::isnan(W)) this->W = W;
        if (!std::isnan(H)) this->H = H;
        // The address is searched as a whole, so "clip.MP4?x=1" counts as an MP4. The extension is
        // matched without its dot and in lower case: both "mp4" and ".mp4" fit.
        const bool web = videoURL.toLower().lastIndexOf(QStringLiteral(".mp4")) != -1 ||
                         videoExtention.contains(QStringLiteral("mp4"));
        if (!web) {
            // Until the metadata arrives this holds the wish, not the state: videoLoaded reads it
            // and pauses the stream when it is false, so it is set before play.
            played = autoPlay;
            netStream->useHardwareDecoder = true;
            netStream->play(videoURL);
            videoObject->setSmoothing(true);
            return;
        }
        QString target = videoURL;
        // An address without "http" in it is taken for a file path and given to the web view in
        // the system's own form.
        if (!target.contains(QStringLiteral("http"))) target = rt::make<rt::File>(target)->nativePath();
        // The web view covers the view's area; the stream's picture, unused here, would make it taller.
        if (videoObject->parent() == this) removeChild(videoObject.get());
        // Invisible, but it gives the view its W × H bounds, which follow reads to place the web
        // view.
        paintArea(0);
        stageVideo = rt::make<rt::StageWebView>(userNativeStageWiew);
        rt::trace(QStringLiteral("load the video location on stage web: ") + target);
        // The HTML page puts the address into a video element; without it the web view opens the
        // address directly and shows it its own way.
        if (useOnHMLTag) stageVideo->loadString(VideoWebPage::fill(videoHTML, STAGE_VIDEO_URL, target), QStringLiteral("text/html"));
        else stageVideo->loadURL(target);
        controllVideostage();
    } catch (const std::exception&) {
        rt::trace(QStringLiteral("****The video location may be wrong : ") + videoURL);
    }
}

// Clears first, so a repeated call replaces the rectangle. W and H must already hold the new size.
void VideoClass::paintArea(double alpha) {
    graphics()->clear();
    graphics()->beginFill(0, alpha);
    graphics()->drawRect(0, 0, W, H);
    graphics()->endFill();
}

void VideoClass::videoLoaded(const rt::Value& info) {
    rt::trace(indented(info));
    if (info.isObject()) {
        // A duration that is no number becomes 0, which everywhere here means not loaded yet. It
        // is stored before pause is called, since pause reaches the stream only with a duration
        // other than 0.
        videoDuration = info.as<rt::Object>()->get(QStringLiteral("duration")).toNumber();
        if (std::isnan(videoDuration)) videoDuration = 0;
        if (!played) pause();
    }
    if (W != 0 && H != 0) {
        paintArea(0);
        videoObject->setWidth(W);
        videoObject->setHeight(H);
        // Width and height are set separately to learn both scales, then the smaller is used for
        // both. In a 640 × 360 view the 320 × 240 picture gets scales 2 and 1.5, so it becomes 480
        // × 360 and sits at x 80, y 0.
        const double s = std::min(videoObject->scaleX(), videoObject->scaleY());
        videoObject->setScaleX(s);
        videoObject->setScaleY(s);
        videoObject->setX((W - videoObject->width()) * 0.5);
        videoObject->setY((H - videoObject->height()) * 0.5);
    }
    dispatchEvent(rt::make<VideoEvents>(VideoEvents::VIDEO_LOADED, false));
    sendStatus();
}

void VideoClass::sendStatus() { dispatchEvent(rt::make<VideoEvents>(VideoEvents::VIDEO_STATUS_CHANGED, played)); }

// A call before the duration is known is not remembered: played stays as it was, so a video loaded
// with autoPlay false still pauses when its metadata arrives.
void VideoClass::play() {
    if (videoDuration != 0) {
        netStream->resume();
        played = true;
    }
    sendStatus();
}

void VideoClass::pause() {
    if (videoDuration != 0) {
        netStream->pause();
        played = false;
    }
    sendStatus();
}

double VideoClass::seek() const {
    if (videoDuration == 0) return 0;
    // The clamp keeps a stream time slightly past the stated duration at 1: 12.3 of 12 seconds
    // gives 1.
    return std::clamp(netStream->time() / videoDuration, 0.0, 1.0);
}

void VideoClass::setSeek(double fraction) { setseek(fraction); }

void VideoClass::setseek(double fraction) {
    try {
        // Rounded down: 0.5 of 125 seconds goes to second 62. An exception from the stream is
        // dropped, and the position then simply is not changed from here.
        if (videoDuration != 0) netStream->seek(std::floor(std::clamp(fraction, 0.0, 1.0) * videoDuration));
    } catch (const std::exception&) {
    }
}

double VideoClass::loadedStreamPercent() const {
    // Before the stream knows its size nothing counts as loaded.
    const double total = netStream->bytesTotal();
    // A fraction and not a percentage: 500 of 2000 bytes give 0.25.
    return total > 0 ? std::min(1.0, netStream->bytesLoaded() / total) : 0;
}

void VideoClass::getPlayStatus(const rt::Value& info) {
    rt::trace(QStringLiteral("Play statis updated : ") + indented(info));
    // At the end the stream goes back to its start and pauses, so a later play shows the video
    // again from the beginning; pause also reports the stop to the owner.
    if (info.isObject() && info.as<rt::Object>()->get(QStringLiteral("code")).toString() == QStringLiteral("NetStream.Play.Complete")) {
        setseek(0);
        pause();
    }
}

void VideoClass::noFileExists() {
    rt::trace(QStringLiteral("File dose not exists"));
    dispatchEvent(rt::make<VideoEvents>(VideoEvents::VIDEO_NOT_FOUND, false));
}

void VideoClass::seekUpdated(const rt::Value& info) { rt::trace(QStringLiteral("Seek updated????"), info.toString()); }

// Runs straight from loadThiwVideo or later from ADDED_TO_STAGE, when the view had no stage yet.
// The first placing is done at once, so the web view does not wait a frame for its position.
void VideoClass::controllVideostage() {
    if (!stage()) {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &VideoClass::controllVideostage);
        return;
    }
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &VideoClass::controllVideostage);
    stageVideo->setStage(stage());
    addEventListener(rt::Event::ENTER_FRAME, this, &VideoClass::controllStageVideoPose);
    controllStageVideoPose();
}

void VideoClass::controllStageVideoPose() { VideoWebPage::follow(stageVideo.get(), this, userNativeStageWiew); }

void VideoClass::unLoad() {
    netConnetction->close();
    netStream->close();
    videoObject->clear();
    // Both listeners go before the web view leaves the stage; a remaining frame listener would let
    // follow put it back. The web view exists only after an MP4 was loaded, hence the test.
    removeEventListener(rt::Event::ENTER_FRAME, this, &VideoClass::controllStageVideoPose);
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &VideoClass::controllVideostage);
    if (stageVideo) stageVideo->setStage(nullptr);
}
