/*
 * Describes a letter row of the inbox, sent box or a search to the runtime, and answers the few
 * questions whose result depends on more than one member. Filling a row by name stores nearly
 * everything directly; only the first-view time passes through a setter, which also marks the row.
 * The helper methods keep no results: they read the current members on each call, so a row should
 * be filled, and its origin flag set, before they are asked.
 */
#include "webService/types/InboxModel.h"

#include "Constants.h"
#include "runtime/system/ClassRegistry.h"

// Has to stay in step with the class name used by the runtime, since it is how the class is found
// by name.
RT_REGISTER_CLASS(InboxModel, "webService.types::InboxModel", "")

const rt::FieldTable* InboxModel::fieldTable() const {
    // The first-view time is bound twice. The underscored name writes the backing member and
    // nothing else, while FirstViewDateTimeStandard, at the end of the chain, goes through the
    // setter and so also sets isRed. isRed is a plain field as well, so a source that carries it
    // overwrites the flag directly, and the order of the two writes then decides the outcome.
    static const rt::FieldTable table = rt::Fields<InboxModel>(staticClassName())
        .field("isLoadedFromSentBox", &InboxModel::isLoadedFromSentBox)
        .field("isLoadedBySearch", &InboxModel::isLoadedBySearch)
        .field("ReceiverImageUrl", &InboxModel::ReceiverImageUrl)
        .field("LetterCode", &InboxModel::LetterCode)
        .field("LetterCodeParent", &InboxModel::LetterCodeParent)
        .field("IsConfidential", &InboxModel::IsConfidential)
        .field("RowNumber", &InboxModel::RowNumber)
        .field("SecretariatId", &InboxModel::SecretariatId)
        .field("SecretariatFormatName", &InboxModel::SecretariatFormatName)
        .field("ArchiveDateStandard", &InboxModel::ArchiveDateStandard)
        .field("CancelDate", &InboxModel::CancelDate)
        .field("LetterReferIdParent", &InboxModel::LetterReferIdParent)
        .field("_FirstViewDateTimeStandard", &InboxModel::_FirstViewDateTimeStandard)
        .field("CreateDate", &InboxModel::CreateDate)
        .field("Subject", &InboxModel::Subject)
        .field("IsDraft", &InboxModel::IsDraft)
        .field("LastView", &InboxModel::LastView)
        .field("CreateDateStandard", &InboxModel::CreateDateStandard)
        .field("SecretariatName", &InboxModel::SecretariatName)
        .field("ReferEmployeePositionIdSender", &InboxModel::ReferEmployeePositionIdSender)
        .field("EmployeePositionNumberingName", &InboxModel::EmployeePositionNumberingName)
        .field("LetterFolderId", &InboxModel::LetterFolderId)
        .field("RelatedLetters", &InboxModel::RelatedLetters)
        .field("DraftTypeKind", &InboxModel::DraftTypeKind)
        .field("FirstReceivers", &InboxModel::FirstReceivers)
        .field("DeliveryDateTimeStandard", &InboxModel::DeliveryDateTimeStandard)
        .field("ReplyToCreator", &InboxModel::ReplyToCreator)
        .field("PersonalArchiveDateStandard", &InboxModel::PersonalArchiveDateStandard)
        .field("IsNewLetter", &InboxModel::IsNewLetter)
        .field("FirstViewDateStandard", &InboxModel::FirstViewDateStandard)
        .field("InOutTypeKind", &InboxModel::InOutTypeKind)
        .field("EmployeePositionSignatureId", &InboxModel::EmployeePositionSignatureId)
        .field("ReferText", &InboxModel::ReferText)
        .field("PersonalArchiveName", &InboxModel::PersonalArchiveName)
        .field("ExternalLetterDateStandard", &InboxModel::ExternalLetterDateStandard)
        .field("PersonalArchiveId", &InboxModel::PersonalArchiveId)
        .field("LetterPhysicalTypeId", &InboxModel::LetterPhysicalTypeId)
        .field("EmployeePositionCreatorName", &InboxModel::EmployeePositionCreatorName)
        .field("IsExpired", &InboxModel::IsExpired)
        .field("IsPersonal", &InboxModel::IsPersonal)
        .field("ReceivedDateTimeStandard", &InboxModel::ReceivedDateTimeStandard)
        .field("LetterPhysicalTypeName", &InboxModel::LetterPhysicalTypeName)
        .field("EmployeePositionNumberingId", &InboxModel::EmployeePositionNumberingId)
        .field("LetterNumber", &InboxModel::LetterNumber)
        .field("ReceivedDateStandard", &InboxModel::ReceivedDateStandard)
        .field("ConfidentialTypeName", &InboxModel::ConfidentialTypeName)
        .field("ExternalLetterNumber", &InboxModel::ExternalLetterNumber)
        .field("EmployeePositionCancelId", &InboxModel::EmployeePositionCancelId)
        .field("Description", &InboxModel::Description)
        .field("CancelDateStandard", &InboxModel::CancelDateStandard)
        .field("HasCarbonCopy", &InboxModel::HasCarbonCopy)
        .field("EmployeePositionFolderId", &InboxModel::EmployeePositionFolderId)
        .field("SecretariatFormatId", &InboxModel::SecretariatFormatId)
        .field("DeliveryDescription", &InboxModel::DeliveryDescription)
        .field("LetterDeliveryTypeId", &InboxModel::LetterDeliveryTypeId)
        .field("EmployeePositionSignatureName", &InboxModel::EmployeePositionSignatureName)
        .field("PersonalArchiveDescription", &InboxModel::PersonalArchiveDescription)
        .field("LetterNumberStandard", &InboxModel::LetterNumberStandard)
        .field("HasAttachment", &InboxModel::HasAttachment)
        .field("LetterFolderName", &InboxModel::LetterFolderName)
        .field("DeadlineDateTimeStandard", &InboxModel::DeadlineDateTimeStandard)
        .field("LetterActionState", &InboxModel::LetterActionState)
        .field("ReferEmployeePositionIdReceiver", &InboxModel::ReferEmployeePositionIdReceiver)
        .field("ArchiveDate", &InboxModel::ArchiveDate)
        .field("EmployeePositionCancelName", &InboxModel::EmployeePositionCancelName)
        .field("ArchiveDescription", &InboxModel::ArchiveDescription)
        .field("HasNotify", &InboxModel::HasNotify)
        .field("LetterNumberDate", &InboxModel::LetterNumberDate)
        .field("PursueRelatedLetter", &InboxModel::PursueRelatedLetter)
        .field("DeadlineDateTime", &InboxModel::DeadlineDateTime)
        .field("LetterDateStandard", &InboxModel::LetterDateStandard)
        .field("PersonalArchiveDateTimeStandard", &InboxModel::PersonalArchiveDateTimeStandard)
        .field("LastViewDateTimeStandard", &InboxModel::LastViewDateTimeStandard)
        .field("LastViewDateStandard", &InboxModel::LastViewDateStandard)
        .field("LetterTypeId", &InboxModel::LetterTypeId)
        .field("Url", &InboxModel::Url)
        .field("LetterReferId", &InboxModel::LetterReferId)
        .field("LetterId", &InboxModel::LetterId)
        .field("IsFlagged", &InboxModel::IsFlagged)
        .field("CancelDateTimeStandard", &InboxModel::CancelDateTimeStandard)
        .field("ReferContactNameReceiver", &InboxModel::ReferContactNameReceiver)
        .field("IsCancelled", &InboxModel::IsCancelled)
        .field("DeliveryDateTime", &InboxModel::DeliveryDateTime)
        .field("CopyTypeKind", &InboxModel::CopyTypeKind)
        .field("ArchiveName", &InboxModel::ArchiveName)
        .field("ContactNameSender", &InboxModel::ContactNameSender)
        .field("ArchiveId", &InboxModel::ArchiveId)
        .field("ExternalLetterDate", &InboxModel::ExternalLetterDate)
        .field("ReceivedDate", &InboxModel::ReceivedDate)
        .field("DeliveryFrom", &InboxModel::DeliveryFrom)
        .field("EmployeePositionCreatorId", &InboxModel::EmployeePositionCreatorId)
        .field("LetterBodyCount", &InboxModel::LetterBodyCount)
        .field("PersonalArchiveDate", &InboxModel::PersonalArchiveDate)
        .field("CreateDateTimeStandard", &InboxModel::CreateDateTimeStandard)
        .field("CopyTypeKindName", &InboxModel::CopyTypeKindName)
        .field("ArchiveDateTimeStandard", &InboxModel::ArchiveDateTimeStandard)
        .field("IsUrgent", &InboxModel::IsUrgent)
        .field("ReferContactNameSender", &InboxModel::ReferContactNameSender)
        .field("LetterTypeName", &InboxModel::LetterTypeName)
        .field("HasRelatedLetter", &InboxModel::HasRelatedLetter)
        .field("InOutTypeKindName", &InboxModel::InOutTypeKindName)
        .field("ResponseText", &InboxModel::ResponseText)
        .field("Response", &InboxModel::Response)
        .field("PersonalNote", &InboxModel::PersonalNote)
        .field("FirstView", &InboxModel::FirstView)
        .field("LetterDate", &InboxModel::LetterDate)
        .field("ConfidentialTypeId", &InboxModel::ConfidentialTypeId)
        .field("DeliveryTo", &InboxModel::DeliveryTo)
        .field("IconIndex", &InboxModel::IconIndex)
        .field("isRed", &InboxModel::isRed)
        .accessor("FirstViewDateTimeStandard", &InboxModel::FirstViewDateTimeStandard, &InboxModel::setFirstViewDateTimeStandard);
    // Shared by all rows and built only once, which matters with a table this long and lists of
    // many letters.
    return &table;
}

// Stores the time of the first view and marks the row in the same step, so that the flag follows
// from a time being present and need not be supplied separately.
void InboxModel::setFirstViewDateTimeStandard(const QString& value) {
    // Null and empty text both count as no view yet and leave the row unmarked. The early return
    // also means that an empty value cannot clear an earlier one: after "10:30" and then "", the
    // time is still "10:30" and isRed is still true.
    if (value.isEmpty()) return;
    _FirstViewDateTimeStandard = value;
    // This setter only ever turns the flag on; turning it off takes a direct write to isRed.
    isRed = true;
}

// Chooses the code by where the row came from: with isLoadedFromSentBox true the parent's code is
// returned, otherwise the row's own. There is no fallback from one to the other, so an empty
// LetterCodeParent comes back empty even when LetterCode is filled.
QString InboxModel::letterGlobalCode() const { return isLoadedFromSentBox ? LetterCodeParent : LetterCode; }

// A letter without a number is titled by its id: with a null LetterNumber and LetterId 4512 the
// title is "4512". The test is for null, not for empty, so a number that is empty but not null is
// returned as it is.
QString InboxModel::letterTitle() const { return LetterNumber.isNull() ? QString::number(LetterId) : LetterNumber; }

// Built from the receiver's picture address by the same helper that EmployeePositionModel uses, so
// both follow one rule for making full addresses.
QString InboxModel::imageURL() const { return Constants::createImage(rt::Value(ReceiverImageUrl)); }

// Tells whether the row is a draft created by the given position. Both parts must hold: with
// IsDraft "True" and creator "17", position "17" gives true and "18" gives false.
bool InboxModel::isDraftOf(const QString& positionId) const {
    // IsDraft is text, so it is compared with "true" regardless of case; "1", empty and null do
    // not count as a draft. The check for an empty positionId is needed because Qt treats null and
    // empty strings as equal, so a row without a creator would otherwise match a caller without a
    // position.
    return IsDraft.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 && !positionId.isEmpty() &&
           EmployeePositionCreatorId == positionId;
}
