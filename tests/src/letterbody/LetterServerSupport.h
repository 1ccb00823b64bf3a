#pragma once
// What the tests of a letter's panels share: signing in to the stand-in office server as the demo
// user with the default position, the letters of its inbox, how the server renders bodies from
// then on, and running the virtual clock while the server's replies arrive in real time.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"
#include "support/TestEnv.h"
#include "webService/myWebService.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/InboxModel.h"
#include "webService/types/SignIn.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetLetterReferReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"
#include "webService/webCallers/WebServiceCaller.h"

namespace lettertest {

/// Signs in as the demo user and chooses its default position; false when the server refused.
inline bool signIn(const soaptest::OfficeServer& server) {
    myWebService::resetConnectin(server.address);
    auto signIn = rt::make<SignInReq>();
    if (!soaptest::run(*signIn, [&] { signIn->load(server.user, server.password); }) || !signIn->data) return false;
    myWebService::setTicket(signIn->data->Ticket);
    myWebService::setUserName(server.user);
    auto positions = rt::make<GetUserEmployeePositionReq>(false, false);
    if (!soaptest::run(*positions, [&] { positions->load(); })) return false;
    for (const rt::Value& p : positions->data->items())
        if (p.as<EmployeePositionModel>()->IsDefault) myWebService::setEmployeePositionId(p.as<EmployeePositionModel>()->EmployeePositionId);
    return true;
}

/// Points the client at another address keeping the session's ticket, as when the same server
/// stops answering for a while and comes back (a new address would otherwise drop the ticket).
using soaptest::switchServer;

/// The first `count` letters of the chosen position's whole inbox, newest first.
inline std::vector<rt::Ref<InboxModel>> inbox(int count = 50) {
    auto box = rt::make<GetInboxByFolderReq>(false, false);
    std::vector<rt::Ref<InboxModel>> out;
    if (!soaptest::run(*box, [&] { box->load(rt::Value::null(), rt::Value(0), rt::Value(count)); })) return out;
    for (const rt::Value& row : box->data->items()) out.push_back(row.ref<InboxModel>());
    return out;
}

/// The test operation that sets how the server renders letter bodies from then on.
class TestBodyRenderingReq : public WebServiceCaller {
    RT_OBJECT("tests::TestBodyRenderingReq")
public:
    TestBodyRenderingReq() : WebServiceCaller(QStringLiteral("TestBodyRendering"), false, false) {}
    void load(const QString& mode) {
        loadParams({rt::Value(myWebService::ticket()), rt::Value(myWebService::employeePositionId()), rt::Value(mode)});
    }

protected:
    bool changesServer() const override { return true; }
};

/// "normal", "endless", "failing", "noJob", "notPdf" or "reservedName" (the PDF's file name holds
/// "_", "?" and "#", and its path comes with them escaped).
inline void renderBodies(const QString& mode) {
    auto op = rt::make<TestBodyRenderingReq>();
    EXPECT_TRUE(soaptest::run(*op, [&] { op->load(mode); })) << mode.toStdString();
}

/// The test operation that makes a letter of the chosen position with that many referrals.
class TestReferralHistoryReq : public WebServiceCaller {
    RT_OBJECT("tests::TestReferralHistoryReq")
public:
    TestReferralHistoryReq() : WebServiceCaller(QStringLiteral("TestReferralHistory"), false, false) {}
    QString data;
    void load(int count) {
        loadParams({rt::Value(myWebService::ticket()), rt::Value(myWebService::employeePositionId()), rt::Value(count)});
    }

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override { data = pureData->at(0).toString(); }
    bool changesServer() const override { return true; }
};

/// The code of a new letter with `count` referrals in its history.
inline QString letterWithReferrals(int count) {
    auto op = rt::make<TestReferralHistoryReq>();
    EXPECT_TRUE(soaptest::run(*op, [&] { op->load(count); }));
    return op->data;
}

/// A demo letter of the inbox whose short history holds a referral drawn with the pen.
inline QString letterWithPenReferral() {
    for (const auto& m : inbox(50)) {
        auto refers = rt::make<GetLetterReferReq>(false, false);
        if (!soaptest::run(*refers, [&] { refers->load(m->letterGlobalCode(), 0, 20); }) || refers->itemCount >= 10) continue;
        for (const rt::Value& r : refers->data->items())
            if (!r.as<LetterReferDetailModel>()->PenImageUrl.isEmpty()) return m->letterGlobalCode();
    }
    ADD_FAILURE() << "no demo letter with a pen referral";
    return QString();
}

/// Moves the virtual clock on in steps of `stepMs` while the server's replies arrive, until `done`
/// holds; false when it did not within `timeoutMs` of real time.
inline bool runUntil(const std::function<bool()>& done, double stepMs = 50, int timeoutMs = 15000) {
    return testenv::pumpUntil(
        [&] {
            if (done()) return true;
            rt::Clock::advance(stepMs);
            return done();
        },
        timeoutMs);
}

/// Moves the virtual clock on by `ms` in steps of `stepMs`, letting replies arrive between steps.
inline void runFor(double ms, double stepMs = 50) {
    for (double t = 0; t < ms; t += stepMs) {
        testenv::pumpFor(2);
        rt::Clock::advance(stepMs);
    }
    testenv::pumpFor(2);
}

}  // namespace lettertest
