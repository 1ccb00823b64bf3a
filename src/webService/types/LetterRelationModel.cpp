/*
 * Names the members of a link between two letters, so that a reply can fill the link by name.
 */
#include "webService/types/LetterRelationModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterRelationModel, "webService.types::LetterRelationModel", "")

const rt::FieldTable* LetterRelationModel::fieldTable() const {
    // The keys LetterID and LetterID_Related end in capitals, unlike LetterId in the other models,
    // so they are different texts and must not be evened out. Until a reply fills them, LetterDate
    // is a null reference and CanDelete is false, whereas an attachment starts with CanDelete
    // true.
    static const rt::FieldTable table = rt::Fields<LetterRelationModel>(staticClassName())
        .field("LetterRelationID", &LetterRelationModel::LetterRelationID)
        .field("RelationTypeKind", &LetterRelationModel::RelationTypeKind)
        .field("RelationTypeKindName", &LetterRelationModel::RelationTypeKindName)
        .field("LetterID", &LetterRelationModel::LetterID)
        .field("LetterID_Related", &LetterRelationModel::LetterID_Related)
        .field("LetterNumber", &LetterRelationModel::LetterNumber)
        .field("LetterDate", &LetterRelationModel::LetterDate)
        .field("LetterDateStandard", &LetterRelationModel::LetterDateStandard)
        .field("Subject", &LetterRelationModel::Subject)
        .field("ContactNameSender", &LetterRelationModel::ContactNameSender)
        .field("EmployeePositionIdCreator", &LetterRelationModel::EmployeePositionIdCreator)
        .field("EmployeePositionCreatorName", &LetterRelationModel::EmployeePositionCreatorName)
        .field("CanDelete", &LetterRelationModel::CanDelete);
    return &table;
}
