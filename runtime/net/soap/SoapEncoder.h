#pragma once
// Writes the request envelope of one call: SOAP 1.1, document/literal, the positional arguments
// filling the operation's parameters in the description's order. Values are written by their
// own type (text, number, Boolean, date as xs:dateTime in UTC, bytes as base64); Arrays become
// the parameter's list type, objects its complex type field by field in the schema's order
// (properties the schema does not name are not sent), null and undefined become xsi:nil.
#include <QByteArray>

#include "runtime/core/Value.h"

namespace rt::soap {

class ServiceDescription;
struct OperationInfo;

class SoapEncoder {
public:
    static QByteArray encodeRequest(const ServiceDescription& description, const OperationInfo& operation,
                                    const Args& arguments);
};

}  // namespace rt::soap
