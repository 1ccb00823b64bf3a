/*
 * Encodes a value as AMF 3 bytes appended to out_. writeValue writes simple values itself and
 * sends objects to writeObjectValue, which picks a form by class and comes back to writeValue for
 * nested members. Strings, objects and class traits are numbered as they are first written and a
 * repeat is written as its number, so the numbering has to match the tables that the reader
 * builds. open_ holds the containers being written at the moment, which is how writeReference
 * tells a cycle from a value that is merely shared.
 */
#include "runtime/storage/Amf3Writer.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/storage/Amf3.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/ClassAlias.h"
#include "runtime/lang/Date.h"

namespace rt {

namespace {
// Whole numbers from -268435456 to 268435455 take the Integer form; 2.5 or 268435456 goes out as a
// double.
bool isWholeInteger(double d) {
    if (!(d >= amf3::kIntegerMin && d <= amf3::kIntegerMax)) return false;  // NaN fails too
    if (d != std::trunc(d)) return false;
    return !(d == 0 && std::signbit(d));  // -0 keeps its sign only as a double
}

// Depth guard: a chain of nested values deeper than the limit is refused rather than allowed to
// exhaust the stack.
struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) {
        if (++depth > amf3::kMaxDepth) {
            --depth;
            throw RangeError(QStringLiteral("AMF 3: values nested more than %1 deep").arg(amf3::kMaxDepth));
        }
    }
    ~Nesting() { --depth; }
};
}  // namespace

// Seven bits go into a byte, highest first, with the top bit set while more follow: 300 becomes
// 0x82 0x2C. In the four-byte form the last byte has no flag and carries eight bits, hence the
// shifts by 22, 15 and 8.
void Amf3Writer::writeU29(uint32_t v) {
    if (v > 0x1FFFFFFF) throw RangeError(QStringLiteral("AMF 3: %1 does not fit 29 bits").arg(v));
    if (v < 0x80) {
        out_.append(char(v));
    } else if (v < 0x4000) {
        out_.append(char(((v >> 7) & 0x7F) | 0x80));
        out_.append(char(v & 0x7F));
    } else if (v < 0x200000) {
        out_.append(char(((v >> 14) & 0x7F) | 0x80));
        out_.append(char(((v >> 7) & 0x7F) | 0x80));
        out_.append(char(v & 0x7F));
    } else {
        out_.append(char(((v >> 22) & 0x7F) | 0x80));
        out_.append(char(((v >> 15) & 0x7F) | 0x80));
        out_.append(char(((v >> 8) & 0x7F) | 0x80));
        out_.append(char(v & 0xFF));
    }
}

void Amf3Writer::writeDoubleBits(double d) {
    char buf[8];
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    qToBigEndian<quint64>(bits, buf);
    out_.append(buf, 8);
}

void Amf3Writer::writeText(const QString& s) {
    if (s.isEmpty()) {  // the empty string is never a reference
        writeU29(1);
        return;
    }
    auto it = strings_.constFind(s);
    if (it != strings_.constEnd()) {
        writeU29(*it << 1);
        return;
    }
    QByteArray utf8 = s.toUtf8();
    // The limit applies to the UTF-8 bytes, not the characters, and is tested before the string
    // gets a number.
    if (uint32_t(utf8.size()) > amf3::kMaxLength) throw RangeError(QStringLiteral("AMF 3: string too long"));
    strings_.insert(s, uint32_t(strings_.size()));
    writeU29((uint32_t(utf8.size()) << 1) | 1);
    out_.append(utf8);
}

// Marks a container as being written for as long as this guard lives; the mark is removed on an
// exception as well.
struct Amf3Writer::Open {
    QSet<const Object*>& open;
    const Object* o;
    Open(Amf3Writer& w, const Object* object) : open(w.open_), o(object) { open.insert(o); }
    ~Open() { open.remove(o); }
};

// Called right after the marker byte. True means that a reference was written and the value is
// complete; false means that the object has just been given a number and the caller must write its
// body. The second object gets number 1 and is later referred to by the header 1 << 1 = 2. Objects
// are known by address, so they must stay alive while the writer is in use.
bool Amf3Writer::writeReference(const Object* o) {
    auto it = objects_.constFind(o);
    if (it != objects_.constEnd()) {
        if (open_.contains(o)) throw RangeError(QStringLiteral("AMF 3: a value that contains itself cannot be written"));
        writeU29(*it << 1);
        return true;
    }
    objects_.insert(o, uint32_t(objects_.size()));
    return false;
}

void Amf3Writer::writeValue(const Value& v) {
    switch (v.type()) {
    case Value::Type::Undefined: out_.append(char(amf3::Undefined)); return;
    case Value::Type::Null: out_.append(char(amf3::Null)); return;
    case Value::Type::Boolean: out_.append(char(v.toBoolean() ? amf3::True : amf3::False)); return;
    case Value::Type::Number: {
        double d = v.toNumber();
        if (isWholeInteger(d)) {
            out_.append(char(amf3::Integer));
            // The mask keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF.
            writeU29(uint32_t(int32_t(d)) & 0x1FFFFFFF);
        } else {
            out_.append(char(amf3::Double));
            writeDoubleBits(d);
        }
        return;
    }
    case Value::Type::String:
        out_.append(char(amf3::String));
        writeText(v.toString());
        return;
    case Value::Type::Object: writeObjectValue(*v.object()); return;
    }
}

void Amf3Writer::writeObjectValue(const Object& o) {
    Nesting guard(depth_);
    if (const auto* asDate = dynamic_cast<const Date*>(&o)) {
        out_.append(char(amf3::Date));
        if (writeReference(&o)) return;
        // Just the flag for an inline value; a date has no length.
        writeU29(1);
        writeDoubleBits(asDate->time());
        return;
    }
    if (auto* vec = dynamic_cast<const Vector*>(&o)) return writeVector(*vec);
    if (auto* arr = dynamic_cast<const Array*>(&o)) return writeArray(*arr);
    if (auto* bytes = dynamic_cast<const ByteArray*>(&o)) {
        out_.append(char(amf3::ByteArray));
        if (writeReference(&o)) return;
        if (bytes->length() > amf3::kMaxLength) throw RangeError(QStringLiteral("AMF 3: byte array too long"));
        writeU29((bytes->length() << 1) | 1);
        out_.append(bytes->data());
        return;
    }
    writeTypedOrPlain(o);
}

void Amf3Writer::writeArray(const Array& a) {
    out_.append(char(amf3::Array));
    if (writeReference(&a)) return;
    Open open(*this, &a);
    writeU29((uint32_t(a.length()) << 1) | 1);
    // Named entries go between the count and the items, where readArray expects them.
    for (const QString& key : a.dynamicKeys()) {
        if (key.isEmpty()) continue;  // the empty name ends the associative part
        writeText(key);
        writeValue(a.get(key));
    }
    // The end mark is needed even if no named entry was written.
    writeText(QString());
    for (const Value& item : a.items()) writeValue(item);
}

void Amf3Writer::writeVector(const Vector& v) {
    const QString& element = v.elementClass();
    uint8_t marker = element == QLatin1String("int")      ? amf3::VectorInt
                     : element == QLatin1String("uint")   ? amf3::VectorUint
                     : element == QLatin1String("Number") ? amf3::VectorDouble
                                                          : amf3::VectorObject;
    out_.append(char(marker));
    if (writeReference(&v)) return;
    Open open(*this, &v);
    writeU29((uint32_t(v.length()) << 1) | 1);
    out_.append(char(0));  // not fixed-length
    char buf[8];
    for (const Value& item : v.items()) {
        switch (marker) {
        case amf3::VectorInt:
            qToBigEndian<qint32>(item.toInt(), buf);
            out_.append(buf, 4);
            break;
        case amf3::VectorUint:
            qToBigEndian<quint32>(item.toUint(), buf);
            out_.append(buf, 4);
            break;
        case amf3::VectorDouble: writeDoubleBits(item.toNumber()); break;
        default: break;
        }
    }
    // An object vector's class name stands between the flag and the items, so the loop above
    // writes nothing for it and its items follow here.
    if (marker != amf3::VectorObject) return;
    writeText(element == QLatin1String("*") ? QString() : aliasForClass(element));
    for (const Value& item : v.items()) writeValue(item);
}

Amf3Writer::ClassTraits& Amf3Writer::traitsOf(const Object& o, const FieldTable* table) {
    QString name = o.className();
    auto it = classes_.find(name);
    if (it != classes_.end()) return *it;
    ClassTraits t;
    t.alias = aliasForClass(name);
    // sealed and fields are filled together, which keeps each name at the position of its value.
    for (const Field& f : table->fields()) {
        if (f.readOnly) continue;  // computed, and could not be set again when read
        t.sealed.append(f.name);
        t.fields.push_back(&f);
    }
    t.dynamic = o.isDynamic();
    return *classes_.insert(name, std::move(t));
}

// The first use of a class writes its definition, later ones just its number: index 1 gives (1 <<
// 2) | 1 = 5. A dynamic class with two fields gives (2 << 4) | 8 | 3 = 0x2B.
void Amf3Writer::writeTraits(ClassTraits& t) {
    if (t.index >= 0) {
        writeU29((uint32_t(t.index) << 2) | 1);
        return;
    }
    t.index = traitsCount_++;
    writeU29((uint32_t(t.sealed.size()) << 4) | (t.dynamic ? 0x08 : 0) | 0x03);
    writeText(t.alias);
    for (const QString& name : t.sealed) writeText(name);
}

void Amf3Writer::writeTypedOrPlain(const Object& o) {
    out_.append(char(amf3::Object));
    if (writeReference(&o)) return;
    Open open(*this, &o);
    const FieldTable* table = o.fieldTable();
    if (!table) {
        // Plain objects are anonymous and dynamic. Anything else is not data: an empty anonymous
        // object keeps the surrounding structure readable.
        anonymous_.dynamic = true;
        writeTraits(anonymous_);
        if (o.className() == QLatin1String("Object"))
            for (const QString& key : o.dynamicKeys()) {
                if (key.isEmpty()) continue;  // the empty name ends the members
                writeText(key);
                writeValue(o.get(key));
            }
        writeText(QString());
        return;
    }
    ClassTraits& t = traitsOf(o, table);
    writeTraits(t);
    for (const Field* f : t.fields) writeValue(f->get(o));
    // Without the dynamic flag the reader looks for no named members, so not even the empty end
    // name may be written.
    if (!t.dynamic) return;
    for (const QString& key : o.dynamicKeys()) {
        if (key.isEmpty()) continue;
        writeText(key);
        writeValue(o.get(key));
    }
    writeText(QString());
}

}  // namespace rt
