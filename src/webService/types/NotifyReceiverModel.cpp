/*
 * Maps the three receiver fields to their wire names through one shared table.
 */
#include "webService/types/NotifyReceiverModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(NotifyReceiverModel, "webService.types::NotifyReceiverModel", "")

const rt::FieldTable* NotifyReceiverModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<NotifyReceiverModel>(staticClassName())
        .field("ReceiverType", &NotifyReceiverModel::ReceiverType)
        .field("Code", &NotifyReceiverModel::Code)
        .field("ContactName", &NotifyReceiverModel::ContactName);
    // The table is a function static, so this pointer stays valid after the call returns.
    return &table;
}
