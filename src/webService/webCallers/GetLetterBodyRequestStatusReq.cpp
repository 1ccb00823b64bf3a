/*
 * Polls a rendering job by its request id and holds only the status of the latest poll.
 */
#include "webService/webCallers/GetLetterBodyRequestStatusReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"

GetLetterBodyRequestStatusReq::GetLetterBodyRequestStatusReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterBodyRequestStatus"), offlineDataIsOK, justLoadOffline) {}

void GetLetterBodyRequestStatusReq::load(const QString& requestId) {
    // The last status is over once a new poll starts: one that fails leaves none behind.
    data = nullptr;
    // The clearing has to come before this call: done afterwards, it could wipe a status the call
    // had already delivered.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(requestId)});
}

void GetLetterBodyRequestStatusReq::manageData(const rt::Ref<rt::Array>& pureData) {
    auto statuses = WebServiceParser::pars<GetLetterBodyRequestStatus>(rt::Value(pureData));
    // An empty reply leaves null here, with no default object as in GetInboxModel, so readers must
    // check data.
    data = statuses->length() > 0 ? statuses->at(0).ref<GetLetterBodyRequestStatus>() : rt::Ref<GetLetterBodyRequestStatus>();
}
