#pragma once
// A growable array of bytes with a read/write position: the primitive types in either byte
// order, UTF-8 texts with and without a 2-byte length, copies between arrays, zlib compression
// and AMF 3 object serialisation.
//
// Reads that need more bytes than are available throw an EOFError and leave the position where
// it was; writes at the position overwrite and grow the array. Big-endian by default.
#include <QByteArray>

#include "runtime/core/Value.h"

namespace rt {

class ByteArray : public Object {
    RT_OBJECT("rt.utils::ByteArray")
public:
    ByteArray() = default;
    explicit ByteArray(QByteArray bytes) : bytes_(std::move(bytes)) {}
    static Ref<ByteArray> fromBytes(QByteArray bytes) { return make<ByteArray>(std::move(bytes)); }

    uint32_t length() const { return uint32_t(bytes_.size()); }
    /// Grows with zero bytes or cuts; the position stays within the new length.
    void setLength(uint32_t n);
    uint32_t position() const { return position_; }
    /// May lie past the end: reads then fail and the next write fills the gap with zeros.
    void setPosition(uint32_t p) { position_ = p; }
    uint32_t bytesAvailable() const { return position_ < length() ? length() - position_ : 0; }
    /// Endian::BIG or Endian::LITTLE; other texts are refused with an ArgumentError.
    QString endian() const;
    void setEndian(const QString& e);
    uint32_t objectEncoding() const { return 3; }
    /// Frees the bytes and sets the position to 0.
    void clear();

    bool readBoolean();
    int readByte();
    unsigned readUnsignedByte();
    int readShort();
    unsigned readUnsignedShort();
    int readInt();
    unsigned readUnsignedInt();
    double readFloat();
    double readDouble();
    /// A 2-byte unsigned length, then that many bytes of UTF-8.
    QString readUTF();
    /// `length` bytes of UTF-8, without a length prefix.
    QString readUTFBytes(uint32_t length);
    /// Copies `length` bytes (0: all that are available) from the position into `dest` at
    /// `offset`; dest grows as needed and keeps its own position.
    void readBytes(ByteArray& dest, uint32_t offset = 0, uint32_t length = 0);
    /// One AMF 3 value. Truncated or malformed input throws and leaves the position unchanged.
    Value readObject();

    void writeBoolean(bool v);
    void writeByte(int v);
    void writeShort(int v);
    void writeInt(int v);
    void writeUnsignedInt(unsigned v);
    void writeFloat(double v);
    void writeDouble(double v);
    /// Refuses (RangeError) a text of more than 65,535 bytes of UTF-8, writing nothing.
    void writeUTF(const QString& s);
    void writeUTFBytes(const QString& s);
    /// Writes `length` bytes of src from `offset` (0: everything from offset to the end).
    void writeBytes(const ByteArray& src, uint32_t offset = 0, uint32_t length = 0);
    /// One value in AMF 3; see Amf3Writer for what becomes of each kind of value.
    void writeObject(const Value& v);

    /// Compresses the whole array (zlib stream, or raw deflate) and leaves the position at the end.
    void compress(const QString& algorithm = QStringLiteral("zlib"));
    /// Replaces the array with its decompressed form, position 0; unreadable data throws an
    /// IOError and leaves the array as it was.
    void uncompress(const QString& algorithm = QStringLiteral("zlib"));

    /// The bytes as UTF-8 text (a leading byte-order mark skipped).
    QString toString() const override;

    /// The raw bytes, for the runtime's own readers and writers (files, SQL, network, images).
    const QByteArray& data() const { return bytes_; }
    QByteArray& data() { return bytes_; }

private:
    const char* take(uint32_t n);
    char* reserve(uint32_t n);
    template <class T> T readRaw();
    template <class T> void writeRaw(T v);

    QByteArray bytes_;
    uint32_t position_ = 0;
    bool littleEndian_ = false;
};

}  // namespace rt
