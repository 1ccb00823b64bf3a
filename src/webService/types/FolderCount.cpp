/*
 * Binds a folder's total and unread letter counts, with the folder they belong to, to property
 * names.
 */
#include "webService/types/FolderCount.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(FolderCount, "webService.types::FolderCount", "")

const rt::FieldTable* FolderCount::fieldTable() const {
    // Id starts as NaN, which equals nothing, not even itself, so an unset Id needs an isnan test.
    static const rt::FieldTable table = rt::Fields<FolderCount>(staticClassName())
        .field("Count", &FolderCount::Count)
        .field("EmployeePositionIdReceiver", &FolderCount::EmployeePositionIdReceiver)
        .field("FolderKind", &FolderCount::FolderKind)
        .field("Id", &FolderCount::Id)
        .field("UnreadCount", &FolderCount::UnreadCount);
    return &table;
}
