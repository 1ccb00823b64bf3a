#pragma once
// Reads one AMF 3 value from bytes, starting at a position that it advances. Every length and
// reference is checked against what the input holds, nesting is bounded, and anything truncated
// or malformed throws an rt::Error; it never reads past the end.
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
    std::vector<Traits> traits_;
    int depth_ = 0;
};

}  // namespace rt
