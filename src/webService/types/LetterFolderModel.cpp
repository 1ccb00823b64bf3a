/*
 * Gives the members of a letter folder their text names, so that a folder can be filled from a
 * reply.
 */
#include "webService/types/LetterFolderModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterFolderModel, "webService.types::LetterFolderModel", "")

const rt::FieldTable* LetterFolderModel::fieldTable() const {
    // The key letterFolderIdParent begins with a small letter, unlike its neighbours; keep that
    // spelling, since the key is the property name.
    static const rt::FieldTable table = rt::Fields<LetterFolderModel>(staticClassName())
        .field("Code", &LetterFolderModel::Code)
        .field("HasChild", &LetterFolderModel::HasChild)
        .field("LetterFolderId", &LetterFolderModel::LetterFolderId)
        .field("letterFolderIdParent", &LetterFolderModel::letterFolderIdParent)
        .field("Name", &LetterFolderModel::Name);
    return &table;
}
