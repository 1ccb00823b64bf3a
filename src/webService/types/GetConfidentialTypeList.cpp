#include "webService/types/GetConfidentialTypeList.h"

const rt::FieldTable* GetConfidentialTypeList::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<GetConfidentialTypeList>(staticClassName())
        .field("ConfidentialTypeId", &GetConfidentialTypeList::ConfidentialTypeId)
        .field("Name", &GetConfidentialTypeList::Name);
    return &table;
}
