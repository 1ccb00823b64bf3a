#pragma once
// One row of a letter list: the letter, the referral by which the position holds it and the
// client's own flags (listed from the sent box, found by a search, read).
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class InboxModel : public rt::Object {
    RT_OBJECT("webService.types::InboxModel")
public:
    InboxModel() = default;

    bool isLoadedFromSentBox = false;
    bool isLoadedBySearch = false;
    QString ReceiverImageUrl;
    QString LetterCode;
    QString LetterCodeParent;
    bool IsConfidential = false;
    QString RowNumber;
    QString SecretariatId;
    QString SecretariatFormatName;
    QString ArchiveDateStandard;
    QString CancelDate;
    QString LetterReferIdParent;
    QString _FirstViewDateTimeStandard;
    QString CreateDate;
    QString Subject;
    QString IsDraft;
    QString LastView;
    QString CreateDateStandard;
    QString SecretariatName;
    QString ReferEmployeePositionIdSender;
    QString EmployeePositionNumberingName;
    QString LetterFolderId;
    QString RelatedLetters;
    QString DraftTypeKind;
    QString FirstReceivers;
    QString DeliveryDateTimeStandard;
    QString ReplyToCreator;
    QString PersonalArchiveDateStandard;
    QString IsNewLetter;
    QString FirstViewDateStandard;
    QString InOutTypeKind;
    QString EmployeePositionSignatureId;
    QString ReferText;
    QString PersonalArchiveName;
    QString ExternalLetterDateStandard;
    QString PersonalArchiveId;
    QString LetterPhysicalTypeId;
    QString EmployeePositionCreatorName;
    QString IsExpired;
    QString IsPersonal;
    QString ReceivedDateTimeStandard;
    QString LetterPhysicalTypeName;
    QString EmployeePositionNumberingId;
    QString LetterNumber;
    QString ReceivedDateStandard;
    QString ConfidentialTypeName;
    QString ExternalLetterNumber;
    QString EmployeePositionCancelId;
    QString Description;
    QString CancelDateStandard;
    QString HasCarbonCopy;
    QString EmployeePositionFolderId;
    QString SecretariatFormatId;
    QString DeliveryDescription;
    QString LetterDeliveryTypeId;
    QString EmployeePositionSignatureName;
    QString PersonalArchiveDescription;
    QString LetterNumberStandard;
    bool HasAttachment = false;
    QString LetterFolderName;
    QString DeadlineDateTimeStandard;
    QString LetterActionState;
    QString ReferEmployeePositionIdReceiver;
    QString ArchiveDate;
    QString EmployeePositionCancelName;
    QString ArchiveDescription;
    QString HasNotify;
    QString LetterNumberDate;
    QString PursueRelatedLetter;
    QString DeadlineDateTime;
    QString LetterDateStandard;
    QString PersonalArchiveDateTimeStandard;
    QString LastViewDateTimeStandard;
    QString LastViewDateStandard;
    QString LetterTypeId;
    QString Url;
    unsigned LetterReferId = 0;
    unsigned LetterId = 0;
    bool IsFlagged = false;
    QString CancelDateTimeStandard;
    QString ReferContactNameReceiver;
    QString IsCancelled;
    QString DeliveryDateTime;
    QString CopyTypeKind;
    QString ArchiveName;
    QString ContactNameSender;
    QString ArchiveId;
    QString ExternalLetterDate;
    QString ReceivedDate;
    QString DeliveryFrom;
    QString EmployeePositionCreatorId;
    QString LetterBodyCount;
    QString PersonalArchiveDate;
    QString CreateDateTimeStandard;
    QString CopyTypeKindName;
    QString ArchiveDateTimeStandard;
    bool IsUrgent = false;
    QString ReferContactNameSender;
    QString LetterTypeName;
    QString HasRelatedLetter;
    QString InOutTypeKindName;
    QString ResponseText;
    rt::Ref<rt::Array> Response;
    QString PersonalNote;
    QString FirstView;
    QString LetterDate;
    unsigned ConfidentialTypeId = 0;
    QString DeliveryTo;
    unsigned IconIndex = 0;
    bool isRed = false;

    /// Once the letter has a first-view time it counts as read; a null or empty text changes
    /// nothing.
    QString FirstViewDateTimeStandard() const { return _FirstViewDateTimeStandard; }
    void setFirstViewDateTimeStandard(const QString& value);
    /// Letters of the sent box are addressed by their parent code.
    QString letterGlobalCode() const;
    /// The letter number, or the letter id when there is no number (an empty number stays).
    QString letterTitle() const;
    /// The full address of the receiver's picture.
    QString imageURL() const;
    /// A draft that position wrote: the one kind of letter whose attachments it may change.
    bool isDraftOf(const QString& positionId) const;

    const rt::FieldTable* fieldTable() const override;
};
