#pragma once
// Reads one AMF 3 value from bytes, starting at a position that it advances. Every length and
// reference is checked against what the input holds, nesting is bounded, and anything truncated
// or malformed throws an rt::Error; it never reads past the end.
//
// A value that refers back to an object or array that contains it is refused like malformed
// input: counted references could never free such a cycle, and nothing this system stores has
// one (the writer refuses them too). Shared values that are not cycles keep their identity.
//
// Typed objects are made through the class registry by their alias (see ClassAlias.h); an
// unknown class gives a plain object with the same members.
#include <QByteArray>
#include <QString>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

class Amf3Reader {
public:
    Amf3Reader(const QByteArray& in, uint32_t& position) : in_(in), pos_(position) {}
    Value readValue();
    /// After a failed read: empties what was read so far, so that partial objects that refer to
    /// each other (damaged references can make cycles) are freed rather than kept by their counts.
    void discard();

private:
    struct Traits {
        QString className;
        QStringList sealed;
        bool dynamic = false;
    };
    uint8_t readU8();
    uint32_t readU29();
    double readDoubleBits();
    QString readText();
    const char* take(uint32_t n);
    uint32_t available() const;
    Value objectReference(uint32_t index) const;
    /// Adds a value to the reference table; containers stay open until close().
    size_t remember(const Value& v, bool container = false);
    void close(size_t index) { open_[index] = false; }
    Value readDate();
    Value readArray();
    Value readObject();
    Value readByteArray();
    Value readVector(uint8_t marker);
    Traits readTraits(uint32_t header);

    const QByteArray& in_;
    uint32_t& pos_;
    std::vector<QString> strings_;
    std::vector<Value> objects_;
    /// Per entry of objects_: whether it is still being read (a reference to it would be a cycle).
    std::vector<bool> open_;
    std::vector<Traits> traits_;
    int depth_ = 0;
};

}  // namespace rt
