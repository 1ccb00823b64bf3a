#pragma once
// An advanced search query, sent and never received; the fields ending in CashedName are the
// client's display names of its choices.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"

class AdvancedSearchModel : public rt::Object {
    RT_OBJECT("webService.types::AdvancedSearchModel")
public:
    AdvancedSearchModel() = default;

    rt::Ref<rt::Date> EndCreateLetterDate;
    rt::Ref<rt::Date> EndLetterSend;
    rt::Ref<rt::Date> EndReferReceive;
    rt::Ref<rt::Date> EndReferSend;
    QString LetterAttach;
    QString LetterBody;
    int LetterId = 0;
    QString LetterNumber;
    QString LetterReferTypeId;
    QString LetterSender;
    QString LetterFirstReceiver;
    QString letterSenderCashedName = QStringLiteral("");
    QString LetterFirstReceiverCashedName = QStringLiteral("");
    QString LetterType = QStringLiteral("None");
    QString ReferCopyType = QStringLiteral("None");
    QString ReferReceiver;
    QString ReferSender;
    QString ReferText;
    rt::Ref<rt::Date> StartCreateLetterDate;
    rt::Ref<rt::Date> StartLetterSend;
    rt::Ref<rt::Date> StartReceiveRefer;
    rt::Ref<rt::Date> StartReferSend;
    QString Subject;
    rt::Ref<rt::Date> StartLetterDate;
    rt::Ref<rt::Date> EndLetterDate;
    rt::Value SecretariatToSecretariatFormatId;
    QString SecretariatToSecretariatFormatCashedName = QStringLiteral("");

    const rt::FieldTable* fieldTable() const override;
};
