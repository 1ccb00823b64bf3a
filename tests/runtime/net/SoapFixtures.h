#pragma once
// A small service description with one element of every kind the codec handles, reply
// envelopes built around a body, and helpers that show values and request bodies as compact
// texts for comparison.
#include <QByteArray>
#include <QStringList>

#include "runtime/core/Value.h"
#include "support/ValueText.h"

namespace soaptest {

/// Namespaces: service "urn:svc", records "urn:rec", texts "urn:arr".
QByteArray description(const QString& endpoint = QStringLiteral("http://127.0.0.1:9/svc"));
/// A reply envelope holding `body` inside s:Body.
QByteArray envelope(const QString& body);
/// `<Op>Response xmlns="urn:svc" ...>inner</OpResponse>` in an envelope, with the record and
/// instance namespaces declared as "a" and "i".
QByteArray reply(const QString& op, const QString& inner);

using testenv::show;
/// What a decoded xs:dateTime of `ms` shows as (a Date when the runtime has one, else a Number).
QString shownDate(double ms);
/// The request body as "path=text" lines by local names ("Send/record/Id=7", "Send/x=nil").
QStringList flatten(const QByteArray& envelope);

}  // namespace soaptest
