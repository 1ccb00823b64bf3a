#pragma once
// The viewer's display of a video: a new player for each video, fitted into the area with its
// proportions kept and centred, playing the item's file.
#include "darkBox/DefaultImage.h"

class myVideoPlayer;

class VideoImage : public DefaultImage {
    RT_OBJECT("darkBox::VideoImage")
public:
    VideoImage();
    explicit VideoImage(const rt::Symbol* art);
    ~VideoImage() override;

    void show(const QString& target = QString()) override;
    /// Closes the stream and removes the player.
    void hide() override;

    rt::Ref<myVideoPlayer> videoPlayerMC;
};
