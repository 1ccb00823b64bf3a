#pragma once
// A confidentiality type.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class GetConfidentialTypeList : public rt::Object {
    RT_OBJECT("webService.types::GetConfidentialTypeList")
public:
    GetConfidentialTypeList() = default;

    int ConfidentialTypeId = 0;
    QString Name;

    const rt::FieldTable* fieldTable() const override;
};
