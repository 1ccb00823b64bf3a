#pragma once
// A picture or video handed over by the camera or the photo library: its file, and its bytes on
// demand. On the desktop the medium is always a file that is already there, so it is never
// asynchronous.
#include "runtime/events/EventDispatcher.h"

namespace rt {

class ByteArray;
class File;

class MediaPromise : public EventDispatcher {
    RT_OBJECT("rt.media::MediaPromise")
public:
    MediaPromise(Ref<File> file, QString mediaType);
    ~MediaPromise() override;

    Ref<File> file() const;
    QString mediaType() const { return mediaType_; }
    /// The file's name within its folder.
    QString relativePath() const;
    bool isAsync() const { return false; }
    /// The medium's bytes from the start, to read with bytesAvailable and readBytes. A file that
    /// has gone since throws an IOError.
    Ref<ByteArray> open();
    void close() {}

private:
    Ref<File> file_;
    QString mediaType_;
};

}  // namespace rt
