#pragma once
// Why a request failed: the server's SOAP fault (its code, string and detail) or a failure of
// the transfer or of reading the reply, described the same way.
#include "runtime/core/Value.h"

namespace rt {

class Fault : public Object {
    RT_OBJECT("rt.rpc::Fault")
public:
    Fault(QString faultCode, QString faultString, QString faultDetail = {})
        : faultCode(std::move(faultCode)), faultString(std::move(faultString)), faultDetail(std::move(faultDetail)) {}

    QString faultCode;
    QString faultString;
    /// Text, or the markup of the detail's elements; a null string when the fault had none.
    QString faultDetail;

    /// [RPC Fault faultString="..." faultCode="..." faultDetail="..."]: all three, so callers can
    /// search the text form for what the server said.
    QString toString() const override;
};

}  // namespace rt
