/*
 * Holds the fields of one letter as plain public data with starting values, so that a new letter
 * can be used before a reply has filled it.
 */
#pragma once
// A letter's own fields.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"

class LetterModel : public rt::Object {
    RT_OBJECT("webService.types::LetterModel")
public:
    LetterModel() = default;

    QString LetterDateStandard;
    // Starts at 1, whereas the member of the same name in InboxModel starts at 0, so an unfilled
    // letter and an unfilled list row differ here.
    int ConfidentialTypeId = 1;
    QString ConfidentialTypeName;
    QString ContactNameSender;
    QString LetterSenderCode;
    // The date members of this class are created together with the letter, so a non-null date does
    // not show that the server sent one.
    rt::Ref<rt::Date> CreateDate = rt::make<rt::Date>();
    QString CreateDateStandard;
    rt::Ref<rt::Date> DeliveryDateTime = rt::make<rt::Date>();
    QString DeliveryDescription;
    QString DeliveryFrom;
    QString DeliveryTo;
    QString Description;
    // An rt::Value can hold null as well as a number, which a plain int such as
    // EmployeePositionIdCreator cannot.
    rt::Value EmployeePositionIdCancel;
    int EmployeePositionIdCreator = 0;
    QString EmployeePositionNameCreator;
    QString EmployeePositionNameSender;
    rt::Value EmployeePositionSignatureId = rt::Value(0);
    QString EmployeePositionSignerName;
    rt::Ref<rt::Date> ExternalLetterDate = rt::make<rt::Date>();
    QString ExternalLetterDateStandard;
    QString ExternalLetterNumber;
    QString FirstReceiverList;
    bool HasAttachment = false;
    unsigned SecretariatToSecretariatFormatId = 0;
    QString SecretariatToSecretariatFormatName = QStringLiteral("");
    // A bool here but a text in InboxModel, as are IsExpired and IsPersonal, so moving these
    // values between the two models needs a conversion.
    bool IsCancelled = false;
    bool IsExpired = false;
    bool IsLock = false;
    bool IsPersonal = false;
    bool IsUrgent = false;
    QString Keyword;
    rt::Ref<rt::Date> LastModifiedDate = rt::make<rt::Date>();
    int LetterBodyCount = 0;
    rt::Ref<rt::Date> LetterDate = rt::make<rt::Date>();
    rt::Value LetterDeliveryTypeId;
    QString LetterDeliveryTypeName;
    rt::Value LetterDraftTypeKind = rt::Value::null();
    rt::Value LetterFolderId = rt::Value::null();
    QString LetterFolderName;
    // Signed here but unsigned in InboxModel; it stays 0 until an id is filled in.
    int LetterId = 0;
    rt::Value LetterIdParent;
    QString LetterNumber;
    rt::Ref<rt::Date> LetterNumberDate = rt::make<rt::Date>();
    rt::Value LetterPhysicalTypeId;
    rt::Value LetterTemplateId;
    rt::Value LetterTypeId;
    bool ReplyToCreator = false;
    QString ResponseText;
    QString SecretariatFormatName;
    QString SecretariatName;
    QString Subject;
    rt::Value WebLetterTemplateId = rt::Value::null();
    QString WinArchiveCode;
    rt::Ref<rt::Date> WinArchiveDate = rt::make<rt::Date>();
    rt::Value WinArchiveId;
    QString LetterCode;

    const rt::FieldTable* fieldTable() const override;
};
