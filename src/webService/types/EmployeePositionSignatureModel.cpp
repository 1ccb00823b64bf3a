/*
 * Gives by-name access to a signature's ids, owner, name and its two kind flags.
 */
#include "webService/types/EmployeePositionSignatureModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(EmployeePositionSignatureModel, "webService.types::EmployeePositionSignatureModel", "")

const rt::FieldTable* EmployeePositionSignatureModel::fieldTable() const {
    // IsExternal and IsIndoor are bound as independent flags: both start false, and nothing here
    // stops both from being true, so neither can be taken as the opposite of the other.
    static const rt::FieldTable table = rt::Fields<EmployeePositionSignatureModel>(staticClassName())
        .field("EmployeeId", &EmployeePositionSignatureModel::EmployeeId)
        .field("EmployeePositionIdOwner", &EmployeePositionSignatureModel::EmployeePositionIdOwner)
        .field("EmployeePositionIdOwnerName", &EmployeePositionSignatureModel::EmployeePositionIdOwnerName)
        .field("EmployeePositionSignatureId", &EmployeePositionSignatureModel::EmployeePositionSignatureId)
        .field("IsExternal", &EmployeePositionSignatureModel::IsExternal)
        .field("IsIndoor", &EmployeePositionSignatureModel::IsIndoor)
        .field("Name", &EmployeePositionSignatureModel::Name);
    return &table;
}
