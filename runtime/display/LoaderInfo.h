#pragma once
// What a Loader reports about its load: the events (INIT and COMPLETE when the picture is ready,
// IOErrorEvent.IO_ERROR when it cannot be had), the decoded content and its size.
#include "runtime/events/EventDispatcher.h"

namespace rt {

class DisplayObject;
class Loader;

class LoaderInfo : public EventDispatcher {
    RT_OBJECT("rt.display::LoaderInfo")
public:
    explicit LoaderInfo(Loader* loader);

    /// The decoded picture as a Bitmap; null until COMPLETE.
    DisplayObject* content() const { return content_.get(); }
    Loader* loader() const;
    QString url() const { return url_; }
    /// "image/jpeg", "image/png" or "image/gif" once loaded.
    QString contentType() const { return contentType_; }
    qint64 bytesLoaded() const { return bytesLoaded_; }
    qint64 bytesTotal() const { return bytesTotal_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    friend class Loader;
    WeakRef<Loader> loader_;
    Ref<DisplayObject> content_;
    QString url_;
    QString contentType_;
    qint64 bytesLoaded_ = 0;
    qint64 bytesTotal_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rt
