/*
 * Loads a sound, decodes it and hands it to the channels that play it. Bytes from the stream
 * gather in raw_, where a WAVE file is decoded as it arrives; another format waits for its last
 * byte and then goes to the platform decoder. Both ways fill data_, which the channels share, so
 * playing can begin before loading ends. Channels are told whenever data_ grows or becomes
 * complete, and mode_ ends at Done or Failed.
 */
#include "runtime/media/Sound.h"

#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/media/AudioFileDecoder.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/SoundData.h"
#include "runtime/net/URLStream.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/Endian.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

Sound::Sound(const Ref<URLRequest>& stream) : data_(std::make_shared<SoundData>()) {
    if (stream) load(stream);
}

Sound::~Sound() {
    if (stream_) stream_->close();
}

void Sound::load(const Ref<URLRequest>& stream) {
    if (!stream) return;
    if (loadCalled_) {
        trace(QStringLiteral("a sound loads once; this one already loads"), url_, QStringLiteral("and stays so"));
        return;
    }
    // Set before anything can fail, so a load that fails or is closed still counts as the one
    // load.
    loadCalled_ = true;
    url_ = stream->url;
    const QString local = MediaBackend::localPath(url_);
    Ref<URLRequest> request = stream;
    if (!local.isEmpty() && local != url_) {
        // The caller's request is left as it was; the new one carries over the idle timeout alone.
        request = make<URLRequest>(local);
        request->idleTimeout = stream->idleTimeout;
    }
    // A part: a sound let go while it loads is freed, and its stream closed, rather than kept
    // alive by its own listeners.
    stream_ = makePart<URLStream>(this);
    stream_->addEventListener(Event::OPEN, this, &Sound::streamOpened);
    stream_->addEventListener(ProgressEvent::PROGRESS, this, &Sound::streamProgress);
    stream_->addEventListener(Event::COMPLETE, this, &Sound::streamComplete);
    stream_->addEventListener(IOErrorEvent::IO_ERROR, this, &Sound::streamFailed);
    stream_->load(request);
}

// Frames already decoded stay playable: the data is marked complete at its present length, and
// neither COMPLETE nor IO_ERROR is sent.
void Sound::close() {
    if (!stream_) return;
    stopStream();
    if (mode_ == Mode::Undecided || mode_ == Mode::Wave || mode_ == Mode::Platform) {
        dropDecoder();
        mode_ = Mode::Done;
        data_->setComplete();
        notifyChannels();
    }
}

// Listeners go first, so that nothing the stream reports while closing comes back to this sound.
void Sound::stopStream() {
    if (!stream_) return;
    stream_->removeEventListener(Event::OPEN, this, &Sound::streamOpened);
    stream_->removeEventListener(ProgressEvent::PROGRESS, this, &Sound::streamProgress);
    stream_->removeEventListener(Event::COMPLETE, this, &Sound::streamComplete);
    stream_->removeEventListener(IOErrorEvent::IO_ERROR, this, &Sound::streamFailed);
    stream_->close();
    stream_ = nullptr;
}

double Sound::length() const { return data_->lengthMs(); }

bool Sound::isBuffering() const { return stream_ && !data_->complete(); }

// Progress and completion call this too, so OPEN goes out once and ahead of both.
void Sound::streamOpened() {
    if (opened_) return;
    opened_ = true;
    dispatchEvent(make<Event>(Event::OPEN));
}

void Sound::take() {
    if (!stream_ || stream_->bytesAvailable() <= 0) return;
    auto piece = make<ByteArray>();
    stream_->readBytes(Value(piece));
    raw_.append(piece->data());
    bytesLoaded_ += double(piece->length());
}

void Sound::streamProgress(ProgressEvent& e) {
    // A listener may let go of the last reference to the sound; this one keeps it alive until the
    // method returns.
    Ref<Sound> keep(this);
    streamOpened();
    take();
    // The total never falls below what has arrived: a reported 0 with 5000 bytes loaded becomes
    // 5000.
    bytesTotal_ = std::max(e.bytesTotal, bytesLoaded_);
    dispatchEvent(make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, bytesLoaded_, bytesTotal_));
    // If a PROGRESS listener has just closed the sound, the mode is Done and this call does
    // nothing.
    decode(false);
}

void Sound::streamComplete() {
    Ref<Sound> keep(this);
    streamOpened();
    // The last bytes must be taken before stopStream, which lets go of the stream.
    take();
    bytesTotal_ = bytesLoaded_;
    stopStream();
    decode(true);
}

void Sound::streamFailed(IOErrorEvent& e) {
    Ref<Sound> keep(this);
    stopStream();
    fail(e.text, e.errorID);
}

void Sound::decode(bool atEnd) {
    if (mode_ == Mode::Undecided || mode_ == Mode::Wave) {
        const qint64 before = data_->frames();
        switch (wave_.feed(raw_, atEnd, *data_)) {
        case WaveReader::Status::NeedMore: break;
        case WaveReader::Status::Reading: mode_ = Mode::Wave; break;
        case WaveReader::Status::Done:
            // The length is final; COMPLETE waits for the end of the file, after its last PROGRESS.
            mode_ = Mode::Wave;
            if (atEnd) {
                decodedAll();
                return;
            }
            break;
        case WaveReader::Status::NotWave:
        // Before the end of the file this only remembers the choice; at the end the same call goes
        // on to start the platform decoder below.
        case WaveReader::Status::Unsupported: mode_ = Mode::Platform; break;
        case WaveReader::Status::Broken:
            fail(QStringLiteral("the sound at %1 is a damaged WAVE file").arg(url_), 0);
            return;
        }
        if (data_->frames() != before) notifyChannels();
    }
    if (mode_ == Mode::Platform && atEnd && !decoder_) {
        if (raw_.isEmpty()) {
            fail(QStringLiteral("the sound at %1 is empty").arg(url_), 0);
            return;
        }
        WeakRef<Sound> weak(this);
        decodingHold_ = Ref<Sound>(this);  // a sound being decoded finishes, as one being loaded does
        decoder_ = std::make_unique<AudioFileDecoder>(
            data_,
            [weak] {
                if (Ref<Sound> s = weak.lock()) s->notifyChannels();
            },
            [weak](bool ok, const QString& error) {
                Ref<Sound> s = weak.lock();
                if (!s) return;
                s->dropDecoder();
                if (ok) s->decodedAll();
                else s->fail(QStringLiteral("the sound at %1 could not be decoded: %2").arg(s->url_, error), 0);
                // Ends the hold taken when decoding began; without this the sound would own itself
                // for good. The local reference still keeps it alive until this call returns.
                s->decodingHold_ = nullptr;
            });
        decoder_->start(raw_);
    }
}

void Sound::dropDecoder() {
    // The decoder may be the one calling: it is deleted once its call has returned.
    if (AudioFileDecoder* d = decoder_.release()) QTimer::singleShot(0, [d] { delete d; });
}

void Sound::decodedAll() {
    mode_ = Mode::Done;
    raw_ = QByteArray();
    // Data and channels are brought up to date before COMPLETE, so its listeners find the final
    // length.
    data_->setComplete();
    notifyChannels();
    dispatchEvent(make<Event>(Event::COMPLETE));
}

void Sound::fail(const QString& text, int errorID) {
    mode_ = Mode::Failed;
    raw_ = QByteArray();
    trace(QStringLiteral("sound failed:"), text);
    dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, errorID));
}

void Sound::notifyChannels() {
    channels_.erase(std::remove_if(channels_.begin(), channels_.end(),
                                   [](const WeakRef<SoundChannel>& w) { return w.expired(); }),
                    channels_.end());
    // A copy is walked because a channel's reaction may lead to play(), which adds to channels_
    // and would invalidate the iteration.
    const std::vector<WeakRef<SoundChannel>> channels = channels_;
    for (const auto& w : channels)
        if (Ref<SoundChannel> c = w.lock()) c->soundChanged();
}

Ref<SoundChannel> Sound::play(double startTime, int loops, const Ref<SoundTransform>& transform) {
    auto channel = make<SoundChannel>(data_, startTime, loops, transform);
    // The list holds the channel weakly, so it does not keep it alive; it is entered before
    // start() so that no later notice misses it.
    channels_.emplace_back(channel);
    channel->start();
    return channel;
}

// Positions and lengths count frames, and a negative start goes on where the last call ended. With
// 5000 frames decoded, a start of 4000 and a length of 2048 yield 1000 frames, and the next call
// continues at 5000.
double Sound::extract(ByteArray& target, double length, double startPosition) {
    const qint64 first = startPosition >= 0 ? qint64(startPosition) : extractAt_;
    const qint64 wanted = length > 0 ? qint64(length) : 0;
    std::vector<qint16> pcm(size_t(std::min<qint64>(wanted, std::max<qint64>(0, data_->frames() - first))) * 2);
    const qint64 got = data_->read(first, qint64(pcm.size() / 2), pcm.data());
    extractAt_ = first + got;
    if (got <= 0) return 0;

    const bool little = target.endian() == Endian::LITTLE;
    QByteArray& bytes = target.data();
    const qint64 at = target.position();
    // A frame is two 4-byte floats, so 1000 frames take 8000 bytes.
    const qint64 size = got * 8;
    // The target only grows; bytes beyond the written stretch are kept.
    if (bytes.size() < at + size) bytes.resize(at + size);
    char* out = bytes.data() + at;
    for (qint64 i = 0; i < got * 2; ++i) {
        // Dividing by 32768 maps -32768 to exactly -1, while 32767 gives just under 1.
        const float v = float(pcm[size_t(i)]) / 32768.0f;
        if (little) qToLittleEndian(v, out + i * 4);
        else qToBigEndian(v, out + i * 4);
    }
    // Leaves the position behind the last sample, so that repeated calls append.
    target.setPosition(uint32_t(at + size));
    return double(got);
}

RT_REGISTER_CLASS(Sound, "rt.media::Sound", "rt.events::EventDispatcher")

}  // namespace rt
