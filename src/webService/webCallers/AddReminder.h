#pragma once
// Sets a reminder on a letter for the given receivers, to fire at the given moment. The
// receivers go last on the wire although the form hands them first.
#include "runtime/lang/Date.h"
#include "webService/webCallers/WebServiceCaller.h"

class AddReminder : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::AddReminder")
public:
    AddReminder();

    void load(const rt::Ref<rt::Array>& receivers, const QString& letterCode, const QString& text, const rt::Ref<rt::Date>& fireDate);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    bool changesServer() const override { return true; }
};
