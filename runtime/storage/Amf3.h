#pragma once
// Type markers and limits of the AMF 3 format, shared by its writer and reader.
#include <cstdint>

namespace rt::amf3 {

enum Marker : uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUint = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

/// Integers are 29-bit signed; longer ones are written as doubles.
constexpr int32_t kIntegerMin = -(1 << 28);
constexpr int32_t kIntegerMax = (1 << 28) - 1;
/// Largest length or reference index a U29 header can carry (28 bits after the flag bit).
constexpr uint32_t kMaxLength = (1u << 28) - 1;
/// Nesting deeper than this is refused: no stored reply comes near it, and it bounds the stack.
constexpr int kMaxDepth = 256;

}  // namespace rt::amf3
