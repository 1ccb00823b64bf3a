#pragma once
// The base of the callers that load one page of letters: a folder of a box, a referral type or a
// search. Each caller keeps its own operation and arguments; the base puts the ticket and the
// position in front of them, takes the page's records and the count of all of them from the
// reply, and makes letters of the records, marked with where they were loaded from.
//
//   void GetSentInboxByReferTypeReq::load(const rt::Value& referType, ...) {
//       loadPage({referType, pageIndex, pageSize});
//   }
//
// A record that cannot be made a letter (one that is itself a list) is left out of the page and
// named in the log: the page shows the letters it could read.
#include "webService/webCallers/WebServiceCaller.h"

class LetterPageCaller : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::LetterPageCaller")
public:
    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of InboxModel: the letters of this page; null before the first reply.
    rt::Ref<rt::Vector> data;

protected:
    /// Where a page's letters come from, marked on each (isLoadedFromSentBox, isLoadedBySearch).
    enum class Source { Box, SentBox, Search };

    LetterPageCaller(QString serviceName, bool offlineDataIsOK, bool justLoadOffline, Source source = Source::Box);

    /// Sends the request: the ticket and the position, then the operation's own arguments.
    void loadPage(rt::Args arguments);
    void manageData(const rt::Ref<rt::Array>& pureData) final;

private:
    Source source_;
};
