/*
 * Carries one server operation from its arguments to a reported outcome. loadParams stores the
 * arguments, then reLoadLastRequest drops the previous request and either answers from a recent
 * cached reply or queues for a connection. onConnected starts listening and sends; loaded or
 * noInternet then takes the event whose token is its own. Server and cached replies both go
 * through generateDataAndDispatchEvent, which parses and announces them, while failures pass
 * through fail and reportFailure. Stopping a request can release the last reference to the caller,
 * so several methods hold one to themselves.
 */
#include "WebServiceCaller.h"

#include "Constants.h"
#include "runtime/core/Error.h"
#include "runtime/core/Function.h"
#include "runtime/events/Parts.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"
#include "webService/WebEvent.h"
#include "webService/WebEventDispatcher.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"

namespace {
constexpr double kMinute = 60000;
}

WebServiceCaller::WebServiceCaller(QString serviceName, bool offlineDataIsOK, bool justLoadOffline, rt::Ref<rt::Date> offlineDate)
    : rt::EventDispatcher(nullptr), offlineDataIsOK(offlineDataIsOK), serviceName(std::move(serviceName)),
      _justLoadOffline(justLoadOffline), ageLimitMs_(Constants::max_available_service_data * kMinute) {
    const double now = rt::Date::nowTime();
    // An explicit date also fixes the age limit that setJustLoadOffline uses later: a date ten
    // minutes back gives 600000 ms, so switching the cache on an hour from now accepts replies up
    // to ten minutes old then.
    if (offlineDate) ageLimitMs_ = now - offlineDate->time();
    else if (justLoadOffline) offlineDate = rt::Date::fromTime(now - ageLimitMs_);
    this->offlineDate = offlineDate;
    // The nameless caller behind globalEventDispatcher sends nothing, so it has no operation to
    // announce.
    if (!this->serviceName.isEmpty()) myWebService::setOperation(this->serviceName);
}

WebServiceCaller::~WebServiceCaller() {
    if (timerId) rt::clearTimeout(timerId);
}

WebServiceCaller& WebServiceCaller::globalEventDispatcher() {
    // Kept for the whole run, without keeping the screens that listen on it; never sends anything
    // itself.
    static WebServiceCaller* dispatcher = rt::makeLasting<WebServiceCaller>().leak();
    return *dispatcher;
}

void WebServiceCaller::setJustLoadOffline(bool value) {
    _justLoadOffline = value;
    // Every switch-on fixes a fresh limit, so switching it on twice never lifts the limit.
    offlineDate = value ? rt::Date::fromTime(rt::Date::nowTime() - ageLimitMs_) : rt::Ref<rt::Date>();
}

void WebServiceCaller::changeOfflineDate(rt::Ref<rt::Date> date) { offlineDate = std::move(date); }

// Guards reading and saving alike, so a caller that fails one of the three conditions neither
// answers from the cache nor leaves a reply in it.
bool WebServiceCaller::usesCache() const { return offlineDataIsOK && !changesServer() && !onlyFreshReplies(); }

void WebServiceCaller::manageData(const rt::Ref<rt::Array>&) {}

void WebServiceCaller::loadParams(rt::Args params) {
    rt::trace(serviceName + QStringLiteral(" - offlineDataIsOK:") + (offlineDataIsOK ? QStringLiteral("true") : QStringLiteral("false")) +
              QStringLiteral(" _justLoadOffline:") + (_justLoadOffline ? QStringLiteral("true") : QStringLiteral("false")));
    connectinError = nullptr;
    const QString ticket = myWebService::ticket();
    ticketSlots_.clear();
    // Remembers by value where the ticket stands: with ticket T1, the arguments T1, 7, L5 give
    // slot 0. With no ticket yet nothing is recorded, so an empty argument is not taken for one.
    for (size_t i = 0; i < params.size(); ++i)
        if (!ticket.isEmpty() && params[i].isString() && params[i].toString() == ticket) ticketSlots_.append(int(i));
    myParam = rt::make<rt::Array>(std::move(params));
    reLoadLastRequest();
}

void WebServiceCaller::reLoadLastRequest() {
    rt::Ref<WebServiceCaller> keep(this);
    // The request this one replaces is dropped, so its reply can never complete the caller
    // after a newer answer, not even after one served from the cache.
    stopRequest();
    if (!myParam) myParam = rt::make<rt::Array>();
    // A repeated request goes out with the ticket of now: the one it was built with may have
    // been replaced by a new sign-in meanwhile.
    for (int slot : ticketSlots_) myParam->setAt(slot, rt::Value(myWebService::ticket()));
    // Here a missing, unreadable or too old cached reply is no failure: no event goes out and the
    // request continues to the server.
    if (_justLoadOffline && usesCache()) {
        if (generateDataAndDispatchEvent({}, false, true)) return;
        rt::trace(QStringLiteral("Try to load onlie data"));
    }
    waiting_ = this;
    myWebService::Connect(rt::Function::bind(this, &WebServiceCaller::onConnected),
                          rt::Function::bind(this, &WebServiceCaller::connectionFailed));
}

void WebServiceCaller::onConnected() {
    rt::Ref<WebServiceCaller> keep(this);
    // While queued, waiting_ keeps the caller alive; from here on the listeners do, and keep
    // covers the gap between the two.
    waiting_ = nullptr;
    myWebService::eventListen().addEventListener(WebEvent::NO_CONNECTTION, this, &WebServiceCaller::noInternet);
    myWebService::eventListen().addEventListener(WebEvent::RESULT, this, &WebServiceCaller::loaded);
    myToken = myWebService::sentParamsToOperation(serviceName, myParam);
}

void WebServiceCaller::loaded(WebEvent& event) {
    if (event.token != myToken) return;
    rt::Ref<WebServiceCaller> keep(this);
    // Stopped before the outcome is dispatched: a COMPLETE listener may load again at once, and a
    // later cansel would kill that new request.
    cansel();
    generateDataAndDispatchEvent(event.pureData, true, false);
}

void WebServiceCaller::noInternet(WebEvent& event) {
    if (event.token != myToken) return;
    fail(event.connectionProblemCode, event.problemHint);
}

void WebServiceCaller::connectionFailed() { fail(WebEvent::error_connection_problem, QStringLiteral("")); }

void WebServiceCaller::fail(unsigned code, const QString& hint) {
    rt::Ref<WebServiceCaller> keep(this);
    cansel();
    connectinError = rt::make<WebEvent>(WebEvent::NO_CONNECTTION, rt::Ref<rt::Array>(), rt::Ref<rt::AsyncToken>(), code, hint);
    reportFailure();
}

bool WebServiceCaller::reportFailure() {
    // A caller that takes cached replies answers with one of any age, and otherwise says only
    // that it ended; the login manager hears the failure itself either way.
    if (usesCache()) return generateDataAndDispatchEvent({}, true, false);
    // Copies go out: an event that was sent refers to its target, and the caller keeping its own
    // target would keep itself alive.
    dispatchEvent(connectinError->clone());
    reportToLoginManager();
    dispatchEveryWhere(rt::Event::UNLOAD);
    return false;
}

void WebServiceCaller::reportToLoginManager() {
    if (!connectinError) return;
    if (connectinError->connectionProblemCode == WebEvent::error_loginProblem && myParam) {
        const QString now = myWebService::ticket();
        // A request sent with ticket A and refused after a new sign-in brought B is dropped here;
        // without this the late refusal would sign the new session out.
        for (int slot : ticketSlots_) {
            if (myParam->at(slot).toString() != now) {
                rt::trace(serviceName, QStringLiteral(": refused a ticket of a session that has ended; not signing out"));
                return;
            }
        }
    }
    globalEventDispatcher().dispatchEvent(connectinError->clone());
}

bool WebServiceCaller::generateDataAndDispatchEvent(rt::Ref<rt::Array> pureData, bool dispatchConnectionErrorNow,
                                                    bool controllCashDate) {
    const bool fromServer = bool(pureData);
    if (!fromServer && usesCache()) {
        // The date limit applies only to the cache-first attempt; after a failure controllCashDate
        // is false and a reply of any age will do.
        const rt::Value cached = WebServiceSaver::load(*this, *keyParams(), controllCashDate ? offlineDate.get() : nullptr);
        pureData = cached.ref<rt::Array>();
        rt::trace(QStringLiteral("try to load cash :"), serviceName, QStringLiteral("found:"), bool(pureData));
    }
    rt::trace(QStringLiteral("pureData is null :"), !pureData, QStringLiteral(" >>>>>  items:"), pureData ? pureData->length() : 0);
    if (pureData) {
        if (parse(pureData)) {
            // Only a reply that could be read is kept: the cache must not replay one that fails.
            if (fromServer && usesCache()) WebServiceSaver::save(*this, *keyParams(), rt::Value(pureData));
            dispatchEveryWhere(rt::Event::COMPLETE);
            return true;
        }
        // An unreadable server reply becomes an ordinary failure. reportFailure may come back here
        // for a cached reply, this time without server data, so the detour happens once at most.
        if (fromServer) {
            connectinError = rt::make<WebEvent>(WebEvent::NO_CONNECTTION, rt::Ref<rt::Array>(), rt::Ref<rt::AsyncToken>(),
                                                WebEvent::error_not_done, QStringLiteral(""));
            return reportFailure();
        }
        // A cached reply that cannot be read counts as none.
    }
    rt::trace(QStringLiteral("Close this sevice"));
    // False on the cache-first attempt, where the caller still has the server to ask.
    if (dispatchConnectionErrorNow) {
        dispatchEveryWhere(rt::Event::UNLOAD);
        reportToLoginManager();
    } else {
        rt::trace(QStringLiteral("Try to load onlie data"));
    }
    return false;
}

// Turns an exception from the subclass's manageData into false, so a bad reply does not escape
// into the event dispatch.
bool WebServiceCaller::parse(const rt::Ref<rt::Array>& pureData) {
    try {
        manageData(pureData);
        return true;
    } catch (const std::exception& e) {
        rt::Log::write(QStringLiteral("The reply of %1 cannot be read: %2").arg(serviceName, QString::fromUtf8(e.what())));
        return false;
    }
}

rt::Ref<rt::Array> WebServiceCaller::keyParams() const {
    // Works on a copy, so myParam keeps the real ticket for sending while the digest goes only
    // into the cache key.
    auto key = rt::make<rt::Array>(myParam ? myParam->items() : std::vector<rt::Value>());
    for (int slot : ticketSlots_) key->setAt(slot, rt::Value(WebServiceSaver::ticketDigest(key->at(slot).toString())));
    return key;
}

void WebServiceCaller::cansel() {
    rt::Ref<WebServiceCaller> keep(this);
    if (timerId) rt::clearTimeout(timerId);
    timerId = 0;
    stopRequest();
}

void WebServiceCaller::stopRequest() {
    rt::Ref<WebServiceCaller> keep(this);
    myWebService::eventListen().removeEventListener(WebEvent::NO_CONNECTTION, this, &WebServiceCaller::noInternet);
    myWebService::eventListen().removeEventListener(WebEvent::RESULT, this, &WebServiceCaller::loaded);
    // These name the same object and members as the Connect call in reLoadLastRequest, to withdraw
    // that entry.
    myWebService::Disconnect(rt::Function::bind(this, &WebServiceCaller::onConnected),
                             rt::Function::bind(this, &WebServiceCaller::connectionFailed));
    myWebService::CanselThisToken(myToken);
    myToken = nullptr;
    waiting_ = nullptr;
}

void WebServiceCaller::reLoad(unsigned delay) {
    if (timerId) rt::clearTimeout(timerId);
    timerId = 0;
    if (delay == 0) {
        reLoadLastRequest();
        return;
    }
    // The timer's function owns a reference, so a caller nobody else holds still lives to repeat
    // its request.
    timerId = rt::setTimeout(
        [self = rt::Ref<WebServiceCaller>(this)] {
            self->timerId = 0;
            self->reLoadLastRequest();
        },
        delay);
}

void WebServiceCaller::dispatchEveryWhere(const QString& type) { dispatchEvent(rt::make<rt::Event>(type)); }

// For an operation named GetX the records are read from GetXResult; itemCount may be 37 while the
// page holds ten. Thrown from within manageData, the exception ends in parse, which turns it into
// a failure.
rt::Value WebServiceCaller::pageRecords(const rt::Ref<rt::Array>& pureData, unsigned& itemCount) const {
    const rt::Value page = pureData->at(0);
    if (!page.object()) throw rt::TypeError(QStringLiteral("the reply holds no page"));
    itemCount = page[QStringLiteral("itemCount")].toUint();
    return page[serviceName + QStringLiteral("Result")];
}
