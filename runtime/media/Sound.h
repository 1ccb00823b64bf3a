#pragma once
// A sound loaded from a file or a web address, played as often as asked.
//
//   sound_ = rt::make<rt::Sound>();
//   sound_->addEventListener(rt::Event::COMPLETE, this, &Player::loaded);
//   sound_->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &Player::failed);
//   sound_->load(rt::make<rt::URLRequest>(url));
//   channel_ = sound_->play();            // playable before it has fully arrived
//
// Loading is progressive: WAVE files are decoded while they arrive, so `length` grows and a
// channel plays what is there; other formats (MP3, AAC, Ogg, ...) are decoded by the platform
// once the whole file is in. Events: OPEN, PROGRESS while bytes arrive, COMPLETE once the length
// is final, IO_ERROR when the file cannot be had or decoded (the sound then stays at length 0).
#include <QByteArray>
#include <memory>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/WaveReader.h"
#include "runtime/net/URLRequest.h"

namespace rt {

class AudioFileDecoder;
class ByteArray;
class ProgressEvent;
class IOErrorEvent;
class SoundData;
class URLStream;

class Sound : public EventDispatcher {
    RT_OBJECT("rt.media::Sound")
public:
    /// Starts loading at once when given a request.
    explicit Sound(const Ref<URLRequest>& stream = {});
    ~Sound() override;

    /// Loads the sound at the address (a web address, a native path or a file URL). A sound
    /// loads once: a second load is refused with a log line.
    void load(const Ref<URLRequest>& stream);
    /// Stops loading; what arrived so far becomes the whole sound.
    void close();

    /// Milliseconds of sound decoded so far; final once COMPLETE was sent.
    double length() const;
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }
    bool isBuffering() const;
    QString url() const { return url_; }

    /// Plays from `startTime` ms; when the end is reached it starts again at `startTime`, `loops`
    /// more times.
    Ref<SoundChannel> play(double startTime = 0, int loops = 0, const Ref<SoundTransform>& transform = {});

    /// Writes up to `length` sample frames of 44.1 kHz stereo as 32-bit floats (left, right) into
    /// `target` at its position, in its byte order, from frame `startPosition` (−1: where the
    /// last extract ended). Answers the number of frames written.
    double extract(ByteArray& target, double length, double startPosition = -1);

private:
    enum class Mode { Undecided, Wave, Platform, Done, Failed };

    void streamOpened();
    void streamProgress(ProgressEvent& e);
    void streamComplete();
    void streamFailed(IOErrorEvent& e);
    void take();
    void decode(bool atEnd);
    void decodedAll();
    void fail(const QString& text, int errorID);
    void stopStream();
    void notifyChannels();
    void dropDecoder();

    QString url_;
    Ref<URLStream> stream_;
    bool loadCalled_ = false;
    bool opened_ = false;
    QByteArray raw_;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
    std::shared_ptr<SoundData> data_;
    WaveReader wave_;
    Mode mode_ = Mode::Undecided;
    std::unique_ptr<AudioFileDecoder> decoder_;
    Ref<Sound> decodingHold_;
    std::vector<WeakRef<SoundChannel>> channels_;
    qint64 extractAt_ = 0;
};

}  // namespace rt
