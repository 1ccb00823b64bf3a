#pragma once
// A possible receiver of a reminder.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class NotifyReceiverModel : public rt::Object {
    RT_OBJECT("webService.types::NotifyReceiverModel")
public:
    NotifyReceiverModel() = default;

    QString ReceiverType;
    QString Code;
    QString ContactName;

    const rt::FieldTable* fieldTable() const override;
};
