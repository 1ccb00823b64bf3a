#pragma once
// A secretariat format the composer can choose.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class SecretariatToSecretariatFormatModel : public rt::Object {
    RT_OBJECT("webService.types::SecretariatToSecretariatFormatModel")
public:
    SecretariatToSecretariatFormatModel() = default;

    bool LetterFolderRequired = false;
    QString Name;
    int SecretariatToSecretariatFormatId = 0;

    const rt::FieldTable* fieldTable() const override;
};
