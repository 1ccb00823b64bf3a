/*
 * Declares a write caller whose only input is the reminder id and which keeps no result.
 */
#pragma once
// Deletes a reminder.
#include "webService/webCallers/WebServiceCaller.h"

class DeleteReminder : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::DeleteReminder")
public:
    DeleteReminder();

    void load(const rt::Value& reminderId);

protected:
    bool changesServer() const override { return true; }
};
