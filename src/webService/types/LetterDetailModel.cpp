/*
 * Describes a whole letter by name: one nested letter object, five lists of typed elements and
 * four flags.
 */
#include "webService/types/LetterDetailModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterDetailModel, "webService.types::LetterDetailModel", "")

const rt::FieldTable* LetterDetailModel::fieldTable() const {
    // A list is entered with vector<T>, which names its element class, because the member's own
    // type, rt::Vector, does not tell it. Bodies, FirstReceiver and Receiver begin as empty lists,
    // while Attachments and Relations begin as null references, so test those two before use.
    static const rt::FieldTable table = rt::Fields<LetterDetailModel>(staticClassName())
        .vector<LetterAttachmentModel>("Attachments", &LetterDetailModel::Attachments)
        .vector<LetterBodyModel>("Bodies", &LetterDetailModel::Bodies)
        .vector<LetterReceiverModel>("FirstReceiver", &LetterDetailModel::FirstReceiver)
        .field("Letter", &LetterDetailModel::Letter)
        .vector<LetterReceiverModel>("Receiver", &LetterDetailModel::Receiver)
        .vector<LetterRelationModel>("Relations", &LetterDetailModel::Relations)
        .field("SyncFirstReceiver", &LetterDetailModel::SyncFirstReceiver)
        .field("SyncRelations", &LetterDetailModel::SyncRelations)
        .field("SyncBodies", &LetterDetailModel::SyncBodies)
        .field("SyncAttachments", &LetterDetailModel::SyncAttachments);
    return &table;
}
