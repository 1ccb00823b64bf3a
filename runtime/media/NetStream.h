#pragma once
// A video (or sound) file played as a stream: a local file or a web address, shown by a Video
// that is attached to it.
//
//   connection_ = rt::make<rt::NetConnection>();
//   connection_->connect(rt::Value(nullptr));
//   stream_ = rt::make<rt::NetStream>(connection_.get());
//   stream_->setClient(this);                  // a NetStreamClient: onMetaData, onPlayStatus
//   stream_->addEventListener(rt::NetStatusEvent::NET_STATUS, this, &Player::status);
//   video_->attachNetStream(stream_.get());
//   stream_->play(path);
//
// Everything is reported after the call that caused it has returned, on the main thread: NET_STATUS
// "NetStream.Play.Start"; the client's onMetaData with duration, width and height; NET_STATUS
// "NetStream.Buffer.Full"; at the end NET_STATUS "NetStream.Play.Stop" and the client's
// onPlayStatus with code "NetStream.Play.Complete". A file that is missing or cannot be decoded
// gives NET_STATUS "NetStream.Play.StreamNotFound" (level "error") followed by IO_ERROR. An error
// thrown by the client arrives as ASYNC_ERROR. Web addresses are fetched through the runtime's
// network first (bytesLoaded grows meanwhile) and played once they are in. Frames are decoded by
// Qt Multimedia in real time; without an audio device the picture plays on, silent.
#include <memory>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/media/SoundTransform.h"

class QImage;

namespace rt {

class DisplayObject;
class NetConnection;
class ProgressEvent;
class IOErrorEvent;
class URLStream;

class NetStream : public EventDispatcher {
    RT_OBJECT("rt.net::NetStream")
public:
    explicit NetStream(NetConnection* connection);
    ~NetStream() override;

    /// Who gets onMetaData and the other calls: a NetStreamClient, or an object holding functions
    /// by those names. The stream itself (answering nothing) when none was set.
    Object* client() const;
    void setClient(Object* client);

    void play(const QString& url);
    void pause();
    void resume();
    void togglePause();
    /// Goes to the time, in seconds, kept within the stream.
    void seek(double seconds);
    /// Stops playing and forgets the file; the attached video keeps its last picture.
    void close();

    /// Seconds into the stream.
    double time() const;
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }
    double bufferTime = 0.1;
    bool useHardwareDecoder = true;
    /// A copy of the stream's own transform (its volume), applied under the mixer's.
    Ref<SoundTransform> soundTransform() const { return transform_->clone(); }
    void setSoundTransform(const Ref<SoundTransform>& transform);

    /// The size of the decoded pictures, 0 × 0 before the first one.
    int videoWidth() const;
    int videoHeight() const;

private:
    friend class Video;
    friend class HtmlPage;
    enum class State { Idle, Fetching, Opening, Open, Ended };
    struct Player;

    /// The picture to show now, and a number that changes with each new one.
    const QImage& frameImage() const;
    quint64 frameSerial() const;
    /// The videos showing this stream, told of each new picture.
    void addViewer(DisplayObject* video);
    void removeViewer(DisplayObject* video);

    void openFile(const QString& path);
    void statusChanged(int status);
    void sendMetaData();
    void showFirstPicture();
    void reachedEnd();
    void fail(const QString& why);
    void later(std::function<void(NetStream&)> f);
    void report(const QString& code, const QString& level = QStringLiteral("status"));
    void callClient(const QString& name, const Value& info);
    void applyVolume();
    void fetchProgress(ProgressEvent& e);
    void fetchComplete();
    void fetchFailed(IOErrorEvent& e);
    void stopFetch();

    Ref<NetConnection> connection_;
    Ref<Object> client_;
    QString url_;
    State state_ = State::Idle;
    bool paused_ = false;
    bool metaSent_ = false;
    quint64 generation_ = 0;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
    Ref<SoundTransform> transform_;
    int mixerHandle_ = 0;
    Ref<URLStream> fetch_;
    QString fetchedPath_;
    std::unique_ptr<Player> player_;
    std::vector<DisplayObject*> viewers_;
    Ref<NetStream> selfHold_;
};

}  // namespace rt
