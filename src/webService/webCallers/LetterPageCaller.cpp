/*
 * Builds the request for one page of letters and turns its reply into typed, marked models.
 * Subclasses pass their own arguments to loadPage; the reply later reaches manageData, which fills
 * itemCount and data. The source fixed at construction decides which mark the letters get.
 */
#include "webService/webCallers/LetterPageCaller.h"

#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

LetterPageCaller::LetterPageCaller(QString serviceName, bool offlineDataIsOK, bool justLoadOffline, Source source)
    : WebServiceCaller(std::move(serviceName), offlineDataIsOK, justLoadOffline), source_(source) {}

void LetterPageCaller::loadPage(rt::Args arguments) {
    rt::Args params{rt::Value(myWebService::ticket()), rt::Value(myWebService::employeePositionId())};
    // Appended after the ticket and the position, in the given order: three arguments make a
    // request of five.
    params.insert(params.end(), std::make_move_iterator(arguments.begin()), std::make_move_iterator(arguments.end()));
    loadParams(std::move(params));
}

void LetterPageCaller::manageData(const rt::Ref<rt::Array>& pureData) {
    // The parser leaves a null where a record was itself a list; such a record is no letter.
    const rt::Ref<rt::Array> records = WebServiceParser::pars<InboxModel>(pageRecords(pureData, itemCount));
    auto letters = rt::make<rt::Vector>(InboxModel::staticClassName());
    // A skipped record makes data shorter than the page, while the log counts from 1: index 0 is
    // reported as record 1.
    for (int i = 0; i < records->length(); ++i) {
        const rt::Value record = records->at(i);
        auto* letter = record.as<InboxModel>();
        if (!letter) {
            rt::Log::write(QStringLiteral("%1: record %2 of the page is not a letter and is left out").arg(serviceName).arg(i + 1));
            continue;
        }
        // A letter from Source::Box gets neither mark.
        if (source_ == Source::SentBox) letter->isLoadedFromSentBox = true;
        if (source_ == Source::Search) letter->isLoadedBySearch = true;
        letters->push(record);
    }
    data = letters;
    rt::trace(serviceName, QStringLiteral("letters on the page:"), data->length());
}
