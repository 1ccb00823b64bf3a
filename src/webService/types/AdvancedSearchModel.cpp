/*
 * Ties the members of a letter search to property names, so that generic runtime code can handle a
 * query without knowing the class, and registers the class by its qualified name. The file holds
 * no search logic: values are set straight on the public members and the table only says where
 * each one lives. A new member has to be added to the table as well as to the class, or it stays
 * unknown by name.
 */
#include "webService/types/AdvancedSearchModel.h"

#include "runtime/system/ClassRegistry.h"

// The quoted name is the same one RT_OBJECT is given in the class, so the two have to change
// together.
RT_REGISTER_CLASS(AdvancedSearchModel, "webService.types::AdvancedSearchModel", "")

const rt::FieldTable* AdvancedSearchModel::fieldTable() const {
    // A function-local static is built on the first call, once even when threads race for it, and
    // then shared by all instances.
    static const rt::FieldTable table = rt::Fields<AdvancedSearchModel>(staticClassName())
        .field("EndCreateLetterDate", &AdvancedSearchModel::EndCreateLetterDate)
        .field("EndLetterSend", &AdvancedSearchModel::EndLetterSend)
        .field("EndReferReceive", &AdvancedSearchModel::EndReferReceive)
        .field("EndReferSend", &AdvancedSearchModel::EndReferSend)
        .field("LetterAttach", &AdvancedSearchModel::LetterAttach)
        .field("LetterBody", &AdvancedSearchModel::LetterBody)
        .field("LetterId", &AdvancedSearchModel::LetterId)
        .field("LetterNumber", &AdvancedSearchModel::LetterNumber)
        .field("LetterReferTypeId", &AdvancedSearchModel::LetterReferTypeId)
        .field("LetterSender", &AdvancedSearchModel::LetterSender)
        .field("LetterFirstReceiver", &AdvancedSearchModel::LetterFirstReceiver)
        .field("letterSenderCashedName", &AdvancedSearchModel::letterSenderCashedName)
        .field("LetterFirstReceiverCashedName", &AdvancedSearchModel::LetterFirstReceiverCashedName)
        .field("LetterType", &AdvancedSearchModel::LetterType)
        .field("ReferCopyType", &AdvancedSearchModel::ReferCopyType)
        .field("ReferReceiver", &AdvancedSearchModel::ReferReceiver)
        .field("ReferSender", &AdvancedSearchModel::ReferSender)
        .field("ReferText", &AdvancedSearchModel::ReferText)
        .field("StartCreateLetterDate", &AdvancedSearchModel::StartCreateLetterDate)
        .field("StartLetterSend", &AdvancedSearchModel::StartLetterSend)
        .field("StartReceiveRefer", &AdvancedSearchModel::StartReceiveRefer)
        .field("StartReferSend", &AdvancedSearchModel::StartReferSend)
        .field("Subject", &AdvancedSearchModel::Subject)
        .field("StartLetterDate", &AdvancedSearchModel::StartLetterDate)
        .field("EndLetterDate", &AdvancedSearchModel::EndLetterDate)
        .field("SecretariatToSecretariatFormatId", &AdvancedSearchModel::SecretariatToSecretariatFormatId)
        .field("SecretariatToSecretariatFormatCashedName", &AdvancedSearchModel::SecretariatToSecretariatFormatCashedName);
    // The table outlives the call because it is static, so callers get a lasting pointer they must
    // not delete.
    return &table;
}
