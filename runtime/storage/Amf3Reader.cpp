/*
 * Decodes one value from a byte buffer by recursive descent. readValue reads a marker byte and
 * picks the reader for it, and the container readers call readValue again for their members. Bytes
 * are fetched through take, which checks the length and moves the caller's position. Strings,
 * objects and traits each have a table filled in stream order, since later references are plain
 * indexes into it; an entry left out or added too late would shift the ones after it. After a
 * failed read, discard empties the values collected so far.
 */
#include "runtime/storage/Amf3Reader.h"

#include <QtEndian>
#include <cstring>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/storage/Amf3.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/ClassAlias.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {
Error truncated() { return EOFError(QStringLiteral("Error #2030: End of file was encountered.")); }
Error malformed(const QString& what) { return RangeError(QStringLiteral("AMF 3: ") + what); }

struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) {
        if (++depth > amf3::kMaxDepth) {
            // When the constructor throws, the destructor does not run, so the count is put back
            // by hand first.
            --depth;
            throw malformed(QStringLiteral("values nested more than %1 deep").arg(amf3::kMaxDepth));
        }
    }
    ~Nesting() { --depth; }
};
}  // namespace

uint32_t Amf3Reader::available() const {
    uint32_t size = uint32_t(in_.size());
    // A position beyond the end counts as nothing left instead of wrapping to a huge number.
    return pos_ < size ? size - pos_ : 0;
}

const char* Amf3Reader::take(uint32_t n) {
    // Comparing with what is left, rather than adding n to the position, cannot overflow.
    if (n > available()) throw truncated();
    const char* p = in_.constData() + pos_;
    pos_ += n;
    return p;
}

uint8_t Amf3Reader::readU8() { return uint8_t(*take(1)); }

// The first three bytes carry seven bits each and a flag that more follow; a fourth gives all
// eight of its bits, 29 in total. The bytes 0x82 0x2C read as (2 << 7) | 44 = 300.
uint32_t Amf3Reader::readU29() {
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        uint8_t b = readU8();
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return (v << 8) | readU8();
}

double Amf3Reader::readDoubleBits() {
    quint64 bits = qFromBigEndian<quint64>(take(8));
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QString Amf3Reader::readText() {
    uint32_t header = readU29();
    // A clear low bit marks a reference: header 2 means string 1, while header 7 means that three
    // bytes of UTF-8 follow. The empty string takes no table entry, as in the writer.
    if (!(header & 1)) {
        uint32_t index = header >> 1;
        if (index >= strings_.size()) throw malformed(QStringLiteral("string reference %1 out of range").arg(index));
        return strings_[index];
    }
    uint32_t n = header >> 1;
    if (n == 0) return QStringLiteral("");
    QString s = QString::fromUtf8(take(n), qsizetype(n));
    strings_.push_back(s);
    return s;
}

Value Amf3Reader::objectReference(uint32_t index) const {
    if (index >= objects_.size()) throw malformed(QStringLiteral("object reference %1 out of range").arg(index));
    if (open_[index]) throw malformed(QStringLiteral("a value refers back to one that contains it"));
    return objects_[index];
}

// Containers must be entered before their members are read, because the writer numbers them in
// that order; the open mark then lets objectReference detect a member that points back at its
// container.
size_t Amf3Reader::remember(const Value& v, bool container) {
    objects_.push_back(v);
    open_.push_back(container);
    return objects_.size() - 1;
}

Value Amf3Reader::readValue() {
    uint8_t marker = readU8();
    switch (marker) {
    case amf3::Undefined: return Value();
    case amf3::Null: return Value(nullptr);
    case amf3::False: return Value(false);
    case amf3::True: return Value(true);
    case amf3::Integer: {
        uint32_t u = readU29();
        // Bit 28 is the sign: 0x1FFFFFFF is widened to 0xFFFFFFFF, which is -1.
        int32_t i = (u & 0x10000000) ? int32_t(u | 0xE0000000) : int32_t(u);  // sign of 29 bits
        return Value(double(i));
    }
    case amf3::Double: return Value(readDoubleBits());
    case amf3::String: return Value(readText());
    case amf3::XmlDocument:
    case amf3::Xml: {
        // The text of the document; this system does not keep XML in stored data.
        uint32_t header = readU29();
        if (!(header & 1)) return objectReference(header >> 1);
        uint32_t n = header >> 1;
        Value text(QString::fromUtf8(take(n), qsizetype(n)));
        remember(text);
        return text;
    }
    case amf3::Date: return readDate();
    case amf3::Array: return readArray();
    case amf3::Object: return readObject();
    case amf3::ByteArray: return readByteArray();
    case amf3::VectorInt:
    case amf3::VectorUint:
    case amf3::VectorDouble:
    case amf3::VectorObject: return readVector(marker);
    default: throw malformed(QStringLiteral("unsupported type marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

void Amf3Reader::discard() {
    // objects_ still holds every entry during this loop, so emptying one container cannot destroy
    // another that is yet to be visited.
    for (Value& v : objects_) {
        if (auto* array = v.as<Array>()) array->items().clear();
        if (Object* o = v.object())
            for (const QString& key : o->dynamicKeys()) o->deleteProperty(key);
    }
    objects_.clear();
    open_.clear();
}

Value Amf3Reader::readDate() {
    // Apart from the reference flag, nothing in the header is used for a date; the time follows as
    // a double.
    uint32_t header = readU29();
    if (!(header & 1)) return objectReference(header >> 1);
    Value date = Value(Date::fromTime(readDoubleBits()));
    remember(date);
    return date;
}

Value Amf3Reader::readArray() {
    Nesting guard(depth_);
    uint32_t header = readU29();
    if (!(header & 1)) return objectReference(header >> 1);
    uint32_t dense = header >> 1;
    // Checked before reserve, so a header that claims millions of elements in a short input
    // allocates nothing for them.
    if (dense > available()) throw truncated();  // every element takes at least one byte
    auto array = make<Array>();
    const size_t self = remember(Value(array), true);
    // Named entries come first and end at an empty name; the dense elements follow.
    for (QString key = readText(); !key.isEmpty(); key = readText()) array->set(key, readValue());
    array->items().reserve(dense);
    for (uint32_t i = 0; i < dense; ++i) array->push(readValue());
    close(self);
    return Value(array);
}

Value Amf3Reader::readByteArray() {
    uint32_t header = readU29();
    if (!(header & 1)) return objectReference(header >> 1);
    uint32_t n = header >> 1;
    auto bytes = ByteArray::fromBytes(QByteArray(take(n), qsizetype(n)));
    remember(Value(bytes));
    return Value(bytes);
}

Value Amf3Reader::readVector(uint8_t marker) {
    Nesting guard(depth_);
    uint32_t header = readU29();
    if (!(header & 1)) return objectReference(header >> 1);
    uint32_t count = header >> 1;
    readU8();  // fixed-length flag: vectors here always grow
    // The smallest size of an item: those of an object vector take at least their marker byte. A
    // count of three doubles needs 24 bytes to be left.
    uint32_t width = marker == amf3::VectorDouble ? 8 : marker == amf3::VectorObject ? 1 : 4;
    if (quint64(count) * width > available()) throw truncated();
    QString element = marker == amf3::VectorInt      ? QStringLiteral("int")
                      : marker == amf3::VectorUint   ? QStringLiteral("uint")
                      : marker == amf3::VectorDouble ? QStringLiteral("Number")
                                                     : QString();
    if (marker == amf3::VectorObject) {
        QString name = readText();
        element = name.isEmpty() ? QStringLiteral("*") : ClassRegistry::qualified(classForAlias(name));
    }
    auto vec = make<Vector>(element);
    const size_t self = remember(Value(vec), true);
    vec->items().reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        switch (marker) {
        case amf3::VectorInt: vec->push(Value(double(qFromBigEndian<qint32>(take(4))))); break;
        case amf3::VectorUint: vec->push(Value(double(qFromBigEndian<quint32>(take(4))))); break;
        case amf3::VectorDouble: vec->push(Value(readDoubleBits())); break;
        default: vec->push(readValue()); break;
        }
    }
    close(self);
    return Value(vec);
}

Amf3Reader::Traits Amf3Reader::readTraits(uint32_t header) {
    // Bit 0 was handled by the caller; bit 1 clear means a traits reference, so header 5 is index
    // 1. Header 0x2B is an inline definition with the dynamic flag and two sealed names.
    if ((header & 0x03) == 0x01) {
        uint32_t index = header >> 2;
        if (index >= traits_.size()) throw malformed(QStringLiteral("traits reference %1 out of range").arg(index));
        return traits_[index];
    }
    if (header & 0x04) throw malformed(QStringLiteral("externalizable objects are not supported"));
    Traits t;
    t.dynamic = (header & 0x08) != 0;
    uint32_t sealed = header >> 4;
    t.className = readText();
    if (sealed > available()) throw truncated();  // every name takes at least one byte
    for (uint32_t i = 0; i < sealed; ++i) t.sealed.append(readText());
    traits_.push_back(t);
    return t;
}

Value Amf3Reader::readObject() {
    Nesting guard(depth_);
    uint32_t header = readU29();
    if (!(header & 1)) return objectReference(header >> 1);
    // Kept as a copy: reading the members may append to traits_ and move its entries.
    Traits traits = readTraits(header);
    Ref<Object> obj;
    if (!traits.className.isEmpty()) obj = ClassRegistry::create(classForAlias(traits.className));
    if (!obj) obj = make<Object>();  // anonymous, or a class this program does not know
    const size_t self = remember(Value(obj), true);
    // Members are read in stream order; a value that the typed field cannot take fails the read
    // with the field's TypeError, as any other malformed input does.
    for (const QString& name : traits.sealed) obj->set(name, readValue());
    if (traits.dynamic)
        for (QString key = readText(); !key.isEmpty(); key = readText()) obj->set(key, readValue());
    close(self);
    return Value(obj);
}

}  // namespace rt
