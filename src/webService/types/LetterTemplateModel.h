#pragma once
// A letter template.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class LetterTemplateModel : public rt::Object {
    RT_OBJECT("webService.types::LetterTemplateModel")
public:
    LetterTemplateModel() = default;

    bool Editable = false;
    rt::Value LetterFolderId;
    int LetterTemplateId = 0;
    QString Name;
    rt::Value OrderNumber;
    rt::Value SecretariatToSecretariatFormatId;
    QString TemplateType;

    const rt::FieldTable* fieldTable() const override;
};
