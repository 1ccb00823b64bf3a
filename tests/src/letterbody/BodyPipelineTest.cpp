// The letter-body pipeline against the stand-in office server on the virtual clock: stored
// copies fresh and old, rendering polled once a second, the download, what is stored and when,
// and every way it fails. The server's test operation makes rendering endless, failing, without a
// job or handing out something that is not a PDF.
#include <gtest/gtest.h>

#include <QFile>

#include "Lang.h"
#include "delmora/pages/BodyManager.h"
#include "delmora/pages/BodyManagerEvent.h"
#include "delmora/pages/BodyStorageManager.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"
#include "src/letterbody/LetterServerSupport.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

/// What one caller of the pipeline heard.
struct Heard {
    // Percentages in the order they arrived, so a test can compare neighbours and see both halves
    // of the work.
    std::vector<double> progress;
    QStringList failures;
    std::vector<rt::Ref<rt::File>> files;
    QStringList urls;
    // Progress alone does not count as an end. A caller that was replaced or forgotten therefore
    // stays not ended, which several tests rely on.
    bool ended() const { return !failures.isEmpty() || !files.empty(); }

    // The three callbacks keep a plain pointer to this object, so it must stay alive and in place
    // as long as the manager can still call it. The fixture's TearDown swaps the callbacks out
    // before the next test drives the clock.
    BodyManager::Callback complete() {
        return [this](BodyManagerEvent& e) {
            files.push_back(e.pdfFile);
            urls << e.url;
        };
    }
    BodyManager::Callback fail() {
        return [this](BodyManagerEvent& e) { failures << e.errorText; };
    }
    BodyManager::Callback proccess() {
        return [this](BodyManagerEvent& e) { progress.push_back(e.precent); };
    }
    // With a fresh enough stored copy the complete callback runs inside this call, so a result can
    // be there before the clock moves. Pass false for `useCache` to force a real request.
    void ask(const QString& letter, bool useCache = true) { BodyManager::getThisRefer(letter, complete(), fail(), proccess(), useCache); }
};

// A file that cannot be opened reads as empty, so a content check fails with a message instead of
// stopping the run. The reference itself must not be null.
QByteArray bytesOf(const rt::Ref<rt::File>& f) {
    QFile file(f->nativePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A copy of the letter stored `minutesAgo` minutes ago, with the given content.
rt::Ref<rt::File> storeCopy(const QString& letter, double minutesAgo, const QByteArray& content = "%PDF-1.4 old copy") {
    // Saving through the real manager creates both the file and its entry, so only the age has to
    // be made up afterwards.
    rt::Ref<rt::File> file = BodyStorageManager::saveTheseBytes(rt::ByteArray::fromBytes(content), letter);
    auto entry = BodyStorageManager::bodyStorage()->data()->get(letter).toObject();
    // Dates are in milliseconds: a copy 60 minutes old is put back by 60 * 60000 = 3600000. Only
    // the entry changes; the file on disk keeps its own time.
    entry->set(BodyStorageManager::s_date, rt::Value(rt::Date::nowTime() - minutesAgo * 60000));
    return file;
}

// Works only after the language file is loaded in SetUpTestSuite, so call it from a test body and
// not from a static initialiser.
QString t(const char* key) { return Lang::t(QLatin1String(key)); }

struct BodyPipelineTest : ::testing::Test {
    // One server serves the whole suite. What a test changes on it, such as the rendering mode,
    // lasts into the next test unless it is set back.
    static void SetUpTestSuite() {
        Lang::load(QStringLiteral("Data/language.xml"));
        server = new soaptest::OfficeServer();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a server, a ticket or letters.
        ASSERT_TRUE(server->running());
        ASSERT_TRUE(lettertest::signIn(*server));
        // The previous test may have left rendering endless or failing; each test starts from the
        // normal mode and changes it itself.
        lettertest::renderBodies(QStringLiteral("normal"));
        letters = lettertest::inbox(6);
        ASSERT_GE(letters.size(), 4u);
    }
    void TearDown() override {
        // Leave the pipeline idle for the next test: a new letter code closes any work.
        BodyManager::getThisRefer(QStringLiteral("none"), nullptr, nullptr, nullptr);
        // Comes after the request for "none", so no callback is left when the next test begins.
        BodyManager::forgetMe();
        // This flag is static and outlives the test. The request for "none" was not waited for, so
        // the idle state is set by hand.
        BodyManager::lastRequestCompleted = true;
        myWebService::setTicket(QString());
    }
    /// A letter code not used by any other test of the program.
    QString letter(int i) const { return letters[size_t(i)]->letterGlobalCode(); }

    std::vector<rt::Ref<InboxModel>> letters;
    static inline soaptest::OfficeServer* server = nullptr;
};

}  // namespace

TEST_F(BodyPipelineTest, RendersPollsDownloadsAndStoresAPdfWithProgressInWholeNumbersFromZeroToHundred) {
    const QString code = letter(0);
    Heard heard;
    // The stored copy is bypassed, because one left by another test could answer at once and
    // nothing would be rendered.
    heard.ask(code, false);
    // Waiting for either outcome lets a failed run stop here quickly; the next check then prints
    // the failure texts.
    ASSERT_TRUE(runUntil([&] { return heard.ended(); }));
    ASSERT_EQ(heard.files.size(), 1u) << heard.failures.join(u';').toStdString();
    EXPECT_TRUE(bytesOf(heard.files[0]).startsWith("%PDF-"));
    EXPECT_EQ(heard.urls[0], heard.files[0]->url()) << "a phone gets the file URL";
    // The file handed to the caller must be the very one recorded in the store, not a temporary
    // beside it.
    EXPECT_EQ(BodyStorageManager::loadThisRefer(code)->nativePath(), heard.files[0]->nativePath());

    ASSERT_FALSE(heard.progress.empty());
    bool rendering = false, downloading = false;
    for (size_t i = 0; i < heard.progress.size(); ++i) {
        const double p = heard.progress[i];
        EXPECT_EQ(p, std::floor(p));
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
        if (i > 0) {
            EXPECT_GE(p, heard.progress[i - 1]) << "progress never goes back";
        }
        // 50 already belongs to the download: a 25 marks rendering as seen, a 50 marks
        // downloading. Both must turn up, so a jump straight to the second half fails.
        rendering |= p < 50;
        downloading |= p >= 50;
    }
    EXPECT_TRUE(rendering) << "the server's rendering is the first half";
    EXPECT_TRUE(downloading) << "the download is the second half";
    EXPECT_TRUE(BodyManager::lastRequestCompleted);
}

TEST_F(BodyPipelineTest, AStoredCopyIsServedByAgeAndUseCache) {
    struct Case {
        const char* name;
        double minutesAgo;
        bool useCache;
        bool servedAtOnce;  // during the call, without the server
    };
    // Thirty days are 30 * 24 * 60 = 43200 minutes. The two cases near the limit keep five minutes
    // away from it, so the time that passes between storing and asking cannot tip them over.
    const Case cases[] = {
        {"fresh copy", 60, true, true},
        {"copy just under thirty days", 43200 - 5, true, true},
        {"copy over thirty days", 43200 + 5, true, false},
        {"fresh copy, reload past it", 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = letter(1);
        // All cases use the same letter; storing again replaces what the case before left, so each
        // starts with one copy of known age.
        rt::Ref<rt::File> old = storeCopy(code, c.minutesAgo);
        Heard heard;
        heard.ask(code, c.useCache);
        // The clock has not moved since the call, so a file present now can only have been
        // delivered during it.
        if (c.servedAtOnce) {
            ASSERT_EQ(heard.files.size(), 1u);
            EXPECT_EQ(heard.files[0]->nativePath(), old->nativePath());
            EXPECT_TRUE(BodyManager::lastRequestCompleted);
            continue;
        }
        EXPECT_TRUE(heard.files.empty()) << "the server is asked first";
        ASSERT_TRUE(runUntil([&] { return heard.ended(); }));
        ASSERT_EQ(heard.files.size(), 1u);
        // A different path together with the vanished old file shows that the copy was replaced
        // and not written over or kept twice.
        EXPECT_NE(heard.files[0]->nativePath(), old->nativePath()) << "the new PDF replaces the stored one";
        EXPECT_FALSE(old->exists());
        EXPECT_TRUE(bytesOf(heard.files[0]).startsWith("%PDF-1."));
    }
}

TEST_F(BodyPipelineTest, TheSameLetterAskedAgainJoinsTheRunningRequestAndOnlyTheNewestCallerHears) {
    const QString code = letter(2);
    Heard first, second;
    first.ask(code, false);
    // Gives the first request time to get under way, so the second call meets a running one.
    runFor(300);
    second.ask(code, true);
    ASSERT_TRUE(runUntil([&] { return second.ended(); }));
    EXPECT_EQ(second.files.size(), 1u);
    EXPECT_FALSE(first.ended()) << "the first caller was replaced";
    // Each save gets a new file name. A second request still running in the background would
    // change this path within the next three seconds.
    const auto stored = BodyStorageManager::loadThisRefer(code);
    runFor(3000);
    EXPECT_EQ(BodyStorageManager::loadThisRefer(code)->nativePath(), stored->nativePath()) << "one request, one file";
}

TEST_F(BodyPipelineTest, StatusPollsWaitForBothTheTickAndTheAnswer) {
    lettertest::renderBodies(QStringLiteral("endless"));
    Heard heard;
    heard.ask(letter(3), false);
    ASSERT_TRUE(runUntil([&] { return !heard.progress.empty(); }, 10));
    // Answers arrive in milliseconds: without the tick the next poll would go out at once.
    runFor(5000, 10);
    // One answer has been heard already and five seconds add about five more, which makes six. The
    // bounds leave one to either side for timing.
    EXPECT_GE(heard.progress.size(), 5u);
    EXPECT_LE(heard.progress.size(), 7u) << "at most one poll a second";
    // Rendering fills the range from 0 to 50, and this mode keeps reporting half of the work done:
    // half of 50 is 25.
    for (double p : heard.progress) EXPECT_EQ(p, 25) << "endless rendering stays at half its 50";
    EXPECT_FALSE(heard.ended()) << "polling has no time limit";
}

TEST_F(BodyPipelineTest, FailuresEndInTheStoredCopyOrTheirOwnText) {
    struct Case {
        const char* name;
        QString mode;
        bool withOldCopy;
        QString failure;  // empty: the old copy is delivered
    };
    // The server's own message has to reach the user unchanged, so it is compared letter for
    // letter.
    const QString serverText = QString::fromUtf16(u"تهیه فایل متن نامه ممکن نشد.");
    // The first two cases have an old copy on purpose: getting the failure text in spite of it
    // proves that the copy was not used. The last two differ only in whether a copy exists.
    const Case cases[] = {
        {"no job: no stored copy is tried", QStringLiteral("noJob"), true, t("pdf_error")},
        {"server error: no stored copy is tried", QStringLiteral("failing"), true, serverText},
        {"not a PDF, no copy", QStringLiteral("notPdf"), false, t("unable_to_complete_download")},
        {"not a PDF, the old copy kept and shown", QStringLiteral("notPdf"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lettertest::renderBodies(c.mode);
        const QString code = letter(3);
        auto entries = BodyStorageManager::bodyStorage()->data();
        // Clears the entry left by the case before, otherwise the case without a copy would find
        // one.
        entries->set(code, rt::Value::undefined());
        // 43200 * 2 minutes are sixty days, past the thirty-day limit. The copy is therefore not
        // served at once and the server is asked, although the cache is allowed.
        rt::Ref<rt::File> old = c.withOldCopy ? storeCopy(code, 43200 * 2, "%PDF-1.4 kept") : nullptr;
        Heard heard;
        heard.ask(code, true);
        ASSERT_TRUE(runUntil([&] { return heard.ended(); }));
        if (c.failure.isEmpty()) {
            ASSERT_EQ(heard.files.size(), 1u);
            EXPECT_EQ(bytesOf(heard.files[0]), "%PDF-1.4 kept");
        } else {
            // Comparing whole lists also proves that the failure was reported just once.
            EXPECT_EQ(heard.failures, QStringList{c.failure});
            EXPECT_TRUE(heard.files.empty());
        }
        if (old) {
            EXPECT_EQ(bytesOf(BodyStorageManager::loadThisRefer(code)), "%PDF-1.4 kept") << "a failure never replaces the copy";
        }
        EXPECT_TRUE(BodyManager::lastRequestCompleted);
    }
}

// The path comes escaped as in a URL: the escapes of "?" and "#" stay escaped, so they stay part
// of the file's name instead of starting a query or a fragment.
TEST_F(BodyPipelineTest, AnEscapedPathKeepsItsReservedCharactersInTheFileName) {
    lettertest::renderBodies(QStringLiteral("reservedName"));
    const QString code = letter(1);
    Heard heard;
    heard.ask(code, false);
    ASSERT_TRUE(runUntil([&] { return heard.ended(); }));
    ASSERT_EQ(heard.files.size(), 1u) << heard.failures.join(u';').toStdString() << " " << BodyManager::currentURL.toStdString();
    EXPECT_TRUE(bytesOf(heard.files[0]).startsWith("%PDF-"));
    // Complete unescaping would end the address in "_?#.pdf", and everything from the "?" on would
    // no longer belong to the path.
    EXPECT_TRUE(BodyManager::currentURL.endsWith(QStringLiteral("_%3F%23.pdf"))) << BodyManager::currentURL.toStdString()
        << ": the other escapes are resolved";
}

TEST_F(BodyPipelineTest, AfterAFailureTheSameLetterIsRequestedAgain) {
    const QString code = letter(2);
    lettertest::renderBodies(QStringLiteral("failing"));
    Heard failed;
    // Both requests bypass the cache, so a copy of this letter stored by another test cannot hide
    // the failure or answer the repeat.
    failed.ask(code, false);
    ASSERT_TRUE(runUntil([&] { return failed.ended(); }));
    ASSERT_EQ(failed.failures.size(), 1);
    lettertest::renderBodies(QStringLiteral("normal"));
    Heard again;
    again.ask(code, false);
    // Nothing may be heard during the call itself: the earlier failure is not replayed, a new
    // request starts.
    EXPECT_FALSE(again.ended());
    ASSERT_TRUE(runUntil([&] { return again.ended(); }));
    EXPECT_EQ(again.files.size(), 1u);
}

TEST_F(BodyPipelineTest, AnotherLetterDuringTheDownloadStoresNothingForTheFirst) {
    const QString first = letter(4);
    // Another test may have stored this letter. Without the clearing, the check at the end would
    // find that copy.
    BodyStorageManager::bodyStorage()->data()->set(first, rt::Value::undefined());
    const QString second = letter(5);
    Heard other;
    Heard heard;
    bool switched = false;
    // The progress callback is written out here because it has to start the second request from
    // inside a callback of the first, which the manager must withstand.
    BodyManager::getThisRefer(first, heard.complete(), heard.fail(), [&](BodyManagerEvent& e) {
        // The first progress of the download's half: the stream is open.
        if (e.precent >= 50 && !switched) {
            switched = true;
            other.ask(second, false);
        }
    }, false);
    ASSERT_TRUE(runUntil([&] { return other.ended(); }));
    EXPECT_TRUE(switched);
    EXPECT_FALSE(heard.ended()) << "no result for the abandoned letter";
    // Leaves time for a late save by the abandoned download before looking into the store.
    runFor(2000);
    EXPECT_FALSE(BodyStorageManager::loadThisRefer(first)) << "the abandoned download stored nothing";
    EXPECT_EQ(other.files.size(), 1u);
}

TEST_F(BodyPipelineTest, ACallerThatLeavesHearsNothingButTheBodyIsStillStored) {
    const QString code = letter(4);
    // With the entry cleared, a copy that appears later can only come from this request.
    BodyStorageManager::bodyStorage()->data()->set(code, rt::Value::undefined());
    Heard heard;
    heard.ask(code, false);
    runFor(200);
    BodyManager::forgetMe();
    // No callback will tell of the end any more, so the store and the flag are watched instead.
    ASSERT_TRUE(runUntil([&] { return BodyStorageManager::loadThisRefer(code) && BodyManager::lastRequestCompleted; }));
    EXPECT_FALSE(heard.ended());
    EXPECT_TRUE(bytesOf(BodyStorageManager::loadThisRefer(code)).startsWith("%PDF-"));
}

TEST_F(BodyPipelineTest, AnUnreachableServerEndsInTheStoredCopyOfAnyAgeOrNoInternet) {
    soaptest::RefusingServer refusing;
    // The switch comes after SetUp, because signing in and reading the inbox need the working
    // server.
    lettertest::switchServer(refusing.address());
    for (bool withCopy : {true, false}) {
        SCOPED_TRACE(withCopy ? "an old copy" : "no copy");
        // The suffixes make two codes of their own, so the case without a copy sees neither the
        // copy of the other case nor one from another test.
        const QString code = letter(5) + (withCopy ? QStringLiteral("-a") : QStringLiteral("-b"));
        if (withCopy) storeCopy(code, 43200 * 3, "%PDF-1.4 from last year");
        Heard heard;
        heard.ask(code, true);
        ASSERT_TRUE(runUntil([&] { return heard.ended(); }, 200, 30000));
        if (withCopy) {
            ASSERT_EQ(heard.files.size(), 1u);
            EXPECT_EQ(bytesOf(heard.files[0]), "%PDF-1.4 from last year");
        } else {
            EXPECT_EQ(heard.failures, QStringList{t("no_internet")});
        }
    }
    // The server is shared by the suite, and the next SetUp signs in to it.
    lettertest::switchServer(server->address);
}

TEST(BodyManagerEventTest, KeepsProgressAWholeNumberFromZeroToHundred) {
    // Fractions are cut, not rounded: 37.9 becomes 37. Values outside the range go to its nearest
    // end, as with -4 and 250. Not-a-number fails every comparison, so plain range checks would
    // miss it; it has to end as 0.
    const std::pair<double, double> cases[] = {{37.9, 37}, {-4, 0}, {100.5, 100}, {250, 100}, {0, 0}, {std::nan(""), 0}};
    for (const auto& [given, kept] : cases) EXPECT_EQ(BodyManagerEvent(nullptr, QString(), given).precent, kept) << given;
    EXPECT_EQ(BodyManagerEvent().url, QStringLiteral("")) << "no file, no address";
}
