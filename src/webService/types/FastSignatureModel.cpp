/*
 * Connects a fast signature command's ids, hot key and title to their property names.
 */
#include "webService/types/FastSignatureModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(FastSignatureModel, "webService.types::FastSignatureModel", "")

const rt::FieldTable* FastSignatureModel::fieldTable() const {
    // The ids are signed here, whereas EmployeePositionSignatureModel keeps its
    // EmployeePositionSignatureId unsigned; in a direct comparison of the two a negative id would
    // turn into a large positive one.
    static const rt::FieldTable table = rt::Fields<FastSignatureModel>(staticClassName())
        .field("EmployeePositionFastSignatureId", &FastSignatureModel::EmployeePositionFastSignatureId)
        .field("EmployeePositionIdReceiver", &FastSignatureModel::EmployeePositionIdReceiver)
        .field("EmployeePositionSignatureId", &FastSignatureModel::EmployeePositionSignatureId)
        .field("HasCertificate", &FastSignatureModel::HasCertificate)
        .field("HotKey", &FastSignatureModel::HotKey)
        .field("Title", &FastSignatureModel::Title);
    return &table;
}
