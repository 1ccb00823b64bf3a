#include "webService/types/SignIn.h"

const rt::FieldTable* SignIn::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<SignIn>(staticClassName())
        .field("Ticket", &SignIn::Ticket)
        .field("Username", &SignIn::Username);
    return &table;
}
