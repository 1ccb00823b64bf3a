#pragma once
// A stored referral text.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class ReservedReferTextModel : public rt::Object {
    RT_OBJECT("webService.types::ReservedReferTextModel")
public:
    ReservedReferTextModel() = default;

    QString Text;

    const rt::FieldTable* fieldTable() const override;
};
