#pragma once
// The one dynamic value of the runtime: undefined, null, Boolean, Number, String or an object
// (Array, Date, XML, ByteArray, Function, plain and typed objects all derive from Object).
// Conversions follow the original runtime's rules; see Value.cpp for the details.
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

class Value {
public:
    enum class Type { Undefined, Null, Boolean, Number, String, Object };

    Value() noexcept = default;  // undefined
    Value(std::nullptr_t) noexcept : v_(NullTag{}) {}
    Value(bool b) noexcept : v_(b) {}
    Value(double d) noexcept : v_(d) {}
    Value(int i) noexcept : v_(double(i)) {}
    Value(unsigned u) noexcept : v_(double(u)) {}
    Value(long long i) noexcept : v_(double(i)) {}
    Value(const QString& s) : v_(s) {}  // a null QString is the null value
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const char16_t* s) : v_(QString::fromUtf16(s)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(const Ref<T>& o) {
        if (o) v_ = Ref<Object>(o); else v_ = NullTag{};
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(T* o) : Value(Ref<T>(o)) {}

    static Value undefined() { return {}; }
    static Value null() { return Value(nullptr); }

    Type type() const noexcept;
    bool isUndefined() const noexcept { return v_.index() == 0; }
    bool isNull() const noexcept;
    bool isNullish() const noexcept { return isUndefined() || isNull(); }
    bool isBoolean() const noexcept { return std::holds_alternative<bool>(v_); }
    bool isNumber() const noexcept { return std::holds_alternative<double>(v_); }
    bool isString() const noexcept { return std::holds_alternative<QString>(v_) && !std::get<QString>(v_).isNull(); }
    bool isObject() const noexcept { return std::holds_alternative<Ref<Object>>(v_); }

    /// Boolean(v): non-empty strings are true ("false" and "0" included); 0, NaN, "", null and
    /// undefined are false; objects are true.
    bool toBoolean() const;
    /// Number(v): "" is 0, white space around is allowed, "0x" hex, anything else that is not a
    /// decimal literal is NaN; null 0, undefined NaN, true 1, a Date its time.
    double toNumber() const;
    /// int(v) / uint(v): truncate toward zero and wrap modulo 2^32; NaN and infinities give 0.
    int32_t toInt() const;
    uint32_t toUint() const;
    /// String(v): "null", "undefined", "true", numbers in their shortest round-trip form, objects
    /// by their own toString.
    QString toString() const;
    /// The value as a typed String slot holds it: null and undefined give a null QString.
    QString toStringOrNull() const;

    Object* object() const noexcept;
    Ref<Object> toObject() const { return Ref<Object>(object()); }
    template <class T> T* as() const { return dynamic_cast<T*>(object()); }
    template <class T> Ref<T> ref() const { return Ref<T>(as<T>()); }

    /// Reads a named property of an object value; undefined for anything else.
    Value operator[](const QString& name) const;

    /// === : same type and value; objects by identity; NaN never equal.
    bool strictEquals(const Value& o) const;
    /// == : null == undefined, numbers against strings and Booleans by Number(), objects against
    /// primitives by their text or number.
    bool looseEquals(const Value& o) const;
    bool operator==(const Value& o) const { return strictEquals(o); }

    /// Shortest round-trip text of a number as the original runtime writes it ("1e+21", "NaN").
    static QString numberToString(double d);
    /// Number(text) with the rules above.
    static double stringToNumber(const QString& s);
    static int32_t toInt32(double d);
    /// White space as Number() and parseInt skip it (ECMAScript's set).
    static bool isWhiteSpace(char16_t c);
    static uint32_t toUint32(double d);

private:
    struct NullTag {};
    std::variant<std::monostate, NullTag, bool, double, QString, Ref<Object>> v_;
};

using Args = std::vector<Value>;

}  // namespace rt
