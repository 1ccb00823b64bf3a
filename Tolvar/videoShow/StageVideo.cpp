/*
 * Shows a video in a web view that follows this object's place on the stage. loadThiwVideo
 * replaces the view, fills the page template with the address and loads the result;
 * controllVideostage attaches the view once there is a stage, and from then on its position is
 * renewed on every frame. On Android an address without "http" takes another path, where a press
 * opens the file through a file URL. Leaving the stage detaches and disposes the view.
 */
#include "videoShow/StageVideo.h"

#include <exception>

#include "Tolvar/DevicePrefrence.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "videoShow/VideoWebPage.h"

StageVideo::StageVideo(double W, double H) : videoHTML(VideoWebPage::pageTemplate(STAGE_VIDEO_URL, true)) {
    if (DevicePrefrence::isItPC()) userNativeStageWiew = true;
    this->W = W;
    this->H = H;
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &StageVideo::unLoad);
}

StageVideo::~StageVideo() = default;

void StageVideo::loadThiwVideo(const QString& videoURL, bool, double W, double H, const QString&) {
    rt::trace(QStringLiteral("loadThiwVideo : ") + videoURL);
    // NaN means "not given" and keeps the size from the constructor or the previous call.
    if (!std::isnan(W)) this->W = W;
    if (!std::isnan(H)) this->H = H;
    // Invisible, yet it gives the object an area of W x H.
    paintArea(0);
    if (stageVideo) stageVideo->dispose();
    stageVideo = rt::make<rt::StageWebView>(userNativeStageWiew);
    correctedURL = videoURL;
    if (!videoURL.contains(QStringLiteral("http")) && DevicePrefrence::isAndroid()) {
        // Now opaque black, as the visible surface to press.
        paintArea(1);
        setButtonMode(true);
        addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &StageVideo::openVideoFile);
        return;
    }
    rt::trace(QStringLiteral("load the video location on stage web: ") + videoURL);
    const QString page = VideoWebPage::fill(videoHTML, STAGE_VIDEO_URL, videoURL);
    rt::trace(QStringLiteral("Video HTML string is : ") + page);
    stageVideo->loadString(page, QStringLiteral("text/html"));
    controllVideostage();
}

void StageVideo::paintArea(double alpha) {
    graphics()->clear();
    graphics()->beginFill(0, alpha);
    graphics()->drawRect(0, 0, W, H);
    graphics()->endFill();
}

void StageVideo::openVideoFile(rt::MouseEvent&) {
    rt::trace(QStringLiteral("Open corrected video targer: ") + correctedURL);
    rt::navigateToURL(QStringLiteral("file://") + correctedURL);
}

void StageVideo::controllVideostage() {
    // Waits for the stage if need be; the page may already have been loaded into the view by then.
    if (!stage()) {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &StageVideo::controllVideostage);
        return;
    }
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &StageVideo::controllVideostage);
    // The view may have been disposed during that wait.
    if (!stageVideo || stageVideo->isDisposed()) return;
    stageVideo->setStage(stage());
    addEventListener(rt::Event::ENTER_FRAME, this, &StageVideo::controllStageVideoPose);
    controllStageVideoPose();
}

void StageVideo::controllStageVideoPose() { VideoWebPage::follow(stageVideo.get(), this, userNativeStageWiew); }

void StageVideo::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &StageVideo::controllStageVideoPose);
    // Also ends a wait that controllVideostage may have begun.
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &StageVideo::controllVideostage);
    // A standard exception while the view is released is swallowed, so it cannot disturb the
    // removal from the stage.
    try {
        if (stageVideo) {
            stageVideo->setStage(nullptr);
            stageVideo->dispose();
        }
    } catch (const std::exception&) {
    }
}
