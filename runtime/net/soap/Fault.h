#pragma once
// Why a request failed: the server's SOAP fault (its code, string and detail) or a failure of
// the transfer or of reading the reply, described the same way. `kind` tells them apart: only a
// fault of kind Server carries the server's own words; the texts of the others are the runtime's
// technical description, for logs.
#include "runtime/core/Value.h"

namespace rt {

class Fault : public Object {
    RT_OBJECT("rt.rpc::Fault")
public:
    enum class Kind {
        Server,       // a SOAP fault in the server's reply
        Unreachable,  // no reply: nothing listens at the address, the connection was cut or timed out
        UnknownHost,  // no host could be found by the address's name
        HttpError,    // the server answered with an HTTP error status and no SOAP fault
        Unreadable,   // a reply came that is no SOAP envelope this operation can read
        Client,       // the call could not be made: no description, no such operation, arguments
                      // that cannot be encoded
    };

    Fault(Kind kind, QString faultCode, QString faultString, QString faultDetail = {})
        : kind(kind), faultCode(std::move(faultCode)), faultString(std::move(faultString)), faultDetail(std::move(faultDetail)) {}

    Kind kind;
    QString faultCode;
    QString faultString;
    /// Text, or the markup of the detail's elements; a null string when the fault had none.
    QString faultDetail;

    /// [RPC Fault faultString="..." faultCode="..." faultDetail="..."]: all three, so callers can
    /// search the text form for what the server said.
    QString toString() const override;
};

}  // namespace rt
