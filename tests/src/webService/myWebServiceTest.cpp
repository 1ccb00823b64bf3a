/*
 * Drives the SOAP client through connecting, queueing callers, sending operations and turning
 * replies or faults into events. Some tests talk to a server object over the network, others
 * dispatch result and fault events directly on an operation, so that each shape can be tried by
 * itself. The client's connection, sign-in values and dispatcher are static and outlive a test;
 * tests that depend on the connection therefore reset the address first, and the fixture's
 * recorder unsubscribes when it is destroyed. Timers move with Clock::advance, while network
 * answers are awaited with pumpUntil, so the retry tests need both.
 */
#include <gtest/gtest.h>

#include "Constants.h"
#include "Lang.h"
#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/XmlList.h"
#include "runtime/net/soap/AbstractMessage.h"
#include "runtime/net/soap/Fault.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/Operation.h"
#include "runtime/net/soap/ResultEvent.h"
#include "runtime/net/soap/WebService.h"
#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"
#include "webService/WebEvent.h"
#include "webService/WebEventDispatcher.h"
#include "webService/myWebService.h"

using namespace soaptest;

namespace {

// Every event the client dispatches on its shared dispatcher while a test runs.
class ClientEvents {
public:
    // The listeners capture this object's address, so it must stay where it is for as long as they
    // are registered. The handle of each registration is kept because removal asks for it together
    // with the type.
    ClientEvents() {
        for (const QString& type : {WebEvent::CONNECTED, WebEvent::RESULT, WebEvent::NO_CONNECTTION})
            handles_.append({type, myWebService::eventListen().addEventListener(type, [this](rt::Event& e) {
                                 // The cast relies on the client sending WebEvent objects for
                                 // these three types. Holding a reference keeps the event readable
                                 // after the dispatch has ended.
                                 events.append(rt::Ref<WebEvent>(static_cast<WebEvent*>(&e)));
                             })});
    }
    // The dispatcher lives on after the test. A listener left behind would write into a destroyed
    // list at the next event.
    ~ClientEvents() {
        for (const auto& [type, handle] : handles_) myWebService::eventListen().removeEventListener(type, handle);
    }
    int count(const QString& type) const {
        int n = 0;
        for (const auto& e : events) n += e->type() == type ? 1 : 0;
        return n;
    }
    // Finds the first event that belongs to one request, and gives an empty reference while there
    // is none. That makes it usable as a waiting condition: it turns true once the request has
    // been answered.
    rt::Ref<WebEvent> of(const rt::Ref<rt::AsyncToken>& token) const {
        for (const auto& e : events)
            if (e->token == token) return e;
        return {};
    }
    // Kept in order of arrival and open to the tests, which clear it between cases to count the
    // events of one case alone.
    QList<rt::Ref<WebEvent>> events;

private:
    QList<QPair<QString, quint64>> handles_;
};

// A callback that counts its calls and notes them in a shared order.
rt::Ref<rt::Function> note(QStringList& order, const QString& name) {
    // The list is captured by reference and must outlive the callback, which may sit in the
    // client's queue for some time. The name is copied.
    return rt::Function::of([&order, name](const rt::Args&) {
        order << name;
        return rt::Value();
    });
}

// A waiter as a caller is one: its failure callback also takes its connect callback out of the
// queue, which the client leaves to its callers.
struct Waiter {
    rt::Ref<rt::Function> connected;
    rt::Ref<rt::Function> failed;
    // The client receives the same function objects that the failure callback later passes to
    // Disconnect. An equal-looking new function would not be found in the queue.
    void connect() { myWebService::Connect(connected, failed); }
};
Waiter waiter(QStringList& order, const QString& name) {
    Waiter w;
    w.connected = note(order, name + QStringLiteral(" connected"));
    // The connect callback is copied into the capture, so this works even after the Waiter is
    // gone. Tests rely on that when they call connect on a temporary.
    w.failed = rt::Function::of([&order, name, connected = w.connected](const rt::Args&) {
        order << name + QStringLiteral(" failed");
        // The second argument is empty because just the connect callback is to be taken out here.
        myWebService::Disconnect(connected, {});
        return rt::Value();
    });
    return w;
}

// Every test gets a new recorder through this fixture, but the client behind it is the same one
// throughout. Nothing here disconnects it, so a test must set the state it starts from.
class SoapClient : public ::testing::Test {
protected:
    // The sentence a reply that cannot be read is told with comes from the shipped texts.
    static void SetUpTestSuite() { Lang::load(QStringLiteral("Data/language.xml")); }
    static QString unreadable() { return Lang::t(QStringLiteral("server_reply_unreadable")); }

    // Sends and waits for that request's own RESULT or NO_CONNECTTION.
    rt::Ref<WebEvent> send(const QString& operation, std::vector<rt::Value> args) {
        // An operation has to be registered before it is sent. Doing so again for a name already
        // known changes nothing, so this helper can be called repeatedly with one operation.
        myWebService::setOperation(operation);
        auto token = myWebService::sentParamsToOperation(operation, rt::Array::of(std::move(args)));
        // Waits for the event carrying this request's token, so answers to other requests are not
        // mistaken for it. Without an answer the check fails and the result is an empty reference.
        EXPECT_TRUE(pumpUntil([&] { return bool(events.of(token)); })) << "no answer to " << operation.toStdString();
        return events.of(token);
    }

    // Points the client at an address and returns once a queued caller has been served, which
    // happens when the service description has loaded. No failure callback is given, so a failed
    // connect shows up as a wait that runs out.
    void connectTo(const QString& address) {
        myWebService::resetConnectin(address);
        bool connected = false;
        myWebService::Connect(rt::Function::of([&](const rt::Args&) {
                                  connected = true;
                                  return rt::Value();
                              }),
                              {});
        ASSERT_TRUE(pumpUntil([&] { return connected; })) << "the description did not load";
    }

    QString signIn(const OfficeServer& server) {
        auto credentials = rt::Object::create();
        credentials->set(QStringLiteral("Username"), rt::Value(server.user));
        credentials->set(QStringLiteral("Password"), rt::Value(server.password));
        auto e = send(QStringLiteral("SignIn"), {rt::Value(myWebService::applicationGuid()), rt::Value(credentials)});
        // A refused sign-in comes back without data, which gives a null string here. Callers test
        // for an empty ticket instead of looking at the event.
        return e && e->pureData ? e->pureData->at(0)[QStringLiteral("Ticket")].toString() : QString();
    }

    ClientEvents events;
};

}  // namespace

TEST_F(SoapClient, AnUnreachableServerIsAskedSixTimesAndFailsFiveSecondsAfterConnect) {
    RefusingServer dead;
    myWebService::resetConnectin(dead.address());
    QStringList order;
    waiter(order, QStringLiteral("a")).connect();
    // The first request goes out on Connect itself, before the clock has moved.
    ASSERT_TRUE(pumpUntil([&] { return dead.descriptionRequests() == 1; }));
    // Each second brings one more request, so the four rounds see numbers 2 to 5. Waiting for the
    // request before the next step keeps the clock from running ahead of the network.
    for (int tick = 1; tick <= 4; ++tick) {
        rt::Clock::advance(1000);
        ASSERT_TRUE(pumpUntil([&] { return dead.descriptionRequests() == tick + 1; }));
    }
    // This makes 4999 ms since Connect, one short of the limit, and nobody may have been told of a
    // failure yet.
    rt::Clock::advance(999);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(events.count(WebEvent::NO_CONNECTTION), 0);

    // The fifth second is completed: the sixth and last request goes out, and the waiter hears of
    // the failure at the same tick.
    rt::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([&] { return dead.descriptionRequests() == 6; }));
    EXPECT_EQ(order, QStringList{QStringLiteral("a failed")});
    ASSERT_EQ(events.count(WebEvent::NO_CONNECTTION), 1);
    const auto failure = events.events.last();
    EXPECT_EQ(failure->connectionProblemCode, WebEvent::error_connection_problem);
    // The failure concerns the connection and not a request, so there is no token. Listeners can
    // tell the two apart by that.
    EXPECT_FALSE(failure->token);
    EXPECT_EQ(failure->problemHint, QStringLiteral(""));

    // A further five seconds would be enough for another round. Neither the request count nor the
    // list of calls may grow, so the retries have ended and the waiter is told once.
    rt::Clock::advance(5000);
    settle();
    EXPECT_EQ(dead.descriptionRequests(), 6);
    EXPECT_EQ(order.size(), 1);
}

TEST_F(SoapClient, EachConnectWhileWaitingRestartsTheFiveSecondWindowForEveryWaiter) {
    RefusingServer dead;
    myWebService::resetConnectin(dead.address());
    QStringList order;
    waiter(order, QStringLiteral("a")).connect();
    // Waiter a has used 3000 ms of its window when b joins.
    rt::Clock::advance(3000);
    waiter(order, QStringLiteral("b")).connect();
    // For a this is 3000 + 4999 = 7999 ms of waiting. Had its window not been restarted, it would
    // have failed at 5000.
    rt::Clock::advance(4999);
    EXPECT_TRUE(order.isEmpty());
    // At 8000 ms, five seconds after b connected, both fail on the same tick and in the order in
    // which they joined.
    rt::Clock::advance(1);
    EXPECT_EQ(order, (QStringList{QStringLiteral("a failed"), QStringLiteral("b failed")}));
    settle();
}

TEST_F(SoapClient, WaitersAreServedInOrderOnceTheDescriptionLoadsAndTheirFailureCallbacksDropped) {
    OfficeServer server;
    ASSERT_TRUE(server.running());
    myWebService::resetConnectin(server.address);
    QStringList order;
    // These callers come before the description has loaded, so they are queued, each with a
    // failure callback that must never run.
    for (const char* name : {"one", "two", "three"})
        myWebService::Connect(note(order, QString::fromLatin1(name)), note(order, QStringLiteral("failed ") + QLatin1String(name)));
    auto leaving = note(order, QStringLiteral("left"));
    auto leavingFailure = note(order, QStringLiteral("left failed"));
    myWebService::Connect(leaving, leavingFailure);
    // Leaves the queue while still waiting. Both functions are the ones given to Connect, and
    // neither may show up in the order below.
    myWebService::Disconnect(leaving, leavingFailure);

    ASSERT_TRUE(pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_TRUE(myWebService::isitConnected());
    // The event is sent once for the connection, however many callers were waiting for it.
    EXPECT_EQ(events.count(WebEvent::CONNECTED), 1);

    // Connected now: the next caller is served before Connect returns and nothing fails later.
    myWebService::Connect(note(order, QStringLiteral("at once")), note(order, QStringLiteral("failed at once")));
    EXPECT_EQ(order.last(), QStringLiteral("at once"));
    // Twice the failure window passes. A failure callback still held from any of the callers would
    // add a fifth entry.
    rt::Clock::advance(10000);
    settle();
    EXPECT_EQ(order.size(), 4);
}

TEST_F(SoapClient, EveryWaiterHearsTheFailureOnceEvenWhenTheyLeaveTheQueueDuringIt) {
    RefusingServer dead;
    myWebService::resetConnectin(dead.address());
    QStringList order;
    // The callbacks see this list by reference. It is still being filled while they are created,
    // but complete by the time they run, so the first one already removes all three pairs.
    QList<QPair<rt::Ref<rt::Function>, rt::Ref<rt::Function>>> waiters;
    for (int i = 0; i < 3; ++i) {
        auto connected = note(order, QStringLiteral("connected %1").arg(i));
        // Each failure callback takes every waiter, itself included, out of the queues.
        auto failed = rt::Function::of([&order, &waiters, i](const rt::Args&) {
            order << QStringLiteral("failed %1").arg(i);
            // Changes the queues while the client is working through its failures. After "failed
            // 0" all three waiters are out of the queue, yet "failed 1" and "failed 2" must still
            // follow, so the client cannot simply walk the live queue.
            for (const auto& w : waiters) myWebService::Disconnect(w.first, w.second);
            return rt::Value();
        });
        waiters.append({connected, failed});
        myWebService::Connect(connected, failed);
    }
    rt::Clock::advance(5000);
    EXPECT_EQ(order, (QStringList{QStringLiteral("failed 0"), QStringLiteral("failed 1"), QStringLiteral("failed 2")}));
    settle();
}

TEST_F(SoapClient, ResettingToTheSameAddressKeepsTheConnectionButClearsTheSignInValues) {
    // Two servers are needed to tell a reset to the address in use from a real change of server.
    OfficeServer first;
    OfficeServer second;
    ASSERT_TRUE(first.running() && second.running());
    connectTo(first.address);
    // Set by hand and not by signing in, since the test is about whether they are cleared, not
    // about where they come from.
    myWebService::setTicket(QStringLiteral("a-ticket-value"));
    myWebService::setUserName(QStringLiteral("ali"));
    myWebService::setEmployeePositionId(QStringLiteral("12"));

    myWebService::resetConnectin(first.address);
    // The description already loaded remains valid for the same address, so callers need not wait
    // again. Just the values tied to a signed-in user are dropped.
    EXPECT_TRUE(myWebService::isitConnected());
    EXPECT_EQ(myWebService::ticket(), QStringLiteral(""));
    EXPECT_EQ(myWebService::username(), QStringLiteral(""));
    EXPECT_EQ(myWebService::employeePositionId(), QStringLiteral(""));
    EXPECT_EQ(myWebService::webServiceWsdl(), QStringLiteral("http://") + first.address + Constants::wsdl);

    myWebService::resetConnectin(second.address);
    // Another address makes the old description useless. The client counts as disconnected until
    // the next Connect has loaded the new one.
    EXPECT_FALSE(myWebService::isitConnected());
    EXPECT_EQ(myWebService::webServiceWsdl(), QStringLiteral("http://") + second.address + Constants::wsdl);
    connectTo(second.address);
    // A sign-in that yields a ticket shows that operations work again after the switch, beyond the
    // address merely having changed.
    EXPECT_FALSE(signIn(second).isEmpty());
}

TEST_F(SoapClient, AnAddressTypedWithHttpsIsUsedAsTyped) {
    myWebService::resetConnectin(QStringLiteral("https://office.example:8443"));
    EXPECT_EQ(myWebService::webServiceWsdl(), QStringLiteral("https://office.example:8443") + Constants::wsdl);
    myWebService::resetConnectin(QStringLiteral("office.example"));
    EXPECT_EQ(myWebService::webServiceWsdl(), QStringLiteral("http://office.example") + Constants::wsdl);
}

// Replies are fed to the client's handler as the SOAP library delivers them, one shape at a time.
TEST_F(SoapClient, EveryShapeOfReplyBecomesOneArray) {
    const QString probe = QStringLiteral("ShapeProbe");
    myWebService::setOperation(probe);
    myWebService::setOperation(probe);  // registering twice changes nothing
    // The client has put its handlers on this operation object. Events dispatched on it take the
    // path of a real reply without any network traffic.
    auto op = myWebService::ws().getOperation(probe);
    auto object = [](const char* k, const char* v) {
        auto o = rt::Object::create();
        o->set(QString::fromLatin1(k), rt::Value(QString::fromLatin1(v)));
        return rt::Value(o);
    };
    auto xml = [](const QString& markup) { return rt::Value(rt::XMLList::parse(markup)); };
    const QString a = QStringLiteral("xmlns:a=\"urn:models\" xmlns:i=\"urn:instance\"");
    // The expected value is the text that show makes of the array. It quotes texts and writes
    // dates as @ and milliseconds, so the number 7 and the text \"7\" cannot be confused.
    struct Case {
        const char* name;
        rt::Value result;
        QString expected;
    };
    // Null and an undefined value give an empty array, but false is a real answer and gives one
    // element. For XML the children decide: InboxModel children are list items even when there is
    // just one, and repeated children of one name are a list too, so two x elements give
    // [\"1\",\"2\"]. A single plain child or children of different names are members of one
    // object, so x and y give one {x,y}. Prefixes and attributes are left out.
    const Case cases[] = {
        {"a list of objects", rt::Value(rt::Array::of({object("Id", "1"), object("Id", "2"), object("Id", "3")})),
         QStringLiteral("[{Id:\"1\"},{Id:\"2\"},{Id:\"3\"}]")},
        {"an object", object("Ticket", "t"), QStringLiteral("[{Ticket:\"t\"}]")},
        {"a text", rt::Value(QStringLiteral("ok")), QStringLiteral("[\"ok\"]")},
        {"a number", rt::Value(7), QStringLiteral("[7]")},
        {"false", rt::Value(false), QStringLiteral("[false]")},
        {"a date", rt::Value(rt::Date::fromTime(1000)), QStringLiteral("[@1000]")},
        {"null", rt::Value::null(), QStringLiteral("[]")},
        {"nothing", rt::Value(), QStringLiteral("[]")},
        {"three InboxModel children",
         xml(QStringLiteral("<R %1><a:InboxModel><a:Id>1</a:Id></a:InboxModel><a:InboxModel><a:Id>2</a:Id></a:InboxModel>"
                            "<a:InboxModel><a:Id>3</a:Id></a:InboxModel></R>").arg(a)),
         QStringLiteral("[{Id:\"1\"},{Id:\"2\"},{Id:\"3\"}]")},
        {"one InboxModel child", xml(QStringLiteral("<R><InboxModel><Id>1</Id></InboxModel></R>")), QStringLiteral("[{Id:\"1\"}]")},
        {"one repeated child name", xml(QStringLiteral("<R><x>1</x><x>2</x></R>")), QStringLiteral("[\"1\",\"2\"]")},
        {"two different children", xml(QStringLiteral("<R><x>1</x><y>2</y></R>")), QStringLiteral("[{x:\"1\",y:\"2\"}]")},
        {"one plain child", xml(QStringLiteral("<R><x>1</x></R>")), QStringLiteral("[{x:\"1\"}]")},
        {"only text", xml(QStringLiteral("<R>done</R>")), QStringLiteral("[\"done\"]")},
        {"no children", xml(QStringLiteral("<R/>")), QStringLiteral("[\"\"]")},
        {"prefixes and attributes",
         xml(QStringLiteral("<a:Result xmlns:a=\"urn:x\" a:kind=\"k\"><a:Id>7</a:Id><a:Note/></a:Result>")),
         QStringLiteral("[{Id:\"7\",Note:\"\"}]")},
    };
    for (const Case& c : cases) {
        // Cleared so that the count below speaks for this case alone.
        events.events.clear();
        // A new token for each case proves that the event carries the token of its own reply and
        // not one left from before.
        auto token = rt::make<rt::AsyncToken>(rt::make<rt::AbstractMessage>());
        op->dispatchEvent(rt::make<rt::ResultEvent>(rt::ResultEvent::RESULT, c.result, token));
        // Has to stop the test on a mismatch, because first() may not be called on an empty list.
        ASSERT_EQ(events.events.size(), 1) << c.name;
        const auto e = events.events.first();
        EXPECT_EQ(e->type(), WebEvent::RESULT) << c.name;
        EXPECT_EQ(e->token, token) << c.name;
        // Strips nothing and compares the whole array, so both the values and their number are
        // checked.
        EXPECT_EQ(show(rt::Value(e->pureData)), c.expected) << c.name;
    }
}

TEST_F(SoapClient, AReplyThatCannotBeReadIsAFailureOfTheOperationNotOfTheLogin) {
    const QString probe = QStringLiteral("ShapeProbe");
    myWebService::setOperation(probe);
    // The empty XML list dispatched next is a successful result as far as the SOAP library is
    // concerned. It is the client that finds nothing to read in it and turns it into a failure.
    auto token = rt::make<rt::AsyncToken>(rt::make<rt::AbstractMessage>());
    myWebService::ws().getOperation(probe)->dispatchEvent(
        rt::make<rt::ResultEvent>(rt::ResultEvent::RESULT, rt::Value(rt::make<rt::XMLList>()), token));
    ASSERT_EQ(events.events.size(), 1);
    const auto e = events.events.first();
    EXPECT_EQ(e->type(), WebEvent::NO_CONNECTTION);
    EXPECT_EQ(e->token, token);
    // The code matters to whoever reacts to the event: a login failure would blame the user's
    // credentials for a reply that was merely unreadable.
    EXPECT_EQ(e->connectionProblemCode, WebEvent::error_not_done);
    // Without this check, a missing text in the language file would let the comparison below
    // succeed with two empty strings.
    ASSERT_FALSE(unreadable().isEmpty());
    EXPECT_EQ(e->problemHint, unreadable());
}

// Faults are fed to the client's handler as the SOAP library delivers them, one kind at a time:
// only the server's own words ever reach the hint a user is shown, never markup or a technical
// description.
TEST_F(SoapClient, EveryKindOfFaultBecomesACodeAndAHintAUserCanRead) {
    const QString probe = QStringLiteral("FaultProbe");
    myWebService::setOperation(probe);
    auto op = myWebService::ws().getOperation(probe);
    using Kind = rt::Fault::Kind;
    const QString words = QStringLiteral("خطایی در سرور رخ داد؛ دوباره تلاش کنید.");
    // Reading this detail has to yield exactly the words above. The Code element is nil and adds
    // nothing, the CDATA section and the text after it are joined, and &#x061B; becomes the Arabic
    // semicolon.
    const QString typedDetail = QStringLiteral(
        "<a:ServiceFault xmlns:a=\"urn:contracts\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<a:Code i:nil=\"true\"/><a:Message><![CDATA[خطایی در سرور]]> رخ داد&#x061B; دوباره تلاش کنید.</a:Message></a:ServiceFault>");
    // Contains an address and a library error number, so it may go to the log but must not turn up
    // in the hint.
    const QString transport = QStringLiteral("Error #2032: Stream Error. URL: http://127.0.0.1:1/x (Connection refused)");
    // The middle strings are the parts of the fault as it arrives, the last two fields what the
    // client should make of it. A null expectedHint stands for an empty hint.
    struct Case {
        const char* name;
        Kind kind;
        QString code, string, detail;
        unsigned expectedCode;
        QString expectedHint;
    };
    // For a fault sent by the server the hint is the text of its detail, or the trimmed fault
    // string when the detail is absent or does not parse; with neither there is no hint and the
    // code changes to error_not_done. A login text is recognised by its fault string and shown to
    // nobody. For the other kinds the texts are technical, so the hint stays empty, apart from the
    // unreadable reply, which gets the sentence from the language file.
    const Case cases[] = {
        {"a detail holding a typed element", Kind::Server, QStringLiteral("a:InternalServiceFault"),
         QStringLiteral("The server was unable to process the request."), typedDetail, WebEvent::error_connection_problem, words},
        {"members of a detail on lines of their own", Kind::Server, QStringLiteral("s:Server"), QStringLiteral("x"),
         QStringLiteral("<E><Code>E17</Code><Message>نامه پیدا نشد.</Message></E>"), WebEvent::error_connection_problem,
         QStringLiteral("E17\nنامه پیدا نشد.")},
        {"a detail of text", Kind::Server, QStringLiteral("s:Client"), QStringLiteral("x"), words, WebEvent::error_connection_problem, words},
        {"no detail: the fault string", Kind::Server, QStringLiteral("s:Server"), QStringLiteral(" Internal error "), QString(),
         WebEvent::error_connection_problem, QStringLiteral("Internal error")},
        {"a detail that does not read: the fault string", Kind::Server, QStringLiteral("s:Server"), QStringLiteral("Odd detail"),
         QStringLiteral("<b>not closed"), WebEvent::error_connection_problem, QStringLiteral("Odd detail")},
        {"no words at all", Kind::Server, QStringLiteral("s:Server"), QString(), QString(), WebEvent::error_not_done, QString()},
        {"a login text", Kind::Server, QStringLiteral("s:Client"), QStringLiteral("FailedAuthentication"), QString(),
         WebEvent::error_loginProblem, QString()},
        {"not reached", Kind::Unreachable, QStringLiteral("Server.Error.Request"), QStringLiteral("HTTP request error"), transport,
         WebEvent::error_connection_problem, QString()},
        {"no such host", Kind::UnknownHost, QStringLiteral("Server.Error.Request"), QStringLiteral("HTTP request error"),
         QStringLiteral("Error #2032: Stream Error. URL: http://abc/x (Host abc not found)"), WebEvent::error_connection_problem, QString()},
        {"an error page", Kind::HttpError, QStringLiteral("Server.Error.Request"), QStringLiteral("HTTP request error"),
         QStringLiteral("HTTP 500: <html><body>Server Error</body></html>"), WebEvent::error_not_done, QString()},
        {"a reply that is not well-formed", Kind::Unreadable, QStringLiteral("Client.CouldNotDecode"),
         QStringLiteral("The reply could not be read"), QStringLiteral("Namespace prefix 'xsi' not declared"), WebEvent::error_not_done,
         unreadable()},
        {"a call that could not be made", Kind::Client, QStringLiteral("Client.NoSuchOperation"),
         QStringLiteral("Operation FaultProbe is not in the service description"), QString(), WebEvent::error_not_done, QString()},
    };
    ASSERT_FALSE(unreadable().isEmpty());
    // Opened before the loop so that it catches what the handler logs while the events are
    // dispatched.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.events.clear();
        auto token = rt::make<rt::AsyncToken>(rt::make<rt::AbstractMessage>());
        // Dispatching runs the handler directly, which is why the event can be examined on the
        // next line without waiting.
        op->dispatchEvent(rt::make<rt::FaultEvent>(rt::FaultEvent::FAULT, rt::make<rt::Fault>(c.kind, c.code, c.string, c.detail), token));
        ASSERT_EQ(events.events.size(), 1);
        const auto e = events.events.first();
        EXPECT_EQ(e->type(), WebEvent::NO_CONNECTTION);
        EXPECT_EQ(e->token, token);
        EXPECT_EQ(e->connectionProblemCode, c.expectedCode);
        EXPECT_EQ(e->problemHint, c.expectedHint.isNull() ? QStringLiteral("") : c.expectedHint);
        // One capture serves the whole loop, which works because no two of the checked details are
        // alike. Faults of the server's own kind are left out, as their words go to the hint.
        if (c.kind != Kind::Server && !c.detail.isEmpty()) EXPECT_TRUE(log.contains(c.detail)) << "the cause goes to the log";
    }
}

TEST_F(SoapClient, RepliesOfTheServerArriveAsArraysOfPlainValues) {
    OfficeServer server;
    ASSERT_TRUE(server.running());
    connectTo(server.address);
    auto record = [](const char* text) {
        auto o = rt::Object::create();
        o->set(QStringLiteral("Text"), rt::Value(QString::fromLatin1(text)));
        return rt::Value(o);
    };

    // Unlike the shape test, this sends real requests, so encoding, transport and decoding all
    // take part in the result.
    auto list = send(QStringLiteral("EchoList"), {rt::Value(rt::Array::of({record("a"), record("b"), record("c")}))});
    ASSERT_EQ(list->type(), WebEvent::RESULT);
    ASSERT_EQ(list->pureData->length(), 3);
    EXPECT_EQ(list->pureData->at(2)[QStringLiteral("Text")].toString(), QStringLiteral("c"));
    // The records arrive as plain objects. Turning them into models is a separate step that
    // callers take afterwards.
    EXPECT_EQ(list->pureData->at(0).object()->className(), QStringLiteral("Object"));

    // The pair keeps false and null apart over the wire: false comes back as one element, null as
    // an empty array.
    EXPECT_EQ(show(rt::Value(send(QStringLiteral("EchoFlag"), {rt::Value(false)})->pureData)), QStringLiteral("[false]"));
    EXPECT_EQ(show(rt::Value(send(QStringLiteral("EchoFlag"), {rt::Value::null()})->pureData)), QStringLiteral("[]"));
    EXPECT_EQ(show(rt::Value(send(QStringLiteral("EchoText"), {rt::Value(QStringLiteral("سلام"))})->pureData)),
              QStringLiteral("[\"سلام\"]"));
    EXPECT_EQ(show(rt::Value(send(QStringLiteral("EchoNumber"), {rt::Value(42)})->pureData)), QStringLiteral("[42]"));
    // The time is in milliseconds. A double holds whole numbers of this size exactly, so the round
    // trip can be compared for equality.
    auto moment = send(QStringLiteral("EchoMoment"), {rt::Value(rt::Date::fromTime(1710000000000.0))});
    ASSERT_EQ(moment->pureData->length(), 1);
    EXPECT_EQ(moment->pureData->at(0).as<rt::Date>()->time(), 1710000000000.0);

    // The service returns this markup as untyped content, so no description says that it is a
    // list. The three InboxModel elements must still be recognised as three records.
    auto untyped = send(QStringLiteral("EchoUntyped"),
                        {rt::Value(QStringLiteral("<InboxModel><Subject>a</Subject></InboxModel><InboxModel><Subject>b</Subject>"
                                                  "</InboxModel><InboxModel><Subject>c</Subject></InboxModel>"))});
    EXPECT_EQ(show(rt::Value(untyped->pureData)), QStringLiteral("[{Subject:\"a\"},{Subject:\"b\"},{Subject:\"c\"}]"));
}

TEST_F(SoapClient, FaultsAreClassifiedByTheirLoginTextsAndExplainedByTheirDetail) {
    OfficeServer server;
    ASSERT_TRUE(server.running());
    connectTo(server.address);
    // A valid ticket is needed so that the case with a foreign position fails because of the
    // position and not because of the ticket.
    const QString ticket = signIn(server);
    ASSERT_FALSE(ticket.isEmpty());
    // The user name is right and only the password is wrong, which leaves one reason for the
    // refusal.
    auto badPassword = rt::Object::create();
    badPassword->set(QStringLiteral("Username"), rt::Value(server.user));
    badPassword->set(QStringLiteral("Password"), rt::Value(QStringLiteral("wrong")));
    auto echo = [&](const QString& t, const QString& position) {
        return std::vector<rt::Value>{rt::Value(t), rt::Value(position)};
    };
    struct Case {
        const char* name;
        QString operation;
        std::vector<rt::Value> args;
        unsigned code;
        QString hint;  // the whole hint; null: it must be empty
    };
    // Code 1 is expected where the ticket, position or password is refused, always without a hint.
    // Code 0 goes with faults whose words reach the user, and 2 with replies that are of no use,
    // such as an error page or text that is not XML.
    const Case cases[] = {
        {"dead ticket", QStringLiteral("Echo"), echo(QStringLiteral("no-such-ticket"), QStringLiteral("1")), 1, QString()},
        {"position not the user's", QStringLiteral("Echo"), echo(ticket, QStringLiteral("999999")), 1, QString()},
        {"wrong password", QStringLiteral("SignIn"), {rt::Value(myWebService::applicationGuid()), rt::Value(badPassword)}, 1,
         QString()},
        {"fault with a Persian detail", QStringLiteral("Misbehave"), {rt::Value(QStringLiteral("other"))}, 0,
         QStringLiteral("اطلاعات ارسالی نادرست است.")},
        {"fault with a detail of elements", QStringLiteral("Misbehave"), {rt::Value(QStringLiteral("faultWithMarkup"))}, 0,
         QStringLiteral("موتور تبدیل در دسترس نیست")},
        {"fault without a detail", QStringLiteral("Misbehave"), {rt::Value(QStringLiteral("faultWithoutDetail"))}, 0,
         QStringLiteral("Internal error")},
        {"fault with a broken detail", QStringLiteral("Misbehave"), {rt::Value(QStringLiteral("faultWithBadDetail"))}, 0,
         QStringLiteral("Odd detail")},
        {"an HTTP error page", QStringLiteral("Misbehave"), {rt::Value(QStringLiteral("http500"))}, 2, QString()},
        {"a reply that is not XML", QStringLiteral("Misbehave"), {rt::Value(QStringLiteral("garbage"))}, 2, unreadable()},
    };
    for (const Case& c : cases) {
        auto e = send(c.operation, c.args);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->type(), WebEvent::NO_CONNECTTION) << c.name;
        // These failures belong to a request and carry its token, unlike the one reported when no
        // connection can be made.
        EXPECT_TRUE(e->token) << c.name;
        EXPECT_EQ(e->connectionProblemCode, c.code) << c.name;
        // The server's words exactly: no markup around them, no technical text beside them.
        EXPECT_EQ(e->problemHint, c.hint.isNull() ? QStringLiteral("") : c.hint) << c.name;
    }
    // A failed operation, even an HTTP error or an unreadable reply, leaves the loaded description
    // in place. The next call needs no new Connect.
    EXPECT_TRUE(myWebService::isitConnected());
}

TEST_F(SoapClient, ACancelledRequestIsNeverAnsweredWhileOthersAre) {
    OfficeServer server;
    ASSERT_TRUE(server.running());
    connectTo(server.address);
    myWebService::setOperation(QStringLiteral("EchoText"));
    // Both requests use the same operation and are under way together, so the token is all that
    // tells their answers apart.
    auto dropped = myWebService::sentParamsToOperation(QStringLiteral("EchoText"), rt::Array::of({rt::Value(QStringLiteral("a"))}));
    auto kept = myWebService::sentParamsToOperation(QStringLiteral("EchoText"), rt::Array::of({rt::Value(QStringLiteral("b"))}));
    // Cancelled before the test starts waiting for answers.
    myWebService::CanselThisToken(dropped);
    // An empty token is accepted and cancels nothing, as the answer to the second request shows.
    myWebService::CanselThisToken({});
    ASSERT_TRUE(pumpUntil([&] { return bool(events.of(kept)); }));
    // The answer to the kept request may come first. This gives a late answer to the cancelled one
    // a chance to appear before its absence is checked.
    settle();
    EXPECT_FALSE(events.of(dropped));
    // The text \"b\" confirms that the remaining answer belongs to the second request and was not
    // swapped with the first.
    EXPECT_EQ(show(rt::Value(events.of(kept)->pureData)), QStringLiteral("[\"b\"]"));
}
