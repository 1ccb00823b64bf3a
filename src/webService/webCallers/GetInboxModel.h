#pragma once
// One letter's list row, fetched again by its code (for the notes tab and the single-letter
// page).
#include "webService/types/InboxModel.h"
#include "webService/webCallers/WebServiceCaller.h"

class GetInboxModel : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetInboxModel")
public:
    explicit GetInboxModel(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// A letter with default values when the reply holds none; null before the first reply.
    rt::Ref<InboxModel> data;

    void load(const QString& letterCode);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
