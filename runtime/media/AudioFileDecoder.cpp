#include "runtime/media/AudioFileDecoder.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QBuffer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "runtime/media/MediaBackend.h"
#include "runtime/media/Resampler.h"
#include "runtime/media/SoundData.h"

namespace rt {

namespace {
// Real time without a single decoded buffer after which the decoder is given up on.
constexpr int stallMs = 2000;
}  // namespace

struct AudioFileDecoder::Work {
    std::shared_ptr<SoundData> out;
    Grew grew;
    Ended ended;
    QByteArray file;
    QBuffer device;
    QAudioDecoder decoder;
    Resampler resampler;
    QTimer watchdog;
    bool over = false;

    /// The buffer's first two channels as float stereo (a single channel on both sides), at the
    /// file's own rate: the decoder's own channel mixing would make a mono sound quieter.
    void take(const QAudioBuffer& b) {
        const QAudioFormat f = b.format();
        const int channels = f.channelCount();
        const qint64 frames = b.frameCount();
        if (channels < 1 || frames <= 0) return;
        std::vector<float> stereo(size_t(frames) * 2);
        for (qint64 i = 0; i < frames; ++i)
            for (int c = 0; c < 2; ++c) {
                const int from = std::min(c, channels - 1);
                const char* p = b.constData<char>() + (i * channels + from) * f.bytesPerSample();
                stereo[size_t(i) * 2 + c] = f.normalizedSampleValue(p);
            }
        resampler.setSourceRate(f.sampleRate());
        resampler.push(stereo.data(), frames, false, *out);
    }

    void finish(bool ok, const QString& error) {
        if (over) return;
        over = true;
        watchdog.stop();
        decoder.stop();
        // The owner may drop this object from inside the callback.
        Ended call = ended;
        call(ok, error);
    }
};

AudioFileDecoder::AudioFileDecoder(std::shared_ptr<SoundData> out, Grew grew, Ended ended) {
    MediaBackend::prepare();
    work_ = std::make_unique<Work>();
    work_->out = std::move(out);
    work_->grew = std::move(grew);
    work_->ended = std::move(ended);
}

AudioFileDecoder::~AudioFileDecoder() {
    if (!work_) return;
    QObject::disconnect(&work_->decoder, nullptr, nullptr, nullptr);
    work_->decoder.stop();
}

void AudioFileDecoder::start(QByteArray file) {
    Work* w = work_.get();
    w->file = std::move(file);
    w->device.setBuffer(&w->file);
    w->device.open(QIODevice::ReadOnly);

    w->decoder.setSourceDevice(&w->device);

    QObject::connect(&w->decoder, &QAudioDecoder::bufferReady, &w->decoder, [w] {
        while (w->decoder.bufferAvailable()) {
            const QAudioBuffer b = w->decoder.read();
            if (b.isValid()) w->take(b);
        }
        w->watchdog.start();
        w->grew();
    });
    QObject::connect(&w->decoder, &QAudioDecoder::finished, &w->decoder, [w] {
        w->resampler.push(nullptr, 0, true, *w->out);
        if (w->out->frames() == 0) w->finish(false, QStringLiteral("no sound in the file"));
        else w->finish(true, QString());
    });
    QObject::connect(&w->decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &w->decoder,
                     [w](QAudioDecoder::Error) { w->finish(false, w->decoder.errorString()); });
    // The platform's decoder may neither decode nor complain about bytes it does not understand:
    // a decoder that has given nothing for a while is taken to have reached the end.
    w->watchdog.setSingleShot(true);
    w->watchdog.setInterval(stallMs);
    QObject::connect(&w->watchdog, &QTimer::timeout, &w->decoder, [w] {
        w->resampler.push(nullptr, 0, true, *w->out);
        if (w->out->frames() == 0) w->finish(false, QStringLiteral("the decoder found no sound in the file"));
        else w->finish(true, QString());
    });
    w->watchdog.start();
    // Started from the event loop, so that nothing is reported from inside start().
    QTimer::singleShot(0, &w->decoder, [w] { w->decoder.start(); });
}

}  // namespace rt
