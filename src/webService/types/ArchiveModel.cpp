/*
 * Maps an archive folder's members to property names, covering two separate pairs of id and parent
 * id, one of them for personal archives.
 */
#include "webService/types/ArchiveModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(ArchiveModel, "webService.types::ArchiveModel", "")

const rt::FieldTable* ArchiveModel::fieldTable() const {
    // PersonalArchiveModel is a generic value rather than a typed reference, so code that reads it
    // has to check what it holds.
    static const rt::FieldTable table = rt::Fields<ArchiveModel>(staticClassName())
        .field("ArchiveCode", &ArchiveModel::ArchiveCode)
        .field("ArchiveId", &ArchiveModel::ArchiveId)
        .field("ArchiveIdParent", &ArchiveModel::ArchiveIdParent)
        .field("CanArchive", &ArchiveModel::CanArchive)
        .field("Code", &ArchiveModel::Code)
        .field("Description", &ArchiveModel::Description)
        .field("HasChild", &ArchiveModel::HasChild)
        .field("Name", &ArchiveModel::Name)
        .field("PersonalArchiveId", &ArchiveModel::PersonalArchiveId)
        .field("PersonalArchiveIdParent", &ArchiveModel::PersonalArchiveIdParent)
        .field("PersonalArchiveModel", &ArchiveModel::PersonalArchiveModel);
    return &table;
}
