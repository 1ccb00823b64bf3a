#pragma once
// A file sent to the server.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/storage/ByteArray.h"

class FileModel : public rt::Object {
    RT_OBJECT("webService.types::FileModel")
public:
    FileModel() = default;

    rt::Ref<rt::ByteArray> Content;
    QString Extension = QStringLiteral(".jpg");
    QString Name = QStringLiteral("no_name");

    const rt::FieldTable* fieldTable() const override;
};
