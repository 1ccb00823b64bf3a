#include "webService/types/ReservedReferTextModel.h"

const rt::FieldTable* ReservedReferTextModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<ReservedReferTextModel>(staticClassName())
        .field("Text", &ReservedReferTextModel::Text);
    return &table;
}
