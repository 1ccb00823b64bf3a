/*
 * Registers a one-field model whose table has the same shape as the referral text's, but belongs
 * to its own class.
 */
#include "webService/types/ReservedSubjectModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(ReservedSubjectModel, "webService.types::ReservedSubjectModel", "")

const rt::FieldTable* ReservedSubjectModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<ReservedSubjectModel>(staticClassName())
        .field("Text", &ReservedSubjectModel::Text);
    return &table;
}
