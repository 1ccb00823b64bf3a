/*
 * Wraps the runtime's date, byte array and XML classes in plain functions, so that callers handle
 * only Value and Qt types. The readers test the value's class and return nothing when it does not
 * match.
 */
#include "runtime/net/ValueBridge.h"

#include "runtime/core/Error.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/XmlList.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Log.h"

namespace rt::net {


Value makeDate(double ms) { return Value(Date::fromTime(ms)); }

double localTime(const QDate& date, const QTime& time) {
    // QDate counts months from 1 and Date from 0, so March goes in as 2.
    return Date(date.year(), date.month() - 1, date.day(), time.hour(), time.minute(), time.second(), time.msec()).time();
}

std::optional<double> dateTimeOf(const Value& v) {
    if (auto* d = v.as<Date>()) return d->time();
    return std::nullopt;
}

Value makeBytes(const QByteArray& bytes) { return Value(ByteArray::fromBytes(bytes)); }

std::optional<QByteArray> bytesOf(const Value& v) {
    if (auto* b = v.as<ByteArray>()) return b->data();
    return std::nullopt;
}

bool writeBytesAt(const Value& target, qsizetype offset, const QByteArray& bytes) {
    auto* b = target.as<ByteArray>();
    if (!b || offset < 0) return false;
    QByteArray& data = b->data();
    // Grows but never shrinks: 3 bytes at offset 4 extend an array of 5 to 7, while an array of 10
    // keeps its length and its last 3 bytes.
    if (data.size() < offset + bytes.size()) data.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.begin() + offset);
    return true;
}

Value soapUntypedContent(const QString& xmlText) {
    try {
        return Value(XMLList::parse(xmlText));
    } catch (const Error& e) {
        trace(QStringLiteral("untyped reply content is not XML: ") + e.toString());
        return Value(xmlText);
    }
}

}  // namespace rt::net
