#pragma once
// A stored subject.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class ReservedSubjectModel : public rt::Object {
    RT_OBJECT("webService.types::ReservedSubjectModel")
public:
    ReservedSubjectModel() = default;

    QString Text;

    const rt::FieldTable* fieldTable() const override;
};
