#pragma once
// The service's data contracts and its operations as tables; ServiceSchema adds the test
// operations to them.
#include "ServiceSchema.h"

namespace office {

class ServiceTables {
public:
    static const QList<TypeDef>& types();
    static const QList<OperationDef>& operations();
};

}  // namespace office
