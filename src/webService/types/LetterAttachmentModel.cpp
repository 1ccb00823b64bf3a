/*
 * Ties the data members of a letter attachment to text names in one table, which lets generic code
 * fill an attachment by name without knowing its type.
 */
#include "webService/types/LetterAttachmentModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterAttachmentModel, "webService.types::LetterAttachmentModel", "")

const rt::FieldTable* LetterAttachmentModel::fieldTable() const {
    // Built on the first call and then shared by all attachments: it holds pointers to members,
    // not values, so one table fits any object. A member added to the header is not reachable by
    // name through this table until it gets a row here.
    static const rt::FieldTable table = rt::Fields<LetterAttachmentModel>(staticClassName())
        .field("localId", &LetterAttachmentModel::localId)
        .field("CreateTimeStandard", &LetterAttachmentModel::CreateTimeStandard)
        .field("EmployeePositionNameCreator", &LetterAttachmentModel::EmployeePositionNameCreator)
        .field("ThumbnailDownloadUrl", &LetterAttachmentModel::ThumbnailDownloadUrl)
        .field("CanDelete", &LetterAttachmentModel::CanDelete)
        .field("DownloadUrl", &LetterAttachmentModel::DownloadUrl)
        .field("FileExtension", &LetterAttachmentModel::FileExtension)
        .field("FileImage", &LetterAttachmentModel::FileImage)
        .field("FileLength", &LetterAttachmentModel::FileLength)
        .field("FileName", &LetterAttachmentModel::FileName)
        .field("LetterAttachmentId", &LetterAttachmentModel::LetterAttachmentId)
        .field("LetterAttachmentTypeId", &LetterAttachmentModel::LetterAttachmentTypeId)
        .field("LetterId", &LetterAttachmentModel::LetterId);
    return &table;
}
