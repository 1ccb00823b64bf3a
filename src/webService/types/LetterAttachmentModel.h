#pragma once
// One attachment of a letter; `localId` is the client's own.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/storage/ByteArray.h"

class LetterAttachmentModel : public rt::Object {
    RT_OBJECT("webService.types::LetterAttachmentModel")
public:
    LetterAttachmentModel() = default;

    int localId = 0;
    QString CreateTimeStandard;
    QString EmployeePositionNameCreator;
    QString ThumbnailDownloadUrl;
    bool CanDelete = true;
    QString DownloadUrl;
    QString FileExtension = QStringLiteral("");
    rt::Ref<rt::ByteArray> FileImage;
    int FileLength = 0;
    QString FileName;
    int LetterAttachmentId = 0;
    rt::Value LetterAttachmentTypeId;
    int LetterId = 0;

    const rt::FieldTable* fieldTable() const override;
};
