/*
 * Publishes the members of a fast command by name, its title and hot key among them.
 */
#include "webService/types/FastCommandModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(FastCommandModel, "webService.types::FastCommandModel", "")

const rt::FieldTable* FastCommandModel::fieldTable() const {
    // Id is a plain integer, while EmployeePositionId is a generic value, so the two cannot be
    // handled alike without a conversion.
    static const rt::FieldTable table = rt::Fields<FastCommandModel>(staticClassName())
        .field("ArchiveTypeKind", &FastCommandModel::ArchiveTypeKind)
        .field("EmployeePositionId", &FastCommandModel::EmployeePositionId)
        .field("HotKey", &FastCommandModel::HotKey)
        .field("Id", &FastCommandModel::Id)
        .field("IsConfidential", &FastCommandModel::IsConfidential)
        .field("Title", &FastCommandModel::Title);
    return &table;
}
