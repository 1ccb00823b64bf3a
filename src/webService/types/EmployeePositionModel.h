#pragma once
// One position of the signed-in user.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class EmployeePositionModel : public rt::Object {
    RT_OBJECT("webService.types::EmployeePositionModel")
public:
    EmployeePositionModel() = default;

    QString ImageUrl;
    QString EmployeeId;
    QString EmployeePositionId;
    QString FullName;
    bool IsDefault = false;

    /// The full address of the position holder's picture; null and empty stay as they are.
    QString imageURL() const;

    const rt::FieldTable* fieldTable() const override;
};
