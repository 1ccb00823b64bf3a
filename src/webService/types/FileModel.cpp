/*
 * Names the content, extension and name of a file for transfer.
 */
#include "webService/types/FileModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(FileModel, "webService.types::FileModel", "")

const rt::FieldTable* FileModel::fieldTable() const {
    // The default Extension includes its dot, so joining Name and Extension needs no separator.
    static const rt::FieldTable table = rt::Fields<FileModel>(staticClassName())
        .field("Content", &FileModel::Content)
        .field("Extension", &FileModel::Extension)
        .field("Name", &FileModel::Name);
    return &table;
}
