#pragma once
// Reads a WAVE file while it arrives and turns its samples into the sound's 44.1 kHz stereo
// frames. Uncompressed integer samples of 8, 16, 24 and 32 bits and floating-point samples of
// 32 and 64 bits are read here, at any rate and with any number of channels (mono is heard on
// both sides, channels past the second are dropped). Other encodings inside a WAVE file, and
// other files, are left to the platform's decoder.
#include <QByteArray>

#include "runtime/media/Resampler.h"

namespace rt {

class SoundData;

class WaveReader {
public:
    enum class Status {
        NeedMore,     // no samples yet: the header has not fully arrived
        Reading,      // samples are being read
        Done,         // every sample of the data chunk was read
        NotWave,      // not a WAVE file
        Unsupported,  // a WAVE file of an encoding read elsewhere
        Broken        // a WAVE file whose header makes no sense
    };

    /// Reads what arrived since the last call; `file` is the whole file so far, `atEnd` says no
    /// more will come. New frames are appended to `out`.
    Status feed(const QByteArray& file, bool atEnd, SoundData& out);
    Status status() const { return status_; }

    int sourceRate() const { return rate_; }
    int sourceChannels() const { return channels_; }

private:
    Status readHeader(const QByteArray& file, bool atEnd);
    void convert(const char* data, qint64 frames, bool atEnd, SoundData& out);
    double sample(const char* p) const;

    Status status_ = Status::NeedMore;
    qint64 pos_ = 12;  // the next chunk header, after "RIFF", the size and "WAVE"
    bool haveFormat_ = false;
    int format_ = 0;   // 1 integer, 3 floating point
    int channels_ = 0;
    int rate_ = 0;
    int bits_ = 0;
    int blockAlign_ = 0;
    qint64 dataPos_ = -1;  // the next unread sample frame's byte offset
    qint64 dataEnd_ = -1;  // -1 until the end of the file
    Resampler resampler_;
};

}  // namespace rt
