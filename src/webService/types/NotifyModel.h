#pragma once
// A reminder.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"

class NotifyModel : public rt::Object {
    RT_OBJECT("webService.types::NotifyModel")
public:
    NotifyModel() = default;

    QString EmployeeId;
    QString EmployeePositionId;
    rt::Ref<rt::Date> FireDate;
    bool IsFinal = false;
    QString LetterCode;
    int NotifyId = 0;
    QString NotifyText;

    const rt::FieldTable* fieldTable() const override;
};
