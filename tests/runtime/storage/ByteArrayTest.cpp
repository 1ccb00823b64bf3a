/*
 * Drives rt::ByteArray as a growable buffer in which reads and writes share one position. Most
 * tests write or load bytes, compare the raw content as hex or text, then rewind with
 * setPosition(0) and read back, so encoding and decoding are checked apart. Failures are expected
 * as rt::Error, and several tests then look at the position or content to see that the refused
 * call changed nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/Endian.h"
#include "support/StorageTestSupport.h"

using rt::ByteArray;
using storagetest::hex;

TEST(ByteArray, PrimitivesInBothByteOrders) {
    // The expected bytes are spelled out because a round trip alone would also pass if reader and
    // writer shared the same wrong order. Both rows hold 18 bytes: 4 for the int, 2 for the short,
    // 4 for the unsigned int and 8 for the double.
    struct Case {
        QString endian;
        QByteArray expected;
    };
    // The same writes in each order: int 0x01020304, short -2, unsigned int 0xFFFFFFFE, a double.
    for (const Case& c : {Case{rt::Endian::BIG, QByteArray::fromHex("01020304FFFEFFFFFFFE3FF8000000000000")},
                          Case{rt::Endian::LITTLE, QByteArray::fromHex("04030201FEFFFEFFFFFF000000000000F83F")}}) {
        SCOPED_TRACE(c.endian.toStdString());
        auto b = rt::make<ByteArray>();
        b->setEndian(c.endian);
        b->writeInt(0x01020304);
        b->writeShort(-2);
        b->writeUnsignedInt(0xFFFFFFFEu);
        b->writeDouble(1.5);
        EXPECT_EQ(hex(b->data()), hex(c.expected));
        b->setPosition(0);
        EXPECT_EQ(b->readInt(), 0x01020304);
        EXPECT_EQ(b->readShort(), -2);
        EXPECT_EQ(b->readUnsignedInt(), 0xFFFFFFFEu);
        EXPECT_EQ(b->readDouble(), 1.5);
        EXPECT_EQ(b->bytesAvailable(), 0u);
    }

    auto b = rt::make<ByteArray>();
    EXPECT_EQ(b->endian(), rt::Endian::BIG);  // the default
    b->writeByte(-1);
    b->writeByte(300);  // only the low byte is kept
    b->writeBoolean(true);
    b->writeFloat(0.25);
    b->setPosition(0);
    EXPECT_EQ(b->readUnsignedByte(), 255u);
    // 300 is 0x12C, so the byte kept is 0x2C, which reads back as 44. The -1 before it was stored
    // as 0xFF and comes back as 255 through the unsigned read.
    EXPECT_EQ(b->readByte(), 44);
    EXPECT_TRUE(b->readBoolean());
    // 0.25 has an exact single-precision form, so plain equality holds after the trip through four
    // bytes.
    EXPECT_EQ(b->readFloat(), 0.25);
    EXPECT_THROW(b->setEndian(u"middle"_qs), rt::Error);
}

TEST(ByteArray, ReadsPastTheEndThrowAndKeepThePosition) {
    auto b = rt::ByteArray::fromBytes(QByteArray::fromHex("010203"));
    b->setPosition(1);
    // Two bytes remain after position 1 and an int needs four. The position must not move, or the
    // readShort further down would miss 02 03.
    EXPECT_THROW(b->readInt(), rt::Error);
    EXPECT_EQ(b->position(), 1u);
    EXPECT_THROW(b->readUTFBytes(3), rt::Error);
    EXPECT_EQ(b->position(), 1u);
    auto dest = rt::make<ByteArray>();
    EXPECT_THROW(b->readBytes(*dest, 0, 5), rt::Error);
    EXPECT_EQ(b->position(), 1u);
    EXPECT_EQ(b->readShort(), 0x0203);

    // A position past the end reads nothing and a write there fills the gap with zeros.
    b->setPosition(6);
    // Length 3 minus position 6 would wrap around in unsigned arithmetic, so this case has to come
    // out as zero.
    EXPECT_EQ(b->bytesAvailable(), 0u);
    EXPECT_THROW(b->readByte(), rt::Error);
    b->writeByte(9);
    EXPECT_EQ(hex(b->data()), hex(QByteArray::fromHex("01020300000009")));
    b->setLength(2);
    // The write left the position at 7; shortening the array to 2 pulls it back to the new end.
    EXPECT_EQ(b->position(), 2u);
    b->clear();
    EXPECT_EQ(b->length(), 0u);
    EXPECT_EQ(b->position(), 0u);
}

TEST(ByteArray, LengthPrefixedUtf8) {
    auto b = rt::make<ByteArray>();
    b->writeUTF(u"سلام"_qs);  // four Persian letters, two bytes each
    EXPECT_EQ(hex(b->data()), hex(QByteArray::fromHex("0008D8B3D984D8A7D985")));
    b->setPosition(0);
    EXPECT_EQ(b->readUTF(), u"سلام"_qs);

    // The length is big-endian whatever the array's byte order.
    auto little = rt::make<ByteArray>();
    little->setEndian(rt::Endian::LITTLE);
    little->writeUTF(u"ab"_qs);
    EXPECT_EQ(hex(little->data()), "00 02 61 62");

    // Exactly 65,535 bytes fit; one more is refused and nothing is written.
    auto big = rt::make<ByteArray>();
    big->writeUTF(QString(65535, QLatin1Char('x')));
    EXPECT_EQ(big->length(), 65537u);
    // The limit counts encoded bytes, not characters: 32,768 letters would fit a 16-bit count, but
    // they take two bytes each.
    EXPECT_THROW(big->writeUTF(QString(32768, QChar(0x0627))), rt::Error);  // 65,536 bytes
    EXPECT_EQ(big->length(), 65537u);

    // Plain UTF-8 whose first two bytes read as a count larger than what follows.
    auto plain = rt::make<ByteArray>();
    plain->writeUTFBytes(u"hello"_qs);
    plain->setPosition(0);
    // "he" is 0x68 0x65, a count of 26,725 with only three bytes behind it. Since the position
    // returns to 0, a caller can fall back to reading the same bytes as plain text.
    EXPECT_THROW(plain->readUTF(), rt::Error);
    EXPECT_EQ(plain->position(), 0u);
    EXPECT_EQ(plain->readUTFBytes(5), u"hello");
    EXPECT_EQ(plain->toString(), u"hello");
}

TEST(ByteArray, CopiesBetweenArrays) {
    auto src = rt::ByteArray::fromBytes("abcdef");
    auto dst = rt::ByteArray::fromBytes("XY");
    dst->setPosition(1);
    dst->writeBytes(*src, 2, 0);  // from offset 2 to the end
    EXPECT_EQ(dst->data(), "Xcdef");
    EXPECT_THROW(dst->writeBytes(*src, 4, 3), rt::Error);
    // Length 0 means the rest of the source, yet an offset beyond its six bytes is still an error
    // and not an empty copy.
    EXPECT_THROW(dst->writeBytes(*src, 7, 0), rt::Error);

    src->setPosition(4);
    auto into = rt::ByteArray::fromBytes("12345");
    into->setPosition(3);
    // "ef" replaces the "5" at offset 4 and extends the target by one byte.
    src->readBytes(*into, 4);  // everything available, at offset 4; into's position stays
    EXPECT_EQ(into->data(), "1234ef");
    EXPECT_EQ(into->position(), 3u);
    EXPECT_EQ(src->bytesAvailable(), 0u);

    // An array copied onto itself.
    auto self = rt::ByteArray::fromBytes("abc");
    self->setPosition(3);
    // Source and target are the same buffer, which grows during the write, so the amount to copy
    // has to be the three bytes present beforehand.
    self->writeBytes(*self);
    EXPECT_EQ(self->data(), "abcabc");
}

TEST(ByteArray, CompressesAndRefusesGarbage) {
    QByteArray text;
    for (int i = 0; i < 2000; ++i) text += "letter " + QByteArray::number(i % 17) + ";";
    for (const QString& algorithm : {u"zlib"_qs, u"deflate"_qs}) {
        SCOPED_TRACE(algorithm.toStdString());
        auto b = rt::ByteArray::fromBytes(text);
        b->compress(algorithm);
        EXPECT_LT(b->length(), uint32_t(text.size()) / 4);
        // compress leaves the position at the end, while uncompress rewinds to 0 so the restored
        // data can be read at once.
        EXPECT_EQ(b->position(), b->length());
        b->uncompress(algorithm);
        EXPECT_EQ(b->data(), text);
        EXPECT_EQ(b->position(), 0u);
    }
    auto zlib = rt::ByteArray::fromBytes(text);
    zlib->compress();
    EXPECT_EQ(uchar(zlib->data()[0]), 0x78);  // a zlib stream header

    auto garbage = rt::ByteArray::fromBytes("not compressed at all");
    EXPECT_THROW(garbage->uncompress(), rt::Error);
    EXPECT_EQ(garbage->data(), "not compressed at all");
    auto cut = rt::ByteArray::fromBytes(text);
    cut->compress();
    // Half a stream still starts with a valid header, so the error has to come from the missing
    // end.
    cut->setLength(cut->length() / 2);
    EXPECT_THROW(cut->uncompress(), rt::Error);
}
