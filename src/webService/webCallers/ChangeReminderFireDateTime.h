#pragma once
// Moves a reminder later; the reminder manager passes the reminder's id and the number of hours.
#include "webService/webCallers/WebServiceCaller.h"

class ChangeReminderFireDateTime : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::ChangeReminderFireDateTime")
public:
    ChangeReminderFireDateTime();

    void load(const rt::Value& reminderId, const rt::Value& delay);

protected:
    bool changesServer() const override { return true; }
};
