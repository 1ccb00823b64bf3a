#pragma once
// Byte orders of ByteArray and FileStream. The C library defines BIG_ENDIAN and LITTLE_ENDIAN as
// macros, so the constants are called BIG and LITTLE here; their values are the usual texts.
#include <QString>

namespace rt {

struct Endian {
    static inline const QString BIG = QStringLiteral("bigEndian");
    static inline const QString LITTLE = QStringLiteral("littleEndian");
};

struct CompressionAlgorithm {
    static inline const QString ZLIB = QStringLiteral("zlib");
    static inline const QString DEFLATE = QStringLiteral("deflate");
};

}  // namespace rt
