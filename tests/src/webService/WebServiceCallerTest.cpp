/*
 * Drives callers of an echo operation against a local test server and checks the events they
 * raise, the data they keep and the cache they read and write. A small caller class sends a text
 * and stores what comes back, while a listener object writes down each event as a short text, so a
 * test can compare a whole sequence at once. The fixture points the shared connection at its own
 * server and clears the cache key prefixes before each test, since both are global state. Time is
 * moved by hand through the runtime clock, which decides reply ages, retry delays and connection
 * failures; pumping and settling let network replies arrive.
 */
#include <gtest/gtest.h>

#include <array>

#include "Constants.h"
#include "dataManager/SavedDatas2.h"
#include "runtime/core/Error.h"
#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"
#include "support/LiveObjectCheck.h"
#include "webService/WebEvent.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/webCallers/WebServiceCaller.h"

using namespace soaptest;

namespace {

// In milliseconds, the unit in which the runtime clock is read and advanced.
constexpr double kMinute = 60000;

// A caller of the server's echo: its reply is the text it sent. It can be told to find the
// reply unreadable, and it counts what it parsed.
class EchoTextReq : public WebServiceCaller {
    RT_OBJECT("tests::EchoTextReq")
public:
    // By default a cached reply may stand in when the server fails, but the server is asked first.
    // Setting the second switch lets a recent enough cached reply answer without a request; the
    // date moves the limit of what counts as recent.
    explicit EchoTextReq(bool offlineDataIsOK = true, bool justLoadOffline = false, rt::Ref<rt::Date> offlineDate = {})
        : WebServiceCaller(QStringLiteral("EchoText"), offlineDataIsOK, justLoadOffline, std::move(offlineDate)) {}
    void load(const rt::Value& text) { loadParams({text}); }
    QString data;
    bool unreadable = false;

protected:
    // Throwing here is how a reply is declared unreadable: the caller then reports failure code 2
    // and the reply is not cached. The data is assigned after the check, so an unreadable reply
    // leaves the earlier text in place.
    void manageData(const rt::Ref<rt::Array>& reply) override {
        if (unreadable) throw rt::TypeError(QStringLiteral("not a text"));
        data = reply->at(0).toString();
    }
};

// The same echo standing for an operation that changes something on the server.
class ChangeReq : public EchoTextReq {
    RT_OBJECT("tests::ChangeReq")
public:
    using EchoTextReq::EchoTextReq;

protected:
    // Enough to rule out completion from the cache, even when both offline switches passed to the
    // constructor are on.
    bool changesServer() const override { return true; }
};

// A caller of a list operation, to see an empty reply arrive as data.
class EchoListReq : public WebServiceCaller {
    RT_OBJECT("tests::EchoListReq")
public:
    EchoListReq() : WebServiceCaller(QStringLiteral("EchoList"), true, false) {}
    // The single argument is itself an empty array, so the echoed list has no elements. The data
    // reference starts out null, which lets a test tell an empty reply from one that was not
    // delivered.
    void load() { loadParams({rt::Value(rt::make<rt::Array>())}); }
    rt::Ref<rt::Array> data;

protected:
    void manageData(const rt::Ref<rt::Array>& reply) override { data = reply; }
};

// What a page and the login manager hear from one caller, in order.
class Heard {
public:
    // The listeners capture a bare pointer to this object, so it must stay where it was built and
    // unregister before it goes. The ids are kept in the order complete, unload, failure, and the
    // destructor relies on those positions.
    explicit Heard(WebServiceCaller& caller) : caller_(&caller) {
        own_ = {caller.addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { lines << QStringLiteral("complete"); }),
                caller.addEventListener(rt::Event::UNLOAD, [this](rt::Event&) { lines << QStringLiteral("unload"); }),
                caller.addEventListener(WebEvent::NO_CONNECTTION,
                                        [this](rt::Event& e) { lines << describe(QStringLiteral("failure"), e); })};
        // The global dispatcher is shared by all callers, so a failure of another caller alive at
        // the same time would be written down here too.
        global_ = WebServiceCaller::globalEventDispatcher().addEventListener(
            WebEvent::NO_CONNECTTION, [this](rt::Event& e) { lines << describe(QStringLiteral("global failure"), e); });
    }
    ~Heard() {
        WebServiceCaller::globalEventDispatcher().removeEventListener(WebEvent::NO_CONNECTTION, global_);
        caller_->removeEventListener(rt::Event::COMPLETE, own_[0]);
        caller_->removeEventListener(rt::Event::UNLOAD, own_[1]);
        caller_->removeEventListener(WebEvent::NO_CONNECTTION, own_[2]);
    }
    QString text() const { return lines.join(QStringLiteral(", ")); }
    QStringList lines;

private:
    static QString describe(const QString& what, rt::Event& e) {
        // The cast is unchecked; it holds because this function is used just for the connection
        // failure event, which carries the code. A code of 2 becomes "failure 2" or "global
        // failure 2", depending on the listener.
        auto& w = static_cast<WebEvent&>(e);
        return what + QStringLiteral(" %1").arg(w.connectionProblemCode);
    }
    // A counted reference keeps the caller alive until the destructor has removed the listeners.
    // The listeners hold no reference back, so this forms no cycle.
    rt::Ref<WebServiceCaller> caller_;
    std::array<quint64, 3> own_{};
    quint64 global_ = 0;
};

// Every test also checks that no caller outlives it once the test lets go of it, whatever the
// request ended with.
class CallerTest : public testenv::LiveObjectCheck, public ::testing::Test {
protected:
    // The connection and the two key indexes outlive a single test, so each test starts by
    // resetting them. Without that, a prefix such as "ali_" left by one test would hide the
    // replies cached by the next.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        myWebService::resetConnectin(server.address);
        WebServiceSaver::changeGlobalIndex1();
        WebServiceSaver::changeGlobalIndex2();
    }
    // Loads and waits for the request to end, one way or the other.
    void loadAndWait(EchoTextReq& caller, Heard& heard, const rt::Value& text) {
        // The count is taken before the load because a cached reply can complete the caller inside
        // that call. A bare "failure" line does not end the wait, since the global failure and
        // unload follow it. The short settle afterwards picks up lines that come after the first
        // closing one, as in "unload, global failure 0". A failed assertion here leaves this
        // helper but not the test that called it.
        const int before = heard.lines.size();
        caller.load(text);
        ASSERT_TRUE(pumpUntil([&] {
            return heard.lines.size() > before && (heard.lines.last() == QLatin1String("complete") || heard.lines.last() == QLatin1String("unload") ||
                                                   heard.lines.last().startsWith(QLatin1String("global")));
        }));
        settle(20);
    }
    // A reply put in the cache as the caller class would have saved it, now. The store answers
    // a save still on its way to the file whatever its age, so the test waits for the write.
    void cache(const WebServiceCaller& as, const QString& text, const QString& reply) {
        // Argument and reply are both wrapped in one-element arrays, matching what load sends and
        // what manageData reads at index 0. The caller passed in serves to form the key and is not
        // loaded.
        WebServiceSaver::save(as, *rt::Array::of({rt::Value(text)}), rt::Value(rt::Array::of({rt::Value(reply)})));
        ASSERT_TRUE(SavedDatas2::finishWrites());
    }

    OfficeServer server;
};

}  // namespace

TEST_F(CallerTest, ARecentCachedReplyAnswersBeforeLoadReturnsAndNothingIsSent) {
    auto first = rt::make<EchoTextReq>();
    Heard heardFirst(*first);
    loadAndWait(*first, heardFirst, rt::Value(QStringLiteral("hello")));
    EXPECT_EQ(first->data, QStringLiteral("hello"));

    // With the server stopped, completion can come from nowhere but the cache. The text is
    // compared straight after load, without pumping, which proves the answer came within the call;
    // the missing token shows no request was started.
    server.stop();
    auto again = rt::make<EchoTextReq>(true, true);
    Heard heard(*again);
    again->load(rt::Value(QStringLiteral("hello")));
    EXPECT_EQ(heard.text(), QStringLiteral("complete"));
    EXPECT_EQ(again->data, QStringLiteral("hello"));
    EXPECT_FALSE(again->myToken);
}

TEST_F(CallerTest, TheAgeLimitIsFixedWhenTheSwitchIsSetAndNeverLifted) {
    auto probe = rt::make<EchoTextReq>();
    // The cached text differs from the request on purpose: the server would echo "k", so reading
    // "cached" or "k" tells which side answered.
    cache(*probe, QStringLiteral("k"), QStringLiteral("cached"));

    // Made now, loaded much later: replies saved up to five minutes before it was made count.
    auto madeEarly = rt::make<EchoTextReq>(true, true);
    // Say the reply is saved and the caller made at minute 0: its limit is minute -5. At minute 60
    // the reply is an hour old but still newer than that limit, so it counts.
    rt::Clock::advance(60 * kMinute);
    Heard early(*madeEarly);
    madeEarly->load(rt::Value(QStringLiteral("k")));
    EXPECT_EQ(early.text(), QStringLiteral("complete"));
    EXPECT_EQ(madeEarly->data, QStringLiteral("cached"));

    // Switched on twice in a row, the limit is still five minutes before the last switch: the
    // hour-old reply does not count and the server answers.
    auto twice = rt::make<EchoTextReq>();
    // Made at minute 60, this caller gets a limit of minute 55, and the reply from minute 0 falls
    // before it.
    twice->setJustLoadOffline(true);
    twice->setJustLoadOffline(true);
    Heard heardTwice(*twice);
    loadAndWait(*twice, heardTwice, rt::Value(QStringLiteral("k")));
    EXPECT_EQ(heardTwice.text(), QStringLiteral("complete"));
    EXPECT_EQ(twice->data, QStringLiteral("k"));

    // A caller made with a limit of ten minutes keeps that length when the switch is set.
    auto ownLimit = rt::make<EchoTextReq>(true, false, rt::Date::fromTime(rt::Clock::now() - 10 * kMinute));
    // The reply is saved at minute 60 and the switch set at minute 68. Ten minutes back gives a
    // limit of 58, which admits the reply; the default five would give 63, and the server would
    // have echoed "k2" instead.
    cache(*probe, QStringLiteral("k2"), QStringLiteral("eight minutes old"));
    rt::Clock::advance(8 * kMinute);
    ownLimit->setJustLoadOffline(true);
    Heard own(*ownLimit);
    ownLimit->load(rt::Value(QStringLiteral("k2")));
    EXPECT_EQ(own.text(), QStringLiteral("complete"));
    EXPECT_EQ(ownLimit->data, QStringLiteral("eight minutes old"));
}

TEST_F(CallerTest, WhenTheServerIsGoneACachedReplyOfAnyAgeAnswersOrThePageHearsUnload) {
    auto caller = rt::make<EchoTextReq>();
    Heard heard(*caller);
    loadAndWait(*caller, heard, rt::Value(QStringLiteral("week old")));
    rt::Clock::advance(7 * 24 * 60 * kMinute);
    server.stop();

    heard.lines.clear();
    // Cleared so that the text found afterwards must have been filled in again from the cache, not
    // left over from the first load.
    caller->data.clear();
    loadAndWait(*caller, heard, rt::Value(QStringLiteral("week old")));
    EXPECT_EQ(heard.text(), QStringLiteral("complete"));
    EXPECT_EQ(caller->data, QStringLiteral("week old"));

    // Nothing was saved under this argument, so the fallback finds nothing. A caller that accepts
    // offline data gets unload in place of a failure event of its own, while the global listeners
    // still hear the failure.
    heard.lines.clear();
    loadAndWait(*caller, heard, rt::Value(QStringLiteral("never loaded")));
    EXPECT_EQ(heard.text(), QStringLiteral("unload, global failure 0"));
}

TEST_F(CallerTest, ACallerWithoutOfflineDataHearsTheFailureItselfBeforeUnload) {
    auto caller = rt::make<EchoTextReq>(false, false);
    Heard heard(*caller);
    server.stop();
    // No pumping is needed: advancing the clock runs the connection timeout, and the events are
    // raised before that call returns. The stored error has no token because the operation itself
    // was not sent.
    caller->load(rt::Value(QStringLiteral("x")));
    rt::Clock::advance(5000);  // the description cannot be loaded
    EXPECT_EQ(heard.text(), QStringLiteral("failure 0, global failure 0, unload"));
    ASSERT_TRUE(caller->connectinError);
    EXPECT_FALSE(caller->connectinError->token);
}

TEST_F(CallerTest, AReplyTheCallerCannotReadIsNotCachedAndThePageHearsTheFailure) {
    auto caller = rt::make<EchoTextReq>();
    caller->unreadable = true;
    Heard heard(*caller);
    loadAndWait(*caller, heard, rt::Value(QStringLiteral("odd")));
    EXPECT_EQ(heard.text(), QStringLiteral("unload, global failure 2"));

    // The caller can read again, so a reply wrongly saved by the first load would complete it
    // here.
    caller->unreadable = false;
    server.stop();
    heard.lines.clear();
    loadAndWait(*caller, heard, rt::Value(QStringLiteral("odd")));
    EXPECT_EQ(heard.text(), QStringLiteral("unload, global failure 0"));  // nothing was kept to fall back on

    auto strict = rt::make<EchoTextReq>(false, false);
    strict->unreadable = true;
    Heard heardStrict(*strict);
    // The fixture's server is stopped by now, and this part needs a reply that arrives and cannot
    // be read: code 2, not the code 0 of a lost connection.
    OfficeServer another;
    myWebService::resetConnectin(another.address);
    loadAndWait(*strict, heardStrict, rt::Value(QStringLiteral("odd")));
    EXPECT_EQ(heardStrict.text(), QStringLiteral("failure 2, global failure 2, unload"));
}

TEST_F(CallerTest, AnOperationThatChangesTheServerNeverCompletesFromTheCache) {
    // Both switches would let an ordinary caller answer from the cache. This one goes to the
    // server, and once that is stopped it fails in the same order as a caller without offline
    // data.
    auto change = rt::make<ChangeReq>(true, true);
    Heard heard(*change);
    loadAndWait(*change, heard, rt::Value(QStringLiteral("archive 7")));
    EXPECT_EQ(heard.text(), QStringLiteral("complete"));

    server.stop();
    heard.lines.clear();
    loadAndWait(*change, heard, rt::Value(QStringLiteral("archive 7")));
    EXPECT_EQ(heard.text(), QStringLiteral("failure 0, global failure 0, unload"));
}

TEST_F(CallerTest, OnlyTheReplyOfTheLastLoadCompletesTheCaller) {
    auto caller = rt::make<EchoTextReq>(false, false);
    Heard heard(*caller);
    caller->load(rt::Value(QStringLiteral("first")));
    caller->load(rt::Value(QStringLiteral("second")));
    ASSERT_TRUE(pumpUntil([&] { return !heard.lines.isEmpty(); }));
    // Gives the reply to "first" time to arrive as well; were it accepted, a second "complete"
    // would show up in the text.
    settle();
    EXPECT_EQ(heard.text(), QStringLiteral("complete"));
    EXPECT_EQ(caller->data, QStringLiteral("second"));

    // A request still in flight when a newer load is answered from the cache is dropped: its
    // reply must not complete the caller a second time with older data.
    auto probe = rt::make<EchoTextReq>();
    cache(*probe, QStringLiteral("newer"), QStringLiteral("from the cache"));
    auto mixed = rt::make<EchoTextReq>();
    Heard heardMixed(*mixed);
    // This request is still on its way when the cached "newer" completes the caller within the
    // load below. The longer settle then leaves room for the late echo, which would overwrite the
    // data with "older".
    mixed->load(rt::Value(QStringLiteral("older")));
    mixed->setJustLoadOffline(true);
    mixed->load(rt::Value(QStringLiteral("newer")));
    settle(300);
    EXPECT_EQ(heardMixed.text(), QStringLiteral("complete"));
    EXPECT_EQ(mixed->data, QStringLiteral("from the cache"));

    auto list = rt::make<EchoListReq>();
    bool done = false;
    list->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { done = true; });
    list->load();
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    ASSERT_TRUE(list->data);
    EXPECT_EQ(list->data->length(), 0);  // an empty reply is data
}

TEST_F(CallerTest, ACancelledCallerIsNeitherSentNorCalledBack) {
    // A new address drops the loaded service description, so the first load has to wait for the
    // connection. Cancelling during that wait must also take the caller out of the queue, which
    // the second caller's successful load then puts to the test.
    OfficeServer fresh;
    myWebService::resetConnectin(fresh.address);
    auto waiting = rt::make<EchoTextReq>();
    Heard heard(*waiting);
    waiting->load(rt::Value(QStringLiteral("x")));
    EXPECT_FALSE(myWebService::isitConnected());
    waiting->cansel();
    auto other = rt::make<EchoTextReq>();
    Heard heardOther(*other);
    loadAndWait(*other, heardOther, rt::Value(QStringLiteral("y")));
    settle();
    EXPECT_EQ(heard.text(), QStringLiteral(""));
    EXPECT_FALSE(waiting->myToken);

    RefusingServer dead;
    myWebService::resetConnectin(dead.address());
    waiting->load(rt::Value(QStringLiteral("x")));
    waiting->cansel();
    // Past the 5000 ms after which an uncancelled load reports that the description could not be
    // loaded, so silence here means the cancel held.
    rt::Clock::advance(6000);
    settle();
    EXPECT_EQ(heard.text(), QStringLiteral(""));
}

TEST_F(CallerTest, ReLoadRepeatsTheLastRequestLaterOrAtOnceAndCanselStopsIt) {
    auto caller = rt::make<EchoTextReq>(false, false);
    int completions = 0;
    caller->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completions; });
    caller->load(rt::Value(QStringLiteral("again")));
    ASSERT_TRUE(pumpUntil([&] { return completions == 1; }));

    caller->reLoad();
    // Without an argument the delay is 20000 ms: one millisecond short nothing is sent, and the
    // next one sends it.
    rt::Clock::advance(19999);
    settle();
    EXPECT_EQ(completions, 1);
    rt::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([&] { return completions == 2; }));

    // Counted from here, the first timer would fire at 20000 ms. The second call at 10000 moves
    // that to 30000, so the check at 20000 still finds two completions.
    caller->reLoad(20000);
    rt::Clock::advance(10000);
    caller->reLoad(20000);  // replaces the first
    rt::Clock::advance(10000);
    settle();
    EXPECT_EQ(completions, 2);
    rt::Clock::advance(10000);
    ASSERT_TRUE(pumpUntil([&] { return completions == 3; }));

    // A zero delay needs no clock step, only pumping for the reply.
    caller->reLoad(0);
    ASSERT_TRUE(pumpUntil([&] { return completions == 4; }));

    caller->reLoad();
    caller->cansel();
    rt::Clock::advance(30000);
    settle();
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(caller->data, QStringLiteral("again"));
}

TEST_F(CallerTest, CacheKeysSeparateUsersPositionsAndServersAndTreatNullLikeEmpty) {
    auto caller = rt::make<EchoTextReq>();
    const rt::Ref<rt::Array> argsList = rt::Array::of({rt::Value(QStringLiteral("a")), rt::Value::null(), rt::Value(3)});
    const rt::Array& args = *argsList;
    const QString plain = WebServiceSaver::keyOf(*caller, args);
    // The key starts with the class name, not the operation name "EchoText", then lists the
    // arguments joined by asterisks and ends with the server address. Null and an empty string
    // both leave nothing between two asterisks, hence "a**3".
    EXPECT_EQ(plain, QStringLiteral("EchoTextReq:a**3:") + server.address);
    EXPECT_EQ(WebServiceSaver::keyOf(*caller, *rt::Array::of({rt::Value(QStringLiteral("a")), rt::Value(QStringLiteral("")), rt::Value(3)})),
              plain);

    WebServiceSaver::save(*caller, args, rt::Value(rt::Array::of({rt::Value(QStringLiteral("ali's"))})));
    WebServiceSaver::changeGlobalIndex1(QStringLiteral("ali"));
    EXPECT_TRUE(WebServiceSaver::load(*caller, args).isNull());
    // Saved while just the first index is set, so it belongs to the "ali_" key. Setting the second
    // index hides it, and clearing that index brings it back; clearing the first as well uncovers
    // the reply saved without a prefix.
    WebServiceSaver::save(*caller, args, rt::Value(rt::Array::of({rt::Value(QStringLiteral("ali in 12"))})));
    WebServiceSaver::changeGlobalIndex2(QStringLiteral("12"));
    EXPECT_TRUE(WebServiceSaver::load(*caller, args).isNull());
    EXPECT_EQ(WebServiceSaver::keyOf(*caller, args), QStringLiteral("ali_12_") + plain);
    WebServiceSaver::changeGlobalIndex2();
    EXPECT_EQ(show(WebServiceSaver::load(*caller, args)), QStringLiteral("[\"ali in 12\"]"));
    WebServiceSaver::changeGlobalIndex1();
    EXPECT_EQ(show(WebServiceSaver::load(*caller, args)), QStringLiteral("[\"ali's\"]"));

    // The address is global, so it is put back at the end. The check in between is an EXPECT,
    // which lets the test run on to that line even when it fails.
    const QString saved = Constants::IP;
    Constants::IP = QStringLiteral("elsewhere:80");
    EXPECT_TRUE(WebServiceSaver::load(*caller, args).isNull());
    Constants::IP = saved;
}
