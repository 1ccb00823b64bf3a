#pragma once
// One record of a letter's referral history.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"

class LinkData;

class LetterReferDetailModel : public rt::Object {
    RT_OBJECT("webService.types::LetterReferDetailModel")
public:
    LetterReferDetailModel() = default;

    QString ContactNameReceiver;
    QString ContactNameSender;
    rt::Value ContactPositionIdReceiver;
    QString CopyTypeKind;
    QString CopyTypeKindName;
    rt::Value DepartmentGroupReceiverName;
    rt::Value DepartmentIdGroupReceiver;
    rt::Value EmployeePositionGroupIdReceiver;
    rt::Value EmployeePositionGroupReceiverName;
    int EmployeePositionIdReceiver = 0;
    int EmployeePositionIdSender = 0;
    rt::Ref<rt::Date> FirstViewDate;
    QString FirstViewDateStandard;
    bool HideAttachment = false;
    bool IsConfidential = false;
    bool IsDraft = false;
    int LetterId = 0;
    int LetterReferId = 0;
    rt::Value LetterReferIdParent;
    rt::Value LetterReferTypeId;
    QString LetterReferTypeName;
    QString Location;
    QString PenImageUrl;
    QString PenTypeKind;
    bool Read = false;
    rt::Ref<rt::Date> ReceiveDate;
    QString ReceiveDateStandard;
    QString ReceiverImageUrl;
    QString ReferText;
    QString Residuum;
    int RowNumber = 0;
    QString SenderImageUrl = QStringLiteral("");

    /// Full addresses of the pen drawing and of the sender's and receiver's pictures; null when
    /// the record has no path.
    QString penImage() const;
    QString SenderImage() const;
    QString ReceiverImage() const;
    /// A list item that carries this record.
    rt::Ref<LinkData> linkdata();

    const rt::FieldTable* fieldTable() const override;
};
