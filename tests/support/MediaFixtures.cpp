/*
 * Builds sounds, videos and documents in memory as byte arrays, which writeFile can then put on
 * disk. The WAVE and AVI builders share helpers that append little-endian numbers and wrap bytes
 * as RIFF chunks. Inner chunks are finished before the ones around them, because a chunk's size
 * stands ahead of its body. PDF pages go through Qt's writer, with the caller painting each one.
 */
#include "support/MediaFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "runtime/system/Paths.h"

namespace mediatest {

namespace {
void le32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void le16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
// The size leaves out the 8-byte header and the padding. A body of 5 bytes is written as size 5
// but takes 14 bytes, one of them the zero that keeps the length even.
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray b(id, 4);
    le32(b, quint32(body.size()));
    b += body;
    if (body.size() & 1) b.append('\0');
    return b;
}
QByteArray list(const char* type, const QByteArray& body) { return chunk("LIST", QByteArray(type, 4) + body); }

quint8 muLaw(double v) {
    // G.711 mu-law of a 16-bit sample.
    int s = int(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    const int sign = s < 0 ? 0x80 : 0;
    if (s < 0) s = -s;
    // The added 0x84 ensures a set bit at 0x80 or above for the exponent search to find. Silence
    // becomes 0x84, giving exponent 0 and mantissa 0, which inverts to the byte 0xFF.
    s = std::min(s + 0x84, 32635);
    int exponent = 7;
    for (int mask = 0x4000; !(s & mask) && exponent > 0; mask >>= 1) --exponent;
    const int mantissa = (s >> (exponent + 3)) & 0x0F;
    return quint8(~(sign | (exponent << 4) | mantissa));
}
}  // namespace

// Samples are interleaved, every channel of one frame before the next frame. The bits must suit
// the format, 8 for mu-law and 32 or 64 for floating point, or the header would not match the
// data.
QByteArray wave(const WaveShape& shape) {
    const int bytes = shape.bits / 8;
    QByteArray data;
    data.reserve(int(shape.frames * shape.channels * bytes));
    for (qint64 f = 0; f < shape.frames; ++f)
        for (int c = 0; c < shape.channels; ++c) {
            const double v = shape.sample(f, c);
            if (shape.format == 7) {
                data.append(char(muLaw(v)));
            } else if (shape.format == 3) {
                char out[8];
                if (shape.bits == 32) qToLittleEndian(float(v), out);
                else qToLittleEndian(v, out);
                data.append(out, bytes);
            } else {
                const double c1 = std::clamp(v, -1.0, 1.0);
                // Samples of 8 bits are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1
                // becomes 255.
                if (shape.bits == 8) {
                    data.append(char(quint8(std::lround(c1 * 127 + 128))));
                } else {
                    const qint64 scale = (qint64(1) << (shape.bits - 1)) - 1;
                    const qint64 s = std::llround(c1 * double(scale));
                    // Writing the low byte first, one at a time, also serves 24 bits, which have
                    // no integer type of their own.
                    for (int i = 0; i < bytes; ++i) data.append(char((s >> (8 * i)) & 0xFF));
                }
            }
        }
    QByteArray fmt;
    le16(fmt, quint16(shape.format));
    le16(fmt, quint16(shape.channels));
    le32(fmt, quint32(shape.rate));
    le32(fmt, quint32(shape.rate * shape.channels * bytes));
    le16(fmt, quint16(shape.channels * bytes));
    le16(fmt, quint16(shape.bits));
    // A chunk the reader must step over sits between the format and the samples.
    QByteArray body = QByteArray("WAVE") + chunk("fmt ", fmt) + list("INFO", chunk("ISFT", "tests"));
    QByteArray dataChunk = chunk("data", data);
    // Offset 4 skips the chunk's id. The samples stay in place, and only their stated size becomes
    // 0.
    if (shape.openEnded) qToLittleEndian(quint32(0), dataChunk.data() + 4);
    body += dataChunk;
    return chunk("RIFF", body);
}

QByteArray mjpegAvi(int width, int height, int fps, int frames, const std::function<QColor(int)>& color) {
    QByteArray movi, index;
    for (int i = 0; i < frames; ++i) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color(i));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        index += "00dc";
        le32(index, 0x10);  // a key frame
        // Taken before the frame is appended, so it is the frame's own start, counted from the
        // list's type "movi": 4 for the first.
        le32(index, quint32(4 + movi.size()));
        le32(index, quint32(jpeg.size()));
        movi += chunk("00dc", jpeg);
    }
    QByteArray avih;
    // At 25 frames a second the first field is 40000 microseconds per frame; fps must not be 0.
    for (quint32 v : {quint32(1000000 / fps), 0u, 0u, 0x10u, quint32(frames), 0u, 1u, 0u, quint32(width), quint32(height),
                      0u, 0u, 0u, 0u})
        le32(avih, v);
    QByteArray strh("vidsMJPG");
    for (quint32 v : {0u}) le32(strh, v);
    le16(strh, 0);
    le16(strh, 0);
    for (quint32 v : {0u, 1u, quint32(fps), 0u, quint32(frames), 0u, 0xFFFFFFFFu, 0u}) le32(strh, v);
    for (quint16 v : {quint16(0), quint16(0), quint16(width), quint16(height)}) le16(strh, v);
    QByteArray strf;
    le32(strf, 40);
    le32(strf, quint32(width));
    le32(strf, quint32(height));
    le16(strf, 1);
    le16(strf, 24);
    strf += "MJPG";
    for (quint32 v : {quint32(width * height * 3), 0u, 0u, 0u, 0u}) le32(strf, v);
    const QByteArray header = chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf));
    return chunk("RIFF", QByteArray("AVI ") + list("hdrl", header) + list("movi", movi) + chunk("idx1", index));
}

QByteArray pdf(int pages, double pageWidth, double pageHeight, const std::function<void(QPainter&, int)>& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, which completes the document in
        // the buffer before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);  // one painter unit is one point
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer already starts on a first page, so only later ones are added.
            if (i > 0) writer.newPage();
            draw(painter, i);
        }
    }
    return bytes;
}

QString folder() {
    const QString dir = rt::Paths::storageRoot() + QStringLiteral("/media-fixtures");
    QDir().mkpath(dir);
    return dir;
}

QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder() + QLatin1Char('/') + name;
    QFile f(path);
    // A short write counts as failure too, so an empty path means no complete file was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

}  // namespace mediatest
