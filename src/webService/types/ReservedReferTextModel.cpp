/*
 * Registers a model with a single mapped field, Text, so a reply's property of that name has a
 * member to land in.
 */
#include "webService/types/ReservedReferTextModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(ReservedReferTextModel, "webService.types::ReservedReferTextModel", "")

const rt::FieldTable* ReservedReferTextModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<ReservedReferTextModel>(staticClassName())
        .field("Text", &ReservedReferTextModel::Text);
    return &table;
}
