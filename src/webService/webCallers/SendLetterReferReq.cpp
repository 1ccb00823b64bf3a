/*
 * Copies codes and receivers from vectors into plain arrays, dropping fake receivers, and sends
 * both with the two flags.
 */
#include "webService/webCallers/SendLetterReferReq.h"

#include "webService/myWebService.h"
#include "webService/types/LetterReceiverModel.h"

SendLetterReferReq::SendLetterReferReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("SendLetterRefer"), offlineDataIsOK, justLoadOffline) {}

void SendLetterReferReq::load(const rt::Ref<rt::Vector>& letterCodes, const rt::Ref<rt::Vector>& receivers, bool first, bool second) {
    auto sentTo = rt::make<rt::Array>();
    // A null vector gives an empty array, not a null argument.
    if (receivers)
        for (const rt::Value& receiver : receivers->items()) {
            auto* model = receiver.as<LetterReceiverModel>();
            // Only a model that reports itself fake is dropped; a value of another type passes
            // through. Three receivers with one fake leave two, in their original order.
            if (!model || !model->isFake()) sentTo->push(receiver);
        }
    auto codes = rt::make<rt::Array>();
    if (letterCodes)
        for (const rt::Value& code : letterCodes->items()) codes->push(code);
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(codes),
                rt::Value(sentTo),
                rt::Value(first),
                rt::Value(second)});
}
