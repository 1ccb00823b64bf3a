/*
 * Tests WebService and its operations end to end over a scripted HTTP server: a GET fetches the
 * service description, a POST carries a call, and the reply comes back as a result or fault event.
 * The fixture answers both on one path and picks a call's reply by the text argument found in the
 * request body. Calls overlap, so outcomes are filed under the message id of the call's token, and
 * a test asks for them by that token. Descriptions have to load before a call can succeed, but
 * calls may be made earlier and then wait. Faults of the service itself are collected apart from
 * faults of single calls.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "SoapFixtures.h"
#include "runtime/core/Array.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/LoadEvent.h"
#include "runtime/net/soap/ResultEvent.h"
#include "runtime/net/soap/WebService.h"

using namespace nettest;
using namespace soaptest;

namespace {

// Everything a web service and its operations said, by message id.
struct Outcomes {
    int loads = 0;
    // References, not copies of fields: they keep the event objects alive after dispatch, so a
    // test can inspect fault and token later.
    QList<rt::Ref<rt::FaultEvent>> serviceFaults;
    QHash<QString, QString> byMessage;  // message id -> "result: ..." or "fault: ..."
    QHash<QString, rt::Fault::Kind> kinds;  // message id -> the kind of its fault
    // Message ids in order of arrival, results and faults together; this is what shows which of
    // several overlapping calls was answered first.
    QStringList order;

    void watch(rt::WebService& ws) {
        ws.addEventListener(rt::LoadEvent::LOAD, [this](rt::Event&) { ++loads; });
        ws.addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
            serviceFaults << rt::Ref<rt::FaultEvent>(static_cast<rt::FaultEvent*>(&e));
        });
    }
    // Listeners belong to one operation object, so each further operation a test uses has to be
    // watched separately.
    void watch(rt::Operation& op) {
        op.addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
            auto& r = static_cast<rt::ResultEvent&>(e);
            note(r.token->message()->messageId, QStringLiteral("result: ") + show(r.result));
        });
        op.addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
            auto& f = static_cast<rt::FaultEvent&>(e);
            kinds.insert(f.messageId(), f.fault->kind);
            // Joins code, string and detail with " | ", so one text comparison can cover all
            // three, or just the code by its prefix.
            note(f.messageId(), QStringLiteral("fault: ") + f.fault->faultCode + QStringLiteral(" | ") + f.fault->faultString +
                                    QStringLiteral(" | ") + f.fault->faultDetail);
        });
    }
    // A call may end once. A second event for the same id fails the test but does not stop it; the
    // later text then replaces the earlier one and the id stands twice in order.
    void note(const QString& id, const QString& what) {
        EXPECT_FALSE(byMessage.contains(id)) << "a second event for one call: " << what.toStdString();
        byMessage.insert(id, what);
        order << id;
    }
    // Gives an empty text for a call not heard of yet.
    QString of(const rt::Ref<rt::AsyncToken>& t) const { return byMessage.value(t->message()->messageId); }
    // For a call without a fault this returns a default value that cannot be told from a real
    // kind, so establish first that the call did fault.
    rt::Fault::Kind kindOf(const rt::Ref<rt::AsyncToken>& t) const { return kinds.value(t->message()->messageId); }
    bool has(const rt::Ref<rt::AsyncToken>& t) const { return byMessage.contains(t->message()->messageId); }
};

// A service whose description loads from a scripted server, with the replies a test picks by
// the text argument of "Send".
class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.on("/svc", [this](const FakeRequest& r) {
            if (r.method == "GET") return FakeReply{200, description(server.url(QStringLiteral("/svc"))), "text/xml"};
            // Reached by calls alone, since the description's GET has returned above. Tests can
            // therefore count requests without allowing for description loads.
            requests << r;
            // The marker must be the complete text of an element: "slow" is looked for as ">slow<"
            // and does not match ">slowToo<". That matters because the hash is walked in no
            // particular order.
            for (auto it = replies.cbegin(); it != replies.cend(); ++it)
                if (r.body.contains(">" + it.key() + "<")) return it.value();
            // Text without a marker gets this plain success, which is why tests can use arbitrary
            // words such as "fast" or "fine".
            return FakeReply{200, reply(QStringLiteral("Send"), QStringLiteral("<SendResult>true</SendResult>")), "text/xml"};
        });
        ws = rt::make<rt::WebService>();
        seen.watch(*ws);
        // Taken before any description is loaded: an operation object exists by name alone, and
        // whether the service knows the name is settled when a call is made.
        send = ws->getOperation(QStringLiteral("Send"));
        seen.watch(*send);
    }

    // Meant for the first load of a test, as it waits for a count of exactly 1; a later load has
    // to wait for 2 itself. A failing assertion here returns from this helper only, not from the
    // test that called it.
    void load() {
        ws->loadWSDL(server.url(QStringLiteral("/svc?singleWsdl")));
        ASSERT_TRUE(pumpUntil([&] { return seen.loads == 1; }));
    }

    rt::Ref<rt::AsyncToken> call(const QString& text) { return send->send({rt::Value(text)}); }

    FakeHttpServer server;
    // Looked up when a request arrives, so tests can fill it at any time after SetUp().
    QHash<QByteArray, FakeReply> replies;  // marker text -> reply
    QList<FakeRequest> requests;
    rt::Ref<rt::WebService> ws;
    rt::Ref<rt::Operation> send;
    Outcomes seen;
};

}  // namespace

TEST_F(WebServiceTest, LoadsTheDescriptionThenPostsWithTheActionHeader) {
    load();
    EXPECT_TRUE(ws->ready());
    // send() without parameters takes its arguments from this property, in order. The names "text"
    // and "number" in the posted body are not given here.
    send->arguments = rt::Value(rt::Array::of({rt::Value(QStringLiteral("سلام")), rt::Value(3)}));
    auto token = send->send();
    EXPECT_FALSE(seen.has(token)) << "nothing is dispatched from inside send()";
    ASSERT_TRUE(pumpUntil([&] { return seen.has(token); }));
    EXPECT_EQ(seen.of(token), QStringLiteral("result: true"));
    EXPECT_TRUE(token->result.toBoolean());
    // Asserted, not just expected, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].headers.value("soapaction"), QByteArray("\"urn:svc/ISvc/Send\""));
    EXPECT_TRUE(requests[0].headers.value("content-type").startsWith("text/xml; charset=utf-8"));
    EXPECT_EQ(flatten(requests[0].body), (QStringList{"Send/text=سلام", "Send/number=3"}));
    EXPECT_EQ(ws->operations().size(), 1);
    EXPECT_EQ(ws->getOperation(QStringLiteral("Send")), send) << "one operation object per name";
}

TEST_F(WebServiceTest, CallsMadeWhileTheDescriptionLoadsGoOutWhenItArrives) {
    ws->loadWSDL(server.url(QStringLiteral("/svc?singleWsdl")));
    // Nothing has been pumped since loadWSDL(), so the description cannot be there yet and both
    // calls have to be queued.
    auto first = call(QStringLiteral("a"));
    auto second = call(QStringLiteral("b"));
    ASSERT_TRUE(pumpUntil([&] { return seen.has(first) && seen.has(second); }));
    EXPECT_EQ(seen.loads, 1);
    EXPECT_EQ(seen.of(first), QStringLiteral("result: true"));
    EXPECT_EQ(seen.of(second), QStringLiteral("result: true"));
}

TEST_F(WebServiceTest, ADescriptionThatDoesNotLoadFaultsTheServiceAndItsWaitingCalls) {
    server.on("/broken", FakeReply{200, "<html>not a description</html>", "text/html"});
    using Kind = rt::Fault::Kind;
    // One address for each way a load can fail: an error status, a reply that is no description, a
    // port where nothing listens, and a host name that cannot resolve because the .invalid domain
    // is reserved.
    const std::pair<QString, Kind> addresses[] = {{server.url(QStringLiteral("/missing?singleWsdl")), Kind::HttpError},
                                                  {server.url(QStringLiteral("/broken")), Kind::Unreadable},
                                                  {QStringLiteral("http://127.0.0.1:1/svc?singleWsdl"), Kind::Unreachable},
                                                  {QStringLiteral("http://no-such-host.invalid/svc?singleWsdl"), Kind::UnknownHost}};
    for (const auto& [address, kind] : addresses) {
        // The service is the same in all rounds, so the list is emptied to let the size check
        // below count the faults of this round alone.
        seen.serviceFaults.clear();
        ws->loadWSDL(address);
        auto waiting = call(QStringLiteral("x"));
        ASSERT_TRUE(pumpUntil([&] { return seen.has(waiting); })) << str(address);
        // The waiting call gets one common fault code whatever the cause; the kind, checked next,
        // is what tells the causes apart.
        EXPECT_TRUE(seen.of(waiting).startsWith(QStringLiteral("fault: Client.NoDescription"))) << str(seen.of(waiting));
        EXPECT_EQ(seen.kindOf(waiting), kind) << str(address);
        ASSERT_EQ(seen.serviceFaults.size(), 1);
        EXPECT_EQ(seen.serviceFaults[0]->fault->kind, kind) << str(address);
        EXPECT_FALSE(seen.serviceFaults[0]->token) << "a failed load belongs to no call";
        EXPECT_FALSE(ws->ready());
    }
    EXPECT_EQ(seen.loads, 0);
    // Sending before any load was asked for is a fault too, heard after send() returns.
    auto early = rt::make<rt::WebService>()->getOperation(QStringLiteral("Send"));
    // No local reference to the service itself is left here, just the operation. A separate
    // Outcomes keeps this call apart from those of the fixture.
    Outcomes other;
    other.watch(*early);
    auto token = early->send({});
    EXPECT_FALSE(other.has(token));
    EXPECT_TRUE(pumpUntil([&] { return other.has(token); }));
}

TEST_F(WebServiceTest, EveryKindOfFailureReachesItsOwnCallAsAFault) {
    replies.insert("garbage", FakeReply{200, "this is <not xml", "text/xml"});
    replies.insert("html500", FakeReply{500, "<html><body>Internal Server Error</body></html>", "text/html"});
    replies.insert("fault500", FakeReply{500, envelope(QStringLiteral(
                                                  "<s:Fault><faultcode>s:Client</faultcode><faultstring>FailedAuthentication</faultstring>"
                                                  "<detail>نام کاربری یا رمز نادرست است</detail></s:Fault>")), "text/xml"});
    replies.insert("close", FakeReply{200, {}, {}, FakeReply::Mode::Close});
    replies.insert("hang", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    replies.insert("wrong", FakeReply{200, reply(QStringLiteral("Get"), QStringLiteral("<GetResult/>")), "text/xml"});
    // Bounds the call the server holds open. Without it "hang" would get no answer and the wait
    // below could not reach its full count.
    ws->requestTimeout = 0.5;
    load();
    QHash<QString, rt::Ref<rt::AsyncToken>> tokens;
    // All seven go out before anything is pumped, so good and bad replies overlap and a failure
    // assigned to the wrong call would show. "fine" matches no marker and gets the default
    // success.
    for (const char* k : {"garbage", "html500", "fault500", "close", "hang", "wrong", "fine"}) tokens.insert(QString::fromLatin1(k), call(QString::fromLatin1(k)));
    // Asking for an unknown name still yields an operation object; the fault comes from sending
    // it.
    auto unknown = ws->getOperation(QStringLiteral("NotInTheDescription"));
    seen.watch(*unknown);
    tokens.insert(QStringLiteral("unknown"), unknown->send({}));
    // Seven scripted calls and the unknown one make eight. Equality with the token count means
    // that none is lost; note() reports any that is answered twice.
    ASSERT_TRUE(pumpUntil([&] { return seen.byMessage.size() == tokens.size(); }, 8000));

    auto startsWith = [&](const char* k, const QString& prefix) {
        EXPECT_TRUE(seen.of(tokens.value(QString::fromLatin1(k))).startsWith(prefix)) << k << ": " << str(seen.of(tokens.value(QString::fromLatin1(k))));
    };
    startsWith("garbage", QStringLiteral("fault: Client.CouldNotDecode"));
    startsWith("html500", QStringLiteral("fault: Server.Error.Request | HTTP request error | HTTP 500"));
    // Also an HTTP 500, like "html500", yet the outcome differs: the body holds a SOAP fault, so
    // its code, string and detail are passed on instead of a generic HTTP error.
    EXPECT_EQ(seen.of(tokens.value(QStringLiteral("fault500"))),
              QStringLiteral("fault: s:Client | FailedAuthentication | نام کاربری یا رمز نادرست است"));
    startsWith("close", QStringLiteral("fault: Server.Error.Request"));
    startsWith("hang", QStringLiteral("fault: Server.Error.Request"));
    startsWith("wrong", QStringLiteral("fault: Client.CouldNotDecode"));
    startsWith("unknown", QStringLiteral("fault: Client.NoSuchOperation"));
    // Only the server's SOAP fault carries the server's own words.
    using Kind = rt::Fault::Kind;
    const std::pair<const char*, Kind> kinds[] = {{"garbage", Kind::Unreadable}, {"html500", Kind::HttpError},
                                                  {"fault500", Kind::Server},     {"close", Kind::Unreachable},
                                                  {"hang", Kind::Unreachable},    {"wrong", Kind::Unreadable},
                                                  {"unknown", Kind::Client}};
    for (const auto& [k, kind] : kinds) EXPECT_EQ(seen.kindOf(tokens.value(QString::fromLatin1(k))), kind) << k;
    EXPECT_EQ(seen.of(tokens.value(QStringLiteral("fine"))), QStringLiteral("result: true")) << "the service stays usable";
    EXPECT_TRUE(ws->ready());
}

TEST_F(WebServiceTest, RepliesAreMatchedByTokenAndACancelledCallIsNeverHeardOf) {
    FakeReply slow{200, reply(QStringLiteral("Send"), QStringLiteral("<SendResult>false</SendResult>")), "text/xml"};
    slow.pieces = 2;
    // The second piece comes 250 ms after the first, which lets the quick call, though sent later,
    // overtake the slow one.
    slow.pieceDelayMs = 250;
    replies.insert("slow", slow);
    replies.insert("slowToo", slow);
    load();
    auto a = call(QStringLiteral("slow"));
    auto b = call(QStringLiteral("fast"));
    auto c = call(QStringLiteral("slowToo"));
    auto d = call(QStringLiteral("neverSent"));
    // Cancelling returns the token of the call that was dropped, and a null reference for an id it
    // does not know, as the next line checks.
    EXPECT_EQ(send->cancel(d->message()->messageId), d);
    EXPECT_FALSE(send->cancel(QStringLiteral("no-such-id"))) << "unknown ids are ignored";
    // c is cancelled once the server has it; d was cancelled at once (it may or may not have
    // gone out: either way nothing is heard of it).
    ASSERT_TRUE(pumpUntil([&] {
        // Recognises the call by its text in the recorded bodies, since the server never sees the
        // client's token.
        return std::any_of(requests.cbegin(), requests.cend(), [](const FakeRequest& r) { return r.body.contains(">slowToo<"); });
    }));
    EXPECT_EQ(send->cancel(c->message()->messageId), c);
    ASSERT_TRUE(pumpUntil([&] { return seen.has(a) && seen.has(b); }));
    // Longer than the 250 ms gap between the pieces, so the reply to c would have been complete by
    // now had the cancel not taken effect.
    pumpFor(400);

    EXPECT_EQ(seen.order.first(), b->message()->messageId) << "the quick reply arrives first";
    EXPECT_EQ(seen.of(a), QStringLiteral("result: false"));
    EXPECT_EQ(seen.of(b), QStringLiteral("result: true"));
    EXPECT_FALSE(seen.has(c));
    EXPECT_FALSE(seen.has(d));
    EXPECT_NE(a->message()->messageId, b->message()->messageId);
}

TEST_F(WebServiceTest, CallsCancelledWhileTheServerHoldsThemFreeTheirConnectionsForTheNext) {
    // A caller that asks again cancels its earlier call. With as many held calls as the client
    // opens connections to one server, a cancel that left its connection waiting would leave no
    // connection for any later call: sent, and never answered.
    replies.insert("held", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    load();
    std::vector<rt::Ref<rt::AsyncToken>> held;
    // The second round can only reach the server if the first one gave its six connections back.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6; ++i) held.push_back(call(QStringLiteral("held")));
        // requests keeps growing across the rounds, as held does: the counts to reach are 6 and
        // then 12.
        ASSERT_TRUE(pumpUntil([&] { return requests.size() == int(held.size()); })) << round;
        // Starts at the six calls of this round: index 0 in the first round and 6 in the second.
        // The earlier ones are already cancelled.
        for (size_t i = held.size() - 6; i < held.size(); ++i) EXPECT_EQ(send->cancel(held[i]->message()->messageId), held[i]);
        EXPECT_TRUE(pumpUntil([&] { return server.openConnections() == 0; })) << "round " << round << ": the connections end";
    }
    auto next = call(QStringLiteral("fast"));
    ASSERT_TRUE(pumpUntil([&] { return seen.has(next); }));
    EXPECT_EQ(seen.of(next), QStringLiteral("result: true"));
    for (const auto& token : held) EXPECT_FALSE(seen.has(token)) << "a cancelled call is never heard of";
}

TEST_F(WebServiceTest, ALaterLoadOfAnotherAddressReplacesTheDescription) {
    load();
    FakeHttpServer second;
    int posts = 0;
    second.on("/svc", [&](const FakeRequest& r) {
        // The description names the second server as the place to post to, so where a call ends up
        // shows which description is in use.
        if (r.method == "GET") return FakeReply{200, description(second.url(QStringLiteral("/svc"))), "text/xml"};
        ++posts;
        return FakeReply{200, reply(QStringLiteral("Send"), QStringLiteral("<SendResult>false</SendResult>")), "text/xml"};
    });
    ws->loadWSDL(second.url(QStringLiteral("/svc?singleWsdl")));
    // The count includes the load() above, so 2 means that the second description has arrived.
    ASSERT_TRUE(pumpUntil([&] { return seen.loads == 2; }));
    auto token = call(QStringLiteral("x"));
    ASSERT_TRUE(pumpUntil([&] { return seen.has(token); }));
    EXPECT_EQ(seen.of(token), QStringLiteral("result: false"));
    EXPECT_EQ(posts, 1);
    // The first server did answer a GET for its description, but only posts are recorded, so an
    // empty list means no call went to the old address.
    EXPECT_TRUE(requests.isEmpty());
}
