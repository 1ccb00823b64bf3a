#pragma once
// What a video view tells its owner: the stream's metadata arrived, the file is missing, or the
// video started or stopped playing. Always bubbling, never cancelable.
#include "runtime/events/Event.h"

class VideoEvents : public rt::Event {
    RT_OBJECT("videoShow::VideoEvents")
public:
    static inline const QString VIDEO_LOADED = QStringLiteral("VIDEO_LOADED");
    static inline const QString VIDEO_NOT_FOUND = QStringLiteral("VIDEO_NOT_FOUND");
    static inline const QString VIDEO_STATUS_CHANGED = QStringLiteral("VIDEO_STATUS_CHANGED");

    explicit VideoEvents(QString type, bool statusPlay = false) : Event(std::move(type), true, false), statusPlay(statusPlay) {}

    /// Whether the video is playing.
    bool statusPlay;

    rt::Ref<rt::Event> clone() const override { return rt::make<VideoEvents>(type(), statusPlay); }
};
