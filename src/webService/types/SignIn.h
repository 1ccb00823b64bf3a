#pragma once
// The sign-in reply: the ticket and the canonical user name.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class SignIn : public rt::Object {
    RT_OBJECT("webService.types::SignIn")
public:
    SignIn() = default;

    QString Ticket;
    QString Username;

    const rt::FieldTable* fieldTable() const override;
};
