/*
 * Binds the seven reminder fields to their wire names and registers the class under its dotted
 * name.
 */
#include "webService/types/NotifyModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(NotifyModel, "webService.types::NotifyModel", "")

const rt::FieldTable* NotifyModel::fieldTable() const {
    // Built on the first call and shared by all instances, because it holds member pointers and no
    // values of a particular reminder.
    static const rt::FieldTable table = rt::Fields<NotifyModel>(staticClassName())
        .field("EmployeeId", &NotifyModel::EmployeeId)
        .field("EmployeePositionId", &NotifyModel::EmployeePositionId)
        .field("FireDate", &NotifyModel::FireDate)
        .field("IsFinal", &NotifyModel::IsFinal)
        .field("LetterCode", &NotifyModel::LetterCode)
        .field("NotifyId", &NotifyModel::NotifyId)
        .field("NotifyText", &NotifyModel::NotifyText);
    return &table;
}
