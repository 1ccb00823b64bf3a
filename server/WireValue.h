#pragma once
// A value as the server reads it from a request or writes it into a reply. Records are written
// in their type's field order; a field a record does not hold is written as nil.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace office {

class WireValue {
public:
    enum class Kind { Nil, Text, Int, Double, Bool, DateTime, Bytes, Record, List, Markup };

    WireValue() = default;
    static WireValue nil() { return {}; }
    static WireValue text(const QString& s) { WireValue v(Kind::Text); v.text_ = s.isNull() ? QStringLiteral("") : s; return v; }
    static WireValue integer(qint64 i) { WireValue v(Kind::Int); v.int_ = i; return v; }
    static WireValue real(double d) { WireValue v(Kind::Double); v.double_ = d; return v; }
    static WireValue boolean(bool b) { WireValue v(Kind::Bool); v.bool_ = b; return v; }
    static WireValue dateTime(const QDateTime& t) { WireValue v(Kind::DateTime); v.dateTime_ = t; return v; }
    static WireValue bytes(const QByteArray& b) { WireValue v(Kind::Bytes); v.bytes_ = b; return v; }
    static WireValue record() { return WireValue(Kind::Record); }
    static WireValue list() { return WireValue(Kind::List); }
    /// Content written as it is (for untyped elements): well-formed XML text.
    static WireValue markup(const QString& xml) { WireValue v(Kind::Markup); v.text_ = xml; return v; }
    /// A text, or nil for a null string.
    static WireValue textOrNil(const QString& s) { return s.isNull() ? nil() : text(s); }

    Kind kind() const { return kind_; }
    bool isNil() const { return kind_ == Kind::Nil; }
    const QString& asText() const { return text_; }
    qint64 asInt() const { return int_; }
    double asDouble() const { return double_; }
    bool asBool() const { return bool_; }
    const QDateTime& asDateTime() const { return dateTime_; }
    const QByteArray& asBytes() const { return bytes_; }

    WireValue& set(const QString& field, WireValue v) { fields_.insert(field, std::move(v)); return *this; }
    WireValue field(const QString& name) const { return fields_.value(name); }
    bool has(const QString& name) const { return fields_.contains(name); }
    WireValue& append(WireValue v) { items_.append(std::move(v)); return *this; }
    const QList<WireValue>& items() const { return items_; }

private:
    explicit WireValue(Kind k) : kind_(k) {}
    Kind kind_ = Kind::Nil;
    QString text_;
    qint64 int_ = 0;
    double double_ = 0;
    bool bool_ = false;
    QDateTime dateTime_;
    QByteArray bytes_;
    QHash<QString, WireValue> fields_;
    QList<WireValue> items_;
};

}  // namespace office
