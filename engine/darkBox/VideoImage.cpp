/*
 * Plays a video in a player that each show replaces and hide takes away. The player is placed
 * through the member, while playing and closing go through static calls on its class.
 */
#include "darkBox/VideoImage.h"

#include <algorithm>
#include <exception>

#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "videoPlayer/myVideoPlayer.h"

VideoImage::VideoImage() : VideoImage(rt::Symbol::of<VideoImage>()) {}

VideoImage::VideoImage(const rt::Symbol* art) : DefaultImage(art) {
    videoPlayerMC = Obj::findThisClass<myVideoPlayer>(this);
}

void VideoImage::show(const QString& target) {
    DefaultImage::show(target);
    if (videoPlayerMC) Obj::remove(videoPlayerMC.get());
    videoPlayerMC = rt::make<myVideoPlayer>();
    addChild(videoPlayerMC.get());
    videoPlayerMC->setWidth(rect.width);
    videoPlayerMC->setHeight(rect.height);
    // Width and height were set separately, which can stretch the player. The smaller scale on
    // both axes restores the proportions and still fits: a 400 by 300 player in an 800 by 450 area
    // gets scales 2 and 1.5, so both become 1.5 and x is (800 - 600) / 2 = 100.
    const double s = std::min(videoPlayerMC->scaleX(), videoPlayerMC->scaleY());
    videoPlayerMC->setScaleX(s);
    videoPlayerMC->setScaleY(s);
    videoPlayerMC->setX((rect.width - videoPlayerMC->width()) * 0.5);
    videoPlayerMC->setY((rect.height - videoPlayerMC->height()) * 0.5);
    myVideoPlayer::playeMyVideo(target);
}

void VideoImage::hide() {
    try {
        DefaultImage::hide();
        myVideoPlayer::close();
        if (videoPlayerMC) Obj::remove(videoPlayerMC.get());
    } catch (const std::exception&) {
    }
}

VideoImage::~VideoImage() = default;

RT_REGISTER_CLASS(VideoImage, "darkBox.VideoImage", "darkBox.DefaultImage")
