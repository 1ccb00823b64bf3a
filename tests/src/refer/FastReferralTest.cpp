// The position's fast referrals against the stand-in office server: one tap on a fast command
// refers the letter; a list with nothing in it, or one that cannot be fetched, says so; a send
// that fails is sent again four seconds later on the virtual clock, until it goes through or the
// user stops waiting.
#include <gtest/gtest.h>

#include <vector>

#include "Lang.h"
#include "runtime/time/Clock.h"
#include "src/refer/ReferTestSupport.h"
#include "webService/webCallers/SendEmployeePositionFastRefers.h"

namespace {

/// The test operation that sets how the fast-referral list answers ("normal", "empty" or
/// "failing") and how many of the next fast sends fail as an unreachable server does.
class TestFastRefersReq : public WebServiceCaller {
    RT_OBJECT("tests::TestFastRefersReq")
public:
    TestFastRefersReq() : WebServiceCaller(QStringLiteral("TestFastRefers"), false, false) {}
    void load(const QString& listMode, int failingSends) {
        loadParams({rt::Value(myWebService::ticket()), rt::Value(myWebService::employeePositionId()), rt::Value(listMode),
                    rt::Value(failingSends)});
    }
};

struct FastReferralTest : refertest::ReferScreenTest {
    void TearDown() override {
        // The server lives for the whole suite: the next test finds its fast referrals as they are.
        if (changedServer_) setServer(QStringLiteral("normal"), 0);
        ReferScreenTest::TearDown();
    }
    void setServer(const QString& listMode, int failingSends) {
        changedServer_ = true;
        auto op = rt::make<TestFastRefersReq>();
        EXPECT_TRUE(soaptest::run(*op, [&] { op->load(listMode, failingSends); }));
    }
    /// The first fast command the small window offers, once it offers one.
    static PopButton* firstFastCommand() {
        PopButton* found = nullptr;
        apptest::settleUntil([&] {
            found = nullptr;
            if (PopMenuContenDisplay* column = smallColumn())
                for (PopButton* b : poptest::buttonsOf(*column))
                    if (b->currentFrame() == 23 && !found) found = b;
            return found != nullptr;
        });
        if (found) apptest::settle(15);  // the window settles before a tap reaches its rows
        return found;
    }

    /// What became of each attempt of the fast send in progress, on the virtual clock.
    struct Outcome {
        bool sent;
        double atMs;
    };
    std::vector<Outcome> outcomes;
    /// Taps the fast command and follows the send it starts.
    void tapAndFollow(PopButton* command) {
        roottest::tap(command);
        auto& send = ErjaManager::service_SendEmployeePositionFastRefers;
        ASSERT_TRUE(send) << "the tap starts the send";
        send->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { outcomes.push_back({true, rt::Clock::elapsed()}); });
        send->addEventListener(rt::Event::UNLOAD, [this](rt::Event&) { outcomes.push_back({false, rt::Clock::elapsed()}); });
    }

    bool changedServer_ = false;
};

TEST_F(FastReferralTest, AFastReferralGoesWithOneTap) {
    startSignedIn();
    auto letter = aLetter(2);
    ASSERT_TRUE(letter);
    const size_t before = refertest::history(letter->LetterCode).size();
    soaptest::LogCapture log;
    ErjaManager::fastErja(letter);
    const QStringList offered = choices(2);
    ASSERT_GE(offered.size(), 3) << "the back button and the position's fast referrals";
    PopButton* first = firstFastCommand();
    ASSERT_TRUE(first) << "fast referrals show as fast commands";
    look(QStringLiteral("refer-fast-list"));
    roottest::tap(first);
    EXPECT_TRUE(apptest::settleUntil([&] { return refertest::history(letter->LetterCode).size() == before + 1; }));
    EXPECT_TRUE(apptest::settleUntil([&] { return log.contains(QStringLiteral("Hint: ") + Lang::t(QStringLiteral("refer_success"))); }));
}

// Two failed sends, then one that goes through: each repeat leaves four seconds after the failure
// before it (not at once, nor after the twenty seconds other callers wait), the wait box stays up
// meanwhile, and the letter is referred once.
TEST_F(FastReferralTest, AFailedSendIsSentAgainFourSecondsLater) {
    startSignedIn();
    auto letter = aLetter(2);
    ASSERT_TRUE(letter);
    const size_t before = refertest::history(letter->LetterCode).size();
    setServer(QStringLiteral("normal"), 2);
    soaptest::LogCapture log;
    ErjaManager::fastErja(letter);
    PopButton* command = firstFastCommand();
    ASSERT_TRUE(command);
    tapAndFollow(command);
    ASSERT_TRUE(apptest::settleUntil([&] { return !outcomes.empty() && outcomes.back().sent; }, 30000))
        << "the send goes through once the server takes it";

    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0].sent);
    EXPECT_FALSE(outcomes[1].sent);
    for (size_t i = 1; i < outcomes.size(); ++i) {
        const double gap = outcomes[i].atMs - outcomes[i - 1].atMs;
        EXPECT_GE(gap, 4000) << "attempt " << i + 1 << " waits four seconds";
        EXPECT_LT(gap, 6000) << "attempt " << i + 1 << " does not wait much longer";
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Hint: ") + Lang::t(QStringLiteral("no_internet")))) << "the wait box stays while it retries";
    EXPECT_TRUE(apptest::settleUntil([&] { return log.contains(QStringLiteral("Hint: ") + Lang::t(QStringLiteral("refer_success"))); }));
    EXPECT_EQ(refertest::history(letter->LetterCode).size(), before + 1);
}

// The user gives up waiting while a send keeps failing: the back button of the wait box ends the
// repeats, so that a server that comes back later never receives the referral.
TEST_F(FastReferralTest, GivingUpWaitingEndsTheRepeats) {
    startSignedIn();
    auto letter = aLetter(2);
    ASSERT_TRUE(letter);
    const size_t before = refertest::history(letter->LetterCode).size();
    setServer(QStringLiteral("normal"), 1000);
    ErjaManager::fastErja(letter);
    PopButton* command = firstFastCommand();
    ASSERT_TRUE(command);
    tapAndFollow(command);
    ASSERT_TRUE(apptest::settleUntil([&] { return !outcomes.empty(); }));
    look(QStringLiteral("refer-fast-retrying"));
    ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("back")))) << "the wait box offers to stop waiting";
    setServer(QStringLiteral("normal"), 0);
    const double stopped = rt::Clock::elapsed();
    while (rt::Clock::elapsed() - stopped < 9000) apptest::settleStep();  // two periods of the repeat
    EXPECT_EQ(outcomes.size(), 1u) << "nothing more was sent";
    EXPECT_EQ(refertest::history(letter->LetterCode).size(), before);
    EXPECT_FALSE(PopMenu2::isOpen());
}

// A list without a fast referral and a list that cannot be fetched each say so in the small
// window, without a list to choose from.
TEST_F(FastReferralTest, AnEmptyOrUnreachableListSaysSo) {
    startSignedIn();
    auto letter = aLetter(2);
    ASSERT_TRUE(letter);
    struct Case {
        const char* listMode;
        const char* hint;
    };
    // The failing list first: the list caller falls back on a stored reply, and nothing of this
    // sign-in is stored before it.
    const Case cases[] = {{"failing", "no_internet"}, {"empty", "no_fast_refer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listMode);
        setServer(QString::fromLatin1(c.listMode), 0);
        soaptest::LogCapture log;
        ErjaManager::fastErja(letter);
        const QString hint = QStringLiteral("Hint: ") + Lang::t(QString::fromLatin1(c.hint));
        ASSERT_TRUE(apptest::settleUntil([&] { return log.contains(hint); }));
        apptest::settle(20);
        ASSERT_TRUE(PopMenu2::isOpen()) << "the text stays until the user closes it";
        for (PopButton* b : poptest::buttonsOf(*smallColumn())) EXPECT_NE(b->currentFrame(), 23) << "no fast command offered";
        look(QStringLiteral("refer-fast-") + QString::fromLatin1(c.listMode));
        ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("back"))));
        apptest::settleUntil([] { return !PopMenu2::isOpen(); });
    }
}

}  // namespace
