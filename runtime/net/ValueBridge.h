#pragma once
// The few places where network code makes or reads values whose classes live elsewhere in the
// runtime: dates, byte arrays and XML lists. Everything in runtime/net goes through these
// functions, so pointing them at another implementation changes nothing else.
#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QString>
#include <optional>

#include "runtime/core/Value.h"

namespace rt::net {

/// A Date for the moment `ms` (milliseconds since 1970 UTC).
Value makeDate(double ms);
/// The moment (ms since 1970 UTC) of a wall-clock time in the device's zone.
double localTime(const QDate& date, const QTime& time);
/// The moment of a Date object, or nothing for any other value.
std::optional<double> dateTimeOf(const Value& v);

/// A byte array holding `bytes`, position 0.
Value makeBytes(const QByteArray& bytes);
/// The bytes of a byte array, or nothing for any other value.
std::optional<QByteArray> bytesOf(const Value& v);
/// Writes `bytes` into the byte array `target` at `offset`, growing it as needed; false when
/// the target is no byte array.
bool writeBytesAt(const Value& target, qsizetype offset, const QByteArray& bytes);

/// Content the service description leaves untyped, handed over as an XML list (the text itself
/// when it is not XML).
Value soapUntypedContent(const QString& xmlText);

}  // namespace rt::net
