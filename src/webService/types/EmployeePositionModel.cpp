/*
 * Binds a user's position to its property names and turns the stored picture address into one that
 * can be loaded.
 */
#include "webService/types/EmployeePositionModel.h"

#include "Constants.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(EmployeePositionModel, "webService.types::EmployeePositionModel", "")

const rt::FieldTable* EmployeePositionModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<EmployeePositionModel>(staticClassName())
        .field("ImageUrl", &EmployeePositionModel::ImageUrl)
        .field("EmployeeId", &EmployeePositionModel::EmployeeId)
        .field("EmployeePositionId", &EmployeePositionModel::EmployeePositionId)
        .field("FullName", &EmployeePositionModel::FullName)
        .field("IsDefault", &EmployeePositionModel::IsDefault);
    return &table;
}

// Worked out on each call, so it follows later changes to ImageUrl. It is not in the table, and
// its name differs from the bound ImageUrl only in case.
QString EmployeePositionModel::imageURL() const { return Constants::createImage(rt::Value(ImageUrl)); }
