/*
 * Moves typed values in and out of one byte buffer at a shared position. Primitive reads go
 * through take(), which checks the bytes left before advancing, and primitive writes go through
 * reserve(), which grows the buffer first; both return a raw pointer that holds only until the
 * buffer is next resized. Objects pass through the AMF 3 reader and writer. Compression builds its
 * result in a separate buffer, which replaces the old one only on success.
 */
#include "runtime/storage/ByteArray.h"

#include <QtEndian>
#include <cstring>
#include <zlib.h>

#include "runtime/core/Error.h"
#include "runtime/storage/Amf3Reader.h"
#include "runtime/storage/Amf3Writer.h"
#include "runtime/storage/Endian.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

RT_REGISTER_CLASS(ByteArray, "rt.utils.ByteArray", "")

namespace {
Error endOfFile() { return EOFError(QStringLiteral("Error #2030: End of file was encountered.")); }
}  // namespace

void ByteArray::setLength(uint32_t n) {
    int old = bytes_.size();
    bytes_.resize(qsizetype(n));
    // resize() leaves added bytes uninitialised: growing from 3 to 8 clears bytes 3 to 7.
    if (int(n) > old) std::memset(bytes_.data() + old, 0, size_t(int(n) - old));
    if (position_ > n) position_ = n;
}

QString ByteArray::endian() const { return littleEndian_ ? Endian::LITTLE : Endian::BIG; }

void ByteArray::setEndian(const QString& e) {
    if (e == Endian::BIG) littleEndian_ = false;
    else if (e == Endian::LITTLE) littleEndian_ = true;
    else throw ArgumentError(QStringLiteral("Error #2008: Parameter endian must be one of the accepted values."));
}

void ByteArray::clear() {
    bytes_ = QByteArray();
    position_ = 0;
}

const char* ByteArray::take(uint32_t n) {
    // bytesAvailable() is 0 for a position past the end, so no pointer outside the buffer is
    // formed.
    if (n > bytesAvailable()) throw endOfFile();
    const char* p = bytes_.constData() + position_;
    position_ += n;
    return p;
}

char* ByteArray::reserve(uint32_t n) {
    // Summed in 64 bits, since position 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits and pass the
    // check.
    quint64 end = quint64(position_) + n;
    if (end > 0xFFFFFFFFull) throw RangeError(QStringLiteral("ByteArray: more than 4 GiB"));
    // end is never below position_, so setLength() does not pull the position back. With length 4,
    // position 10 and n 2 the array grows to 12, and bytes 4 to 9 stay zero.
    if (end > quint64(bytes_.size())) setLength(uint32_t(end));
    // Fetched after the growth, which may have moved the buffer.
    char* p = bytes_.data() + position_;
    position_ = uint32_t(end);
    return p;
}

// T sets both width and sign: big-endian FF FE gives -2 as qint16 and 65534 as quint16.
template <class T>
T ByteArray::readRaw() {
    const char* p = take(sizeof(T));
    return littleEndian_ ? qFromLittleEndian<T>(p) : qFromBigEndian<T>(p);
}

template <class T>
void ByteArray::writeRaw(T v) {
    char* p = reserve(sizeof(T));
    if (littleEndian_) qToLittleEndian<T>(v, p);
    else qToBigEndian<T>(v, p);
}

bool ByteArray::readBoolean() { return *take(1) != 0; }
// The cast through qint8 fixes the sign, whatever the platform's char does: 0xFF reads as -1 here
// and as 255 in readUnsignedByte().
int ByteArray::readByte() { return int(qint8(*take(1))); }
unsigned ByteArray::readUnsignedByte() { return unsigned(quint8(*take(1))); }
int ByteArray::readShort() { return readRaw<qint16>(); }
unsigned ByteArray::readUnsignedShort() { return readRaw<quint16>(); }
int ByteArray::readInt() { return readRaw<qint32>(); }
unsigned ByteArray::readUnsignedInt() { return readRaw<quint32>(); }

double ByteArray::readFloat() {
    // Read as an integer so that the byte order applies, then copied bit for bit into the float.
    quint32 bits = readRaw<quint32>();
    float f;
    std::memcpy(&f, &bits, 4);
    return double(f);
}

double ByteArray::readDouble() {
    quint64 bits = readRaw<quint64>();
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QString ByteArray::readUTF() {
    uint32_t start = position_;
    // The length is always big-endian, whatever the array's byte order.
    const uchar* p = reinterpret_cast<const uchar*>(take(2));
    uint32_t n = qFromBigEndian<quint16>(p);
    if (n > bytesAvailable()) {
        // take(2) has already moved past the length prefix, so the position is put back before
        // throwing.
        position_ = start;
        throw endOfFile();
    }
    return QString::fromUtf8(take(n), qsizetype(n));
}

QString ByteArray::readUTFBytes(uint32_t length) {
    const char* p = take(length);
    return QString::fromUtf8(p, qsizetype(length));
}

void ByteArray::readBytes(ByteArray& dest, uint32_t offset, uint32_t length) {
    if (length == 0) length = bytesAvailable();
    if (length > bytesAvailable()) throw endOfFile();
    // Copy first: dest may be this very array.
    QByteArray chunk(bytes_.constData() + position_, qsizetype(length));
    position_ += length;
    quint64 end = quint64(offset) + length;
    // dest only grows here, never shrinks. Even with nothing to copy, an offset past its end
    // extends it to that offset.
    if (end > dest.length()) dest.setLength(uint32_t(end));
    if (length) std::memcpy(dest.bytes_.data() + offset, chunk.constData(), length);
}

Value ByteArray::readObject() {
    uint32_t start = position_;
    Amf3Reader reader(bytes_, position_);
    try {
        return reader.readValue();
    } catch (...) {
        reader.discard();
        position_ = start;
        throw;
    }
}

void ByteArray::writeBoolean(bool v) { *reserve(1) = v ? 1 : 0; }
// Keeps the low 8 bits: 300 is stored as 44. writeShort() likewise keeps the low 16.
void ByteArray::writeByte(int v) { *reserve(1) = char(v); }
void ByteArray::writeShort(int v) { writeRaw<quint16>(quint16(v)); }
void ByteArray::writeInt(int v) { writeRaw<qint32>(v); }
void ByteArray::writeUnsignedInt(unsigned v) { writeRaw<quint32>(v); }

void ByteArray::writeFloat(double v) {
    float f = float(v);
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    writeRaw<quint32>(bits);
}

void ByteArray::writeDouble(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    writeRaw<quint64>(bits);
}

void ByteArray::writeUTF(const QString& s) {
    QByteArray utf8 = s.toUtf8();
    // The limit counts encoded bytes, not characters: 30,000 characters of three bytes each make
    // 90,000 and are refused.
    if (utf8.size() > 0xFFFF)
        throw RangeError(QStringLiteral("Error #2006: writeUTF takes at most 65,535 bytes of UTF-8; this text has %1.")
                             .arg(utf8.size()));
    char* p = reserve(2);
    // The prefix is filled in before the next reserve(), which may move the buffer and leave p
    // dangling.
    qToBigEndian<quint16>(quint16(utf8.size()), p);
    if (!utf8.isEmpty()) std::memcpy(reserve(uint32_t(utf8.size())), utf8.constData(), size_t(utf8.size()));
}

void ByteArray::writeUTFBytes(const QString& s) {
    QByteArray utf8 = s.toUtf8();
    if (!utf8.isEmpty()) std::memcpy(reserve(uint32_t(utf8.size())), utf8.constData(), size_t(utf8.size()));
}

void ByteArray::writeBytes(const ByteArray& src, uint32_t offset, uint32_t length) {
    // Checked first so that the subtraction below cannot wrap. An offset equal to the length
    // passes and, with length 0, writes nothing.
    if (offset > src.length()) throw RangeError(QStringLiteral("Error #2006: The supplied index is out of bounds."));
    if (length == 0) length = src.length() - offset;
    if (quint64(offset) + length > src.length())
        throw RangeError(QStringLiteral("Error #2006: The supplied index is out of bounds."));
    if (length == 0) return;
    QByteArray chunk = src.bytes_.mid(qsizetype(offset), qsizetype(length));  // src may be this array
    std::memcpy(reserve(length), chunk.constData(), length);
}

void ByteArray::writeObject(const Value& v) {
    if (position_ == length()) {
        // Appending, the usual case: write in place, and cut back what a failure left.
        qsizetype before = bytes_.size();
        try {
            Amf3Writer writer(bytes_);
            writer.writeValue(v);
        } catch (...) {
            bytes_.truncate(before);
            throw;
        }
        position_ = length();
        return;
    }
    // Serialised apart, so a failure leaves this array untouched. The result then overwrites from
    // the position, and old bytes beyond it remain.
    QByteArray out;
    Amf3Writer writer(out);
    writer.writeValue(v);
    std::memcpy(reserve(uint32_t(out.size())), out.constData(), size_t(out.size()));
}

namespace {
int windowBits(const QString& algorithm) {
    if (algorithm == CompressionAlgorithm::ZLIB) return MAX_WBITS;
    // Negative window bits make zlib use raw deflate, without the zlib header and checksum.
    if (algorithm == CompressionAlgorithm::DEFLATE) return -MAX_WBITS;
    throw ArgumentError(QStringLiteral("Error #2008: Parameter algorithm must be one of the accepted values."));
}
}  // namespace

void ByteArray::compress(const QString& algorithm) {
    int bits = windowBits(algorithm);
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw IOError(QStringLiteral("Error #2058: There was an error compressing the data."));
    QByteArray out;
    // deflateBound() gives the largest possible output, so a single Z_FINISH call is enough and
    // any result but Z_STREAM_END is a failure.
    out.resize(qsizetype(deflateBound(&z, uLong(bytes_.size()))));
    z.next_in = reinterpret_cast<Bytef*>(bytes_.data());
    z.avail_in = uInt(bytes_.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw IOError(QStringLiteral("Error #2058: There was an error compressing the data."));
    bytes_ = std::move(out);
    position_ = length();
}

void ByteArray::uncompress(const QString& algorithm) {
    int bits = windowBits(algorithm);
    z_stream z{};
    if (inflateInit2(&z, bits) != Z_OK)
        throw IOError(QStringLiteral("Error #2058: There was an error decompressing the data."));
    QByteArray out;
    // A first guess only: 50 bytes of input get 256, 100 bytes get 300.
    out.resize(std::max<qsizetype>(256, bytes_.size() * 3));
    z.next_in = reinterpret_cast<Bytef*>(bytes_.data());
    z.avail_in = uInt(bytes_.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == uLong(out.size())) out.resize(out.size() * 2);
        // Recomputed each round, because growing may move the buffer; total_out marks where the
        // output continues.
        z.next_out = reinterpret_cast<Bytef*>(out.data()) + z.total_out;
        z.avail_out = uInt(out.size() - qsizetype(z.total_out));
        rc = inflate(&z, Z_NO_FLUSH);
        // Truncated input also ends in Z_BUF_ERROR, but with no input left, so it leaves the loop
        // and throws below.
        if (rc == Z_BUF_ERROR && z.avail_in > 0 && z.avail_out == 0) rc = Z_OK;  // needs more room
    }
    uLong produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) throw IOError(QStringLiteral("Error #2058: There was an error decompressing the data."));
    out.resize(qsizetype(produced));
    bytes_ = std::move(out);
    position_ = 0;
}

QString ByteArray::toString() const {
    if (bytes_.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes_.constData() + 3, bytes_.size() - 3);
    return QString::fromUtf8(bytes_);
}

}  // namespace rt
