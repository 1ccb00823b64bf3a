#pragma once
// A signature a position may use.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class EmployeePositionSignatureModel : public rt::Object {
    RT_OBJECT("webService.types::EmployeePositionSignatureModel")
public:
    EmployeePositionSignatureModel() = default;

    unsigned EmployeeId = 0;
    unsigned EmployeePositionIdOwner = 0;
    QString EmployeePositionIdOwnerName;
    unsigned EmployeePositionSignatureId = 0;
    bool IsExternal = false;
    bool IsIndoor = false;
    QString Name;

    const rt::FieldTable* fieldTable() const override;
};
