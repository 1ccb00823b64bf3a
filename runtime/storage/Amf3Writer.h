#pragma once
// Writes values in AMF 3, with the string, object and traits reference tables, so repeated
// texts, shared objects and objects of one class are written once. A value that contains itself
// (a cycle) is refused with a RangeError: the reader refuses it too, since counted references
// could never free it once read.
//
// What each value becomes:
// - undefined, null, Booleans; Numbers as integers when whole and within 29 bits, else doubles;
//   strings; dates (objects named "Date" that stand for a time);
// - Array: its elements, and its named properties as the associative part; Vector: the typed
//   vector of its element class (int, uint, Number, or objects of the named class);
// - ByteArray: its bytes;
// - plain objects: anonymous dynamic objects;
// - typed objects (those with a field table): their class alias, their declared writable fields
//   in declaration order, then their dynamic properties when the class is dynamic;
// - anything else (functions, display objects, bitmaps) is not data and is written as an empty
//   anonymous object, so a model that holds one still serialises.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

class Array;
class Vector;

class Amf3Writer {
public:
    explicit Amf3Writer(QByteArray& out) : out_(out) {}
    void writeValue(const Value& v);

private:
    void writeU29(uint32_t v);
    void writeDoubleBits(double d);
    void writeText(const QString& s);
    /// Writes a reference when the object was written before; otherwise remembers it.
    bool writeReference(const Object* o);
    /// Marks a container as being written until the guard goes; a reference to it meanwhile is a cycle.
    struct Open;
    void writeObjectValue(const Object& o);
    void writeArray(const Array& a);
    void writeVector(const Vector& v);
    void writeTypedOrPlain(const Object& o);

    // What is written for one class: worked out once per stream, then referred to.
    struct ClassTraits {
        QString alias;
        QStringList sealed;
        std::vector<const struct Field*> fields;
        bool dynamic = false;
        int index = -1;  // in the stream's traits table, once written
    };
    ClassTraits& traitsOf(const Object& o, const class FieldTable* table);
    void writeTraits(ClassTraits& t);

    QByteArray& out_;
    QHash<QString, uint32_t> strings_;
    QHash<const Object*, uint32_t> objects_;
    QSet<const Object*> open_;
    QHash<QString, ClassTraits> classes_;
    ClassTraits anonymous_;
    int traitsCount_ = 0;
    int depth_ = 0;
};

}  // namespace rt
