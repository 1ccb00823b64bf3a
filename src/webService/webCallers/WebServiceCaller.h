#pragma once
// The base of every operation caller: one object per server operation that a page creates,
// listens to and loads with the operation's arguments.
//
//   auto box = rt::make<GetInboxByFolderReq>(true, false);
//   box->addEventListener(rt::Event::COMPLETE, this, &InboxPage::listArrived);
//   box->addEventListener(rt::Event::UNLOAD, this, &InboxPage::listFailed);
//   box->load(folderId, page, 10);
//
// The base keeps the last request's arguments, answers from a recent cached reply when asked to
// (justLoadOffline), connects and sends through the SOAP client, knows its own reply by token,
// lets the subclass turn it into `data` (manageData) and caches it, falls back to a cached reply
// of any age when the server cannot be reached (offlineDataIsOK), and reports the outcome:
//   COMPLETE                          data is ready (from the server or the cache)
//   WebEvent::NO_CONNECTTION, UNLOAD  failed, for a caller that takes no cached replies
//   UNLOAD                            failed, for one that does and had nothing cached
// Every failure also goes, as a copy, to globalEventDispatcher(), where the login manager shows
// hints and logs out on a login problem.
//
// Operations that change something on the server (changesServer) never use the cache: a stored
// reply must not report an archive or a status change as done. Nor do operations whose reply
// holds only at the moment it is given (onlyFreshReplies).
#include <QString>
#include <QVector>

#include "runtime/core/Array.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/lang/Date.h"
#include "runtime/net/soap/AsyncToken.h"

class WebEvent;

class WebServiceCaller : public rt::EventDispatcher {
    RT_OBJECT("webService.webCallers::WebServiceCaller")
public:
    /// `offlineDate` is the oldest save time of a cached reply that justLoadOffline accepts;
    /// without one the limit is Constants::max_available_service_data minutes before now.
    explicit WebServiceCaller(QString serviceName = QString(), bool offlineDataIsOK = true, bool justLoadOffline = false,
                              rt::Ref<rt::Date> offlineDate = {});
    ~WebServiceCaller() override;

    /// The one dispatcher on which every caller repeats its failures.
    static WebServiceCaller& globalEventDispatcher();

    bool justLoadOffline() const { return _justLoadOffline; }
    /// Switching it on fixes a fresh oldest save time (now less the caller's age limit);
    /// switching it off removes the limit.
    void setJustLoadOffline(bool value);
    void changeOfflineDate(rt::Ref<rt::Date> date = {});

    /// Sends the last request again after `delay` ms (at once for 0), with the ticket of now;
    /// replaces a repetition still pending.
    void reLoad(unsigned delay = 20000);
    /// Stops the pending request: nothing of it is reported afterwards.
    void cansel();

    unsigned timerId = 0;
    rt::Ref<rt::AsyncToken> myToken;
    /// The complete argument list of the last request.
    rt::Ref<rt::Array> myParam;
    rt::Ref<rt::Date> offlineDate;
    bool offlineDataIsOK;
    QString serviceName;
    /// The failure of the last request; null while none happened.
    rt::Ref<WebEvent> connectinError;

protected:
    /// Starts a request with the operation's complete positional argument list.
    void loadParams(rt::Args params);
    /// Turns a reply into `data`. A reply it cannot read throws; the request then fails.
    virtual void manageData(const rt::Ref<rt::Array>& pureData);
    /// The records of a paged reply ("<Operation>Result"), with the count of all of them stored in
    /// `itemCount`; throws when the reply holds no page.
    rt::Value pageRecords(const rt::Ref<rt::Array>& pureData, unsigned& itemCount) const;
    /// Whether the operation changes something on the server.
    virtual bool changesServer() const { return false; }
    /// Whether a reply holds only at the moment it is given (a job's progress): such replies are
    /// neither kept nor replayed.
    virtual bool onlyFreshReplies() const { return false; }

private:
    bool usesCache() const;
    /// Leaves the queue, stops listening and cancels the request in flight.
    void stopRequest();
    void reLoadLastRequest();
    void onConnected();
    void connectionFailed();
    void loaded(WebEvent& event);
    void noInternet(WebEvent& event);
    void fail(unsigned code, const QString& hint);
    bool reportFailure();
    /// Sends the failure to the login manager, unless the server refused a ticket of a session
    /// that has ended since the request went out: that says nothing of the session of now.
    void reportToLoginManager();
    bool generateDataAndDispatchEvent(rt::Ref<rt::Array> pureData, bool dispatchConnectionErrorNow = true,
                                      bool controllCashDate = false);
    bool parse(const rt::Ref<rt::Array>& pureData);
    /// The arguments as the cache key shows them: tickets replaced by their digest.
    rt::Ref<rt::Array> keyParams() const;
    void dispatchEveryWhere(const QString& type);

    bool _justLoadOffline;
    double ageLimitMs_;
    /// Positions in myParam that held the ticket when the request was built.
    QVector<int> ticketSlots_;
    /// Holds the caller while it waits in the SOAP client's queue, as a listener holds it while
    /// it waits for its reply.
    rt::Ref<WebServiceCaller> waiting_;
};
