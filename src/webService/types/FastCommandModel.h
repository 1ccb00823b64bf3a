#pragma once
// A fast archive or fast referral command.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class FastCommandModel : public rt::Object {
    RT_OBJECT("webService.types::FastCommandModel")
public:
    FastCommandModel() = default;

    int ArchiveTypeKind = 0;
    rt::Value EmployeePositionId;
    QString HotKey = QStringLiteral("");
    int Id = 0;
    bool IsConfidential = false;
    QString Title;

    const rt::FieldTable* fieldTable() const override;
};
