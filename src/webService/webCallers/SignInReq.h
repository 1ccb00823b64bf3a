#pragma once
// Signs in with a user name and a password; the reply's ticket opens every other operation.
// Sends the application identifier and {Username, Password}, and neither ticket nor position.
#include "webService/types/SignIn.h"
#include "webService/webCallers/WebServiceCaller.h"

class SignInReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SignInReq")
public:
    explicit SignInReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    /// The ticket and the canonical user name; null when the server answered without them.
    rt::Ref<SignIn> data;

    void load(const QString& user, const QString& password);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
