#pragma once
// Writes the service description (WSDL 1.1, SOAP 1.1 document/literal wrapped, one document
// with its schemas inline) from the service tables.
#include <QByteArray>
#include <QList>

#include "ServiceSchema.h"

namespace office {

class WsdlWriter {
public:
    /// `endpoint` is the address clients post to.
    static QByteArray write(const QList<OperationDef>& operations, const QString& endpoint);
};

}  // namespace office
