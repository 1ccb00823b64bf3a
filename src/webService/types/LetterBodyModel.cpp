/*
 * Lists the data members of a letter's body page under text names, so that a page can be filled by
 * name.
 */
#include "webService/types/LetterBodyModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterBodyModel, "webService.types::LetterBodyModel", "")

const rt::FieldTable* LetterBodyModel::fieldTable() const {
    // A member may be renamed in C++, but its quoted text, such as "CreaeTime", is the key a reply
    // is matched by and has to stay as it is.
    static const rt::FieldTable table = rt::Fields<LetterBodyModel>(staticClassName())
        .field("ContentKind", &LetterBodyModel::ContentKind)
        .field("CreaeTime", &LetterBodyModel::CreaeTime)
        .field("FileExtension", &LetterBodyModel::FileExtension)
        .field("FileName", &LetterBodyModel::FileName)
        .field("LetterBodyId", &LetterBodyModel::LetterBodyId)
        .field("RowGuid", &LetterBodyModel::RowGuid)
        .field("FileImage", &LetterBodyModel::FileImage);
    return &table;
}
