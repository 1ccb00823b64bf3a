#pragma once
// Reads a reply envelope by the operation's schema: xs:int, long and double become Numbers,
// xs:boolean Booleans, xs:dateTime Dates, base64Binary byte arrays, list types Arrays (also with
// one item or none), complex types plain objects whose properties follow the reply's element
// order, xsi:nil null; an absent element is a missing property, and content the schema leaves
// untyped is handed over as an XML list. A SOAP fault becomes a Fault.
//
// The result of a call is its reply element's one value, or, when the reply declares several
// elements (a page of records and their count), an object with one property per element.
//
// A time written with an offset ("2024-03-05T10:05:00+03:30") or in UTC ("...Z") is that moment;
// one written without a zone is the server's wall clock, read in the zone the caller names (the
// device's when it names none). An offset also tells the zone the server keeps; "Z" does not.
#include <QByteArray>
#include <optional>

#include "runtime/net/soap/Fault.h"

namespace rt::soap {

struct OperationInfo;

struct DecodedReply {
    bool ok = false;       // a result or a fault was read
    Value result;          // when ok and no fault
    Ref<Fault> fault;      // the server's SOAP fault
    QString error;         // why the reply could not be read (when !ok)
    /// Minutes east of UTC of the offset the reply's last time with an offset was written in;
    /// none when no time carried one.
    std::optional<int> timeZone;
};

class SoapDecoder {
public:
    /// `zonelessTimes`: minutes east of UTC in which times without a zone are read.
    static DecodedReply decodeReply(const OperationInfo& operation, const QByteArray& body,
                                    std::optional<int> zonelessTimes = std::nullopt);
};

}  // namespace rt::soap
