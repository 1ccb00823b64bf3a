/*
 * Maps the two sign-in fields, Ticket and Username, by wire name through a table built once and
 * shared by all instances.
 */
#include "webService/types/SignIn.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(SignIn, "webService.types::SignIn", "")

const rt::FieldTable* SignIn::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<SignIn>(staticClassName())
        .field("Ticket", &SignIn::Ticket)
        .field("Username", &SignIn::Username);
    return &table;
}
