/*
 * Converts the runtime's dynamic values and compares them. The conversions switch on type() rather
 * than on the variant's index, so a null QString counts as null in them. Numbers run from toInt or
 * toUint through toNumber and, for text, stringToNumber; text ends in numberToString. An object
 * supplies its own number or text through primitiveNumber and toString, and looseEquals builds on
 * these same conversions.
 */
#include "runtime/core/Value.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "runtime/core/Object.h"

namespace rt {

bool Value::isWhiteSpace(char16_t c) {
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Digits with an optional fraction and exponent, nothing else.
bool isDecimalLiteral(const QString& s) {
    int i = 0, n = int(s.size());
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int intDigits = 0, fracDigits = 0;
    // isDigit also accepts digits of other scripts, so the test against 128 narrows this to ASCII
    // 0 to 9.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) { ++i; ++intDigits; }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].unicode() < 128 && s[i].isDigit()) { ++i; ++fracDigits; }
    }
    // A digit on either side of the point is enough: "5." and ".5" pass, a lone "." or "-" does
    // not.
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
        int expDigits = 0;
        while (i < n && s[i].unicode() < 128 && s[i].isDigit()) { ++i; ++expDigits; }
        // An exponent mark without digits fails the whole text; from_chars would read "1e" as 1
        // and stop there.
        if (expDigits == 0) return false;
    }
    return i == n;
}

}  // namespace

Value::Type Value::type() const noexcept {
    // The case numbers follow the order of the alternatives in v_, so reordering that variant
    // means changing them here too.
    switch (v_.index()) {
    case 0: return Type::Undefined;
    case 1: return Type::Null;
    case 2: return Type::Boolean;
    case 3: return Type::Number;
    // A null QString reports Null, so tests built on type() treat it just like NullTag.
    case 4: return std::get<QString>(v_).isNull() ? Type::Null : Type::String;
    default: return Type::Object;
    }
}

bool Value::isNull() const noexcept { return type() == Type::Null; }

Object* Value::object() const noexcept {
    if (auto* o = std::get_if<Ref<Object>>(&v_)) return o->get();
    return nullptr;
}

bool Value::toBoolean() const {
    switch (type()) {
    case Type::Undefined:
    case Type::Null: return false;
    case Type::Boolean: return std::get<bool>(v_);
    case Type::Number: {
        double d = std::get<double>(v_);
        return d != 0 && !std::isnan(d);
    }
    case Type::String: return !std::get<QString>(v_).isEmpty();
    case Type::Object: return true;
    }
    return false;
}

double Value::stringToNumber(const QString& text) {
    int b = 0, e = int(text.size());
    while (b < e && isWhiteSpace(text[b].unicode())) ++b;
    while (e > b && isWhiteSpace(text[e - 1].unicode())) --e;
    if (b == e) return 0;
    QString s = text.mid(b, e - b);
    // Hex takes no sign and needs something after the prefix: "0x" and "-0x10" fall to the decimal
    // test and give NaN.
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        double v = 0;
        for (int i = 2; i < s.size(); ++i) {
            char16_t d = s[i].unicode();
            int digit = (d >= '0' && d <= '9') ? d - '0'
                      : (d >= 'a' && d <= 'f') ? d - 'a' + 10
                      : (d >= 'A' && d <= 'F') ? d - 'A' + 10 : -1;
            if (digit < 0) return std::numeric_limits<double>::quiet_NaN();
            // "0x1F" goes 1, then 1 * 16 + 15 = 31. Summing in a double makes long texts round
            // instead of wrapping.
            v = v * 16 + digit;
        }
        return v;
    }
    QString body = s;
    if (body.startsWith(u'+') || body.startsWith(u'-')) body = body.mid(1);
    if (body == QLatin1String("Infinity"))
        return s.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
    // Keeps out what from_chars would accept by itself, such as "inf", "nan" or a number with text
    // after it. What passes is ASCII with at least one digit, so toLatin1 loses nothing and *first
    // can be read.
    if (!isDecimalLiteral(s)) return std::numeric_limits<double>::quiet_NaN();
    // from_chars reads the same in every locale (strtod follows the C locale's decimal mark).
    QByteArray latin = s.toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    // from_chars accepts a leading minus but no plus.
    if (*first == '+') ++first;
    double out = 0;
    auto r = std::from_chars(first, last, out);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small reads as zero, too large as infinity, keeping the sign.
        bool negative = *first == '-';
        const char* exp = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
        // The exponent's sign decides: "1e-400" gives 0, "-1e400" gives minus infinity.
        bool tiny = exp != last && exp + 1 < last && exp[1] == '-';
        double inf = std::numeric_limits<double>::infinity();
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -inf : inf);
    }
    return out;
}

double Value::toNumber() const {
    switch (type()) {
    case Type::Undefined: return std::numeric_limits<double>::quiet_NaN();
    case Type::Null: return 0;
    case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
    case Type::Number: return std::get<double>(v_);
    case Type::String: return stringToNumber(std::get<QString>(v_));
    case Type::Object: {
        // A Date turns into its time, others into the number their text reads as.
        if (auto n = object()->primitiveNumber()) return *n;
        return stringToNumber(object()->toString());
    }
    }
    return 0;
}

int32_t Value::toInt32(double d) { return int32_t(toUint32(d)); }

uint32_t Value::toUint32(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by 2^32: -1.5
    // truncates to -1 and becomes 4294967295, which toInt32 turns back into -1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return uint32_t(m);
}

int32_t Value::toInt() const { return toInt32(toNumber()); }
uint32_t Value::toUint() const { return toUint32(toNumber()); }

QString Value::numberToString(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (d == 0) return QStringLiteral("0");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString sign = d < 0 ? QStringLiteral("-") : QString();
    double a = std::fabs(d);
    // Shortest digits that read back as the same double, then the ECMAScript layout rules.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    size_t ePos = sci.find('e');
    std::string mant = sci.substr(0, ePos);
    // For 123.456 the text is "1.23456e+02": digits is "123456", exp 2, k 6, and n, the place of
    // the decimal point counted in digits, is 3.
    int exp = std::atoi(sci.c_str() + ePos + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    int k = int(digits.size());
    int n = exp + 1;
    std::string out;
    if (k <= n && n <= 21) {
        out = digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 has digits "15" and n -3, so three zeros stand between the point and the digits.
        out = "0." + std::string(size_t(-n), '0') + digits;
    } else {
        // Reached from 1e21 upward and below 1e-6: 1e21 has n 22 and gives "1e+21", 1e-7 has n -6
        // and gives "1e-7".
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += "e";
        out += (n - 1 >= 0 ? "+" : "-");
        out += std::to_string(std::abs(n - 1));
    }
    return sign + QString::fromLatin1(out.c_str());
}

QString Value::toString() const {
    switch (type()) {
    case Type::Undefined: return QStringLiteral("undefined");
    case Type::Null: return QStringLiteral("null");
    case Type::Boolean: return std::get<bool>(v_) ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Number: return numberToString(std::get<double>(v_));
    case Type::String: return std::get<QString>(v_);
    case Type::Object: return object()->toString();
    }
    return {};
}

QString Value::toStringOrNull() const {
    if (isNullish()) return QString();
    QString s = toString();
    // Should an object's toString return a null QString, the slot would read as null; this makes
    // it empty but not null.
    if (s.isNull()) s = QStringLiteral("");
    return s;
}

Value Value::operator[](const QString& name) const {
    if (Object* o = object()) return o->get(name);
    return Value();
}

bool Value::strictEquals(const Value& o) const {
    // Comparing type() first makes NullTag equal to a null QString and guarantees that both sides
    // hold the alternative read below.
    Type a = type(), b = o.type();
    if (a != b) return false;
    switch (a) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Boolean: return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Type::Number: return std::get<double>(v_) == std::get<double>(o.v_);
    case Type::String: return std::get<QString>(v_) == std::get<QString>(o.v_);
    case Type::Object: return object() == o.object();
    }
    return false;
}

bool Value::looseEquals(const Value& o) const {
    Type a = type(), b = o.type();
    if (a == b) return strictEquals(o);
    if (isNullish() && o.isNullish()) return true;
    // Has to come before the number comparison, where null would convert to 0 and so equal 0 and
    // false.
    if (isNullish() || o.isNullish()) return false;
    if (a == Type::Object && b == Type::String) return toString() == o.toString();
    if (a == Type::String && b == Type::Object) return toString() == o.toString();
    return toNumber() == o.toNumber();
}

}  // namespace rt
