/*
 * Plays a sound through a pull chain: the audio sink asks Feed for bytes, and Feed has render()
 * fill them. render() reads from a moving cursor, rewinds it while loops remain, pads with silence
 * and applies the channel's and the mixer's gains. Cursor, loop count and gains are atomic because
 * the device's thread uses them while another thread may set the volume.
 */
#include "runtime/media/AudioOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/media/SoundData.h"
#include "runtime/media/SoundMixer.h"

namespace rt {

// The device pulls bytes from here; everything it asks for is produced by render().
class AudioOutput::Feed : public QIODevice {
public:
    explicit Feed(AudioOutput& owner) : owner_(owner) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Claims data is ready even while the sound is still loading, so the device goes on asking;
    // only the real end brings it to 0.
    qint64 bytesAvailable() const override { return ended_ ? 0 : 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // A frame is 4 bytes, two channels of 16 bits; a request below that yields nothing.
        const qint64 frames = maxSize / 4;
        if (frames <= 0 || ended_) return 0;
        const qint64 got = owner_.render(reinterpret_cast<qint16*>(data), frames);
        if (got == 0 && owner_.data_->complete()) {
            ended_ = true;
            return 0;
        }
        // Padding counts as delivered, so a gap in loading is heard as silence and not taken for
        // the end.
        return frames * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioOutput& owner_;
    std::atomic<bool> ended_{false};
};

struct AudioOutput::Sink {
    std::unique_ptr<QAudioSink> sink;
};

AudioOutput::AudioOutput(std::shared_ptr<SoundData> data, qint64 startFrame, int loops)
    : data_(std::move(data)), startFrame_(startFrame), cursor_(startFrame), loopsLeft_(std::max(0, loops)) {}

void AudioOutput::open() {
    if (sink_) return;
    QAudioFormat format;
    format.setSampleRate(SoundData::sampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<Sink>();
    sink_->sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    feed_ = std::make_unique<Feed>(*this);
    // The sink keeps a plain pointer to the feed. feed_ is declared before sink_, so it is
    // destroyed after it.
    sink_->sink->start(feed_.get());
}

AudioOutput::~AudioOutput() { stop(); }

void AudioOutput::setGains(double left, double right) {
    left_.store(float(left));
    right_.store(float(right));
}

void AudioOutput::stop() {
    if (sink_ && sink_->sink) sink_->sink->stop();
}

qint64 AudioOutput::render(qint16* out, qint64 frames) {
    qint64 done = 0;
    qint64 fromSound = 0;
    while (done < frames) {
        const qint64 cursor = cursor_.load();
        const qint64 got = data_->read(cursor, frames - done, out + done * 2);
        if (got > 0) {
            cursor_.store(cursor + got);
            done += got;
            fromSound += got;
            continue;
        }
        const bool atEnd = data_->complete() && cursor >= data_->frames();
        // With 1000 frames, a start at 100 and the cursor at 900, a request for 512 takes 100
        // frames, rewinds, then takes 412 and leaves the cursor at 512. A start at or past the end
        // never rewinds, since no frame could follow.
        if (atEnd && loopsLeft_.load() > 0 && data_->frames() > startFrame_) {
            loopsLeft_.fetch_sub(1);
            cursor_.store(startFrame_);
            continue;
        }
        break;  // the end, or a sound still loading: the rest is silence
    }
    std::fill(out + done * 2, out + frames * 2, qint16(0));

    const float l = float(left_.load() * SoundMixer::leftGain()), r = float(right_.load() * SoundMixer::rightGain());
    // Only frames from the sound are scaled; the padding is already zero.
    for (qint64 i = 0; i < done; ++i) {
        out[i * 2] = qint16(std::lround(out[i * 2] * l));
        out[i * 2 + 1] = qint16(std::lround(out[i * 2 + 1] * r));
    }
    return fromSound;
}

}  // namespace rt
