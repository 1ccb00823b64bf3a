#pragma once
// One body page of a letter.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"

class LetterBodyModel : public rt::Object {
    RT_OBJECT("webService.types::LetterBodyModel")
public:
    LetterBodyModel() = default;

    rt::Value ContentKind;
    rt::Ref<rt::Date> CreaeTime = rt::make<rt::Date>();
    QString FileExtension;
    QString FileName;
    int LetterBodyId = 0;
    rt::Value RowGuid;
    rt::Ref<rt::ByteArray> FileImage;

    const rt::FieldTable* fieldTable() const override;
};
