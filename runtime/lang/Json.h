#pragma once
// JSON text to runtime values and back, with the original runtime's JSON.parse and
// JSON.stringify semantics.
//
//   rt::Value reply = rt::JSON::parse(text);                 // throws rt::SyntaxError
//   QString line = rt::JSON::stringify(record);              // compact
//   QString pretty = rt::JSON::stringify(record, nullptr, 2);
//
// Objects come back as plain rt::Object (members in text order), arrays as rt::Array. Callbacks
// (reviver, replacer) are called with (key, value, holder); the holder is what the original
// runtime passes as `this`, so a callback that does not need it simply takes two arguments.
#include <QString>
#include <cstddef>

#include "runtime/core/Value.h"

namespace rt {

class Array;
class Function;

class JSON {
public:
    JSON() = delete;

    /// Nesting deeper than this is refused (parse throws SyntaxError, stringify RangeError), so
    /// neither hostile text nor a runaway structure can exhaust the stack.
    static constexpr int maxDepth = 512;

    /// Reads strict JSON text. A repeated member name keeps the last value at its first position.
    /// With a reviver, every value is passed through it innermost first (array indices as text
    /// keys, the root with key ""); its result replaces the value and undefined removes it.
    /// Throws rt::SyntaxError naming the position of the first fault.
    static Value parse(const QString& text, const Ref<Function>& reviver = {});

    /// Writes a value as JSON text. An object's own toJSON runs before the replacer; the replacer
    /// sees the root (key "") and every member. Undefined and functions are left out of objects
    /// and written null in arrays; NaN and infinities are written null. `space` indents: a
    /// number (at most 10) of blanks or a text (its first 10 characters). Answers a null QString
    /// when the root itself is left out (undefined, a function, or the replacer said undefined).
    /// Throws TypeError on a cyclic structure.
    static QString stringify(const Value& value, const Ref<Function>& replacer = {},
                             const Value& space = {});
    /// The same with a list of the member names to write (names or numbers, duplicates ignored);
    /// the list applies to every object, arrays are written whole.
    static QString stringify(const Value& value, const Ref<Array>& propertyList,
                             const Value& space = {});
    /// Lets callers write `stringify(v, nullptr, 2)`.
    static QString stringify(const Value& value, std::nullptr_t, const Value& space = {});
};

}  // namespace rt
