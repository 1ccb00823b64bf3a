#pragma once
// The letter count of a folder; `Id` 0 stands for the whole box.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>
#include <limits>

#include "runtime/core/FieldTable.h"

class FolderCount : public rt::Object {
    RT_OBJECT("webService.types::FolderCount")
public:
    FolderCount() = default;

    unsigned Count = 0;
    QString EmployeePositionIdReceiver;
    QString FolderKind;
    double Id = std::numeric_limits<double>::quiet_NaN();
    unsigned UnreadCount = 0;

    const rt::FieldTable* fieldTable() const override;
};
