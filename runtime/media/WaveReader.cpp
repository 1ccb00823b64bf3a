/*
 * Turns a growing WAVE file into sound frames, one call at a time. Each call gets the whole file
 * so far; the header is parsed until the data chunk is found, then whole sample frames are
 * converted to float stereo and pushed through the resampler. The reader keeps its byte offsets
 * between calls, so bytes already passed must stay in place.
 */
#include "runtime/media/WaveReader.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/media/SoundData.h"

namespace rt {

namespace {
quint32 u32(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }

}  // namespace

WaveReader::Status WaveReader::feed(const QByteArray& file, bool atEnd, SoundData& out) {
    if (status_ == Status::NeedMore) status_ = readHeader(file, atEnd);
    // A header completed just now goes straight on to its samples; a finished or refused file
    // keeps its status on later calls.
    if (status_ != Status::Reading) return status_;

    const qint64 end = dataEnd_ >= 0 ? std::min<qint64>(dataEnd_, file.size()) : file.size();
    // Only whole frames are taken: with 4-byte frames, 10 new bytes give 2 frames and the other 2
    // bytes wait for the next call.
    const qint64 frames = (end - dataPos_) / blockAlign_;
    const bool last = atEnd || (dataEnd_ >= 0 && file.size() >= dataEnd_);
    // The last call goes through even with no frames, since the resampler has to be told of the
    // end.
    if (frames > 0 || last) {
        convert(file.constData() + dataPos_, std::max<qint64>(frames, 0), last, out);
        dataPos_ += std::max<qint64>(frames, 0) * blockAlign_;
    }
    if (last) status_ = Status::Done;
    return status_;
}

WaveReader::Status WaveReader::readHeader(const QByteArray& file, bool atEnd) {
    if (file.size() < 12) return atEnd ? Status::NotWave : Status::NeedMore;
    if (!file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return Status::NotWave;
    while (pos_ + 8 <= file.size()) {
        const QByteArray id = file.mid(pos_, 4);
        const quint32 size = u32(file, pos_ + 4);
        const qint64 body = pos_ + 8;
        if (id == "fmt ") {
            if (size < 16) return Status::Broken;
            // pos_ still points at this chunk, so the next call parses it again from its start.
            if (body + size > file.size()) return atEnd ? Status::Broken : Status::NeedMore;
            format_ = u16(file, body);
            channels_ = u16(file, body + 2);
            rate_ = int(u32(file, body + 4));
            blockAlign_ = u16(file, body + 12);
            bits_ = u16(file, body + 14);
            if (format_ == 0xFFFE && size >= 26) format_ = u16(file, body + 24);  // the sub-format's tag
            if (channels_ < 1 || rate_ < 1 || rate_ > 768000 || blockAlign_ < 1) return Status::Broken;
            const bool integer = format_ == 1 && (bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32);
            const bool floating = format_ == 3 && (bits_ == 32 || bits_ == 64);
            if (!integer && !floating) return Status::Unsupported;
            // convert() finds the second channel bits_ / 8 bytes into a frame, so samples must be
            // packed: 2 channels of 16 bits make 4 bytes.
            if (blockAlign_ != channels_ * bits_ / 8) return Status::Broken;
            haveFormat_ = true;
        } else if (id == "data") {
            if (!haveFormat_) return Status::Broken;
            dataPos_ = body;
            // Files written while recording may leave the size at 0 or all ones: read to the end.
            dataEnd_ = (size == 0 || size == 0xFFFFFFFFu) ? -1 : body + qint64(size);
            return Status::Reading;
        }
        // Chunks are padded to an even length: a body at 44 of size 5 puts the next header at 50.
        pos_ = body + qint64(size) + (size & 1);
    }
    return atEnd ? Status::Broken : Status::NeedMore;
}

double WaveReader::sample(const char* p) const {
    if (format_ == 3) {
        if (bits_ == 32) return qFromLittleEndian<float>(p);
        return qFromLittleEndian<double>(p);
    }
    switch (bits_) {
    // 8-bit samples are unsigned around 128: 0 becomes -1 and 192 becomes 0.5.
    case 8: return (double(quint8(*p)) - 128.0) / 128.0;
    case 16: return qFromLittleEndian<qint16>(p) / 32768.0;
    case 24: {
        // The top byte is read as signed to carry the sign: 00 00 80 gives -8388608, which is -1.
        qint32 v = qint32(quint8(p[0])) | (qint32(quint8(p[1])) << 8) | (qint32(qint8(p[2])) << 16);
        return v / 8388608.0;
    }
    default: return qFromLittleEndian<qint32>(p) / 2147483648.0;
    }
}

void WaveReader::convert(const char* data, qint64 frames, bool atEnd, SoundData& out) {
    const int bytes = bits_ / 8;
    std::vector<float> stereo(size_t(frames) * 2);
    for (qint64 i = 0; i < frames; ++i) {
        const char* f = data + i * blockAlign_;
        const float l = float(sample(f));
        stereo[size_t(i) * 2] = l;
        stereo[size_t(i) * 2 + 1] = channels_ > 1 ? float(sample(f + bytes)) : l;
    }
    resampler_.setSourceRate(rate_);
    resampler_.push(stereo.data(), frames, atEnd, out);
}

}  // namespace rt
