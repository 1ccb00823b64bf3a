/*
 * Maps a confidentiality type to its property names.
 */
#include "webService/types/GetConfidentialTypeList.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(GetConfidentialTypeList, "webService.types::GetConfidentialTypeList", "")

const rt::FieldTable* GetConfidentialTypeList::fieldTable() const {
    // In spite of the class name, an instance holds a single id and name, not a list.
    static const rt::FieldTable table = rt::Fields<GetConfidentialTypeList>(staticClassName())
        .field("ConfidentialTypeId", &GetConfidentialTypeList::ConfidentialTypeId)
        .field("Name", &GetConfidentialTypeList::Name);
    return &table;
}
