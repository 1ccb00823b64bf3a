#include "webService/types/ReservedSubjectModel.h"

const rt::FieldTable* ReservedSubjectModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<ReservedSubjectModel>(staticClassName())
        .field("Text", &ReservedSubjectModel::Text);
    return &table;
}
