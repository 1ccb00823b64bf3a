#pragma once
// Decodes a whole compressed sound file (MP3, AAC, Ogg, and WAVE encodings the WAVE reader leaves
// alone) with the platform's decoder, into the sound's 44.1 kHz stereo frames. Decoding runs on
// the decoder's threads; frames and the end arrive on the main thread through the callbacks,
// never from inside start().
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace rt {

class SoundData;

class AudioFileDecoder {
public:
    using Grew = std::function<void()>;
    using Ended = std::function<void(bool ok, const QString& error)>;

    AudioFileDecoder(std::shared_ptr<SoundData> out, Grew grew, Ended ended);
    ~AudioFileDecoder();

    void start(QByteArray file);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

}  // namespace rt
