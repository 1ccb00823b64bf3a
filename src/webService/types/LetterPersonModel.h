#pragma once
// A contact that can send or receive letters; `Code` is null for a heading row.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class LetterPersonModel : public rt::Object {
    RT_OBJECT("webService.types::LetterPersonModel")
public:
    LetterPersonModel() = default;

    QString ContactName;
    QString Code;
    QString PersonKind;
    QString ContactPositionId;
    QString LetterSenderCode;
    rt::Value EmployeePositionId;
    rt::Value EmployeePositionRecieverGroupId;
    QString ContactImageUrl;

    /// The full address of the contact's picture; null without one.
    QString getSenderImage() const;

    const rt::FieldTable* fieldTable() const override;
};
