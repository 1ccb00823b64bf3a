/*
 * Describes a workbench counter to the runtime as a name, a value and an image index.
 */
#include "webService/types/DashboardItemModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(DashboardItemModel, "webService.types::DashboardItemModel", "")

const rt::FieldTable* DashboardItemModel::fieldTable() const {
    // Both numbers are unsigned, so subtracting past 0 wraps round to a huge value.
    static const rt::FieldTable table = rt::Fields<DashboardItemModel>(staticClassName())
        .field("ImageIndex", &DashboardItemModel::ImageIndex)
        .field("Name", &DashboardItemModel::Name)
        .field("Value", &DashboardItemModel::Value);
    return &table;
}
