#pragma once
// A fast signature command.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class FastSignatureModel : public rt::Object {
    RT_OBJECT("webService.types::FastSignatureModel")
public:
    FastSignatureModel() = default;

    int EmployeePositionFastSignatureId = 0;
    int EmployeePositionIdReceiver = 0;
    int EmployeePositionSignatureId = 0;
    bool HasCertificate = false;
    QString HotKey;
    QString Title;

    const rt::FieldTable* fieldTable() const override;
};
