/*
 * Runs URLSaver against a local FileServer and temporary storage folders, and checks what it
 * delivers, what it stores and when it asks the server again. A request ends in LOAD_COMPLETE,
 * from a stored copy, from a download, or from an outdated copy followed by its refresh. Two
 * shared objects keyed by URL link the requests: one holds the location of the copy, the other the
 * time it was stored. Tests wait for the server in real time but move the runtime clock by hand
 * for retries and ages. Storage root, application folder and date limit are process-wide, so the
 * fixture sets them for each test.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "FileServer.h"
#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

namespace {

using storagetest::settle;
using storagetest::waitUntil;

// What one URLSaver reported, in order.
struct Recorder {
    // The handlers write through `this`, so a Recorder must stay in place while its saver can
    // still report. It is attached before load() so that no early event is missed.
    explicit Recorder(URLSaver& saver) {
        saver.addEventListener(URLSaverEvent::LOADING, [this](rt::Event& e) {
            progress.push_back(static_cast<URLSaverEvent&>(e).precent);
        });
        saver.addEventListener(URLSaverEvent::NO_INTERNET, [this](rt::Event&) { ++failures; });
        saver.addEventListener(URLSaverEvent::LOAD_COMPLETE, [this](rt::Event& e) {
            auto& u = static_cast<URLSaverEvent&>(e);
            // Every completion, from a copy or from a download, has to carry full progress.
            EXPECT_EQ(u.precent, 1);
            // Null bytes become an empty array with hasBytes false, which keeps a request without
            // content apart from an empty file.
            completions.push_back({u.loadedBytes ? u.loadedBytes->data() : QByteArray(), u.loadedBytes != nullptr,
                                   u.offlineTarget});
        });
    }
    struct Completion {
        QByteArray bytes;
        bool hasBytes;
        QString target;
        // The target is a file URL; tests that look at the disk need the plain path.
        QString path() const { return QUrl(target).toLocalFile(); }
    };
    std::vector<double> progress;
    int failures = 0;  // NO_INTERNET heard
    std::vector<Completion> completions;
};

// A file that cannot be opened gives a marker text and not an empty array, so a missing file never
// compares equal to an empty one.
QByteArray fileContent(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives each test a fresh server, storage root and application folder, with one picture already
// served. The helpers look past URLSaver at its records and files, so a test can check what was
// stored as well as what was reported.
class URLSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = rt::Paths::storageRoot();
        savedApp_ = rt::Paths::applicationDirectory();
        // Records opened under the old root are let go first, so that later calls read and write
        // them under the temporary one.
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(root_.path());
        rt::Paths::setApplicationDirectory(app_.path());
        // This static value outlives a test, so it is set back before each one; otherwise copies
        // could count as outdated in a test that did not ask for it.
        URLSaver::acceptableDate = 0;
        server.put(u"pictures/logo.png"_qs, "logo bytes, first version");
    }
    void TearDown() override {
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(savedRoot_);
        rt::Paths::setApplicationDirectory(savedApp_);
    }

    // Reads the location recorded for a URL, past the saver; the value is undefined when there is
    // no record.
    static rt::Value copyRecord(const QString& url) {
        return rt::SharedObject::getLocal(u"URLSaverSharedObject"_qs, u"/"_qs)->data()->get(url);
    }
    static rt::Value dateRecord(const QString& url) {
        return rt::SharedObject::getLocal(u"URLSaverSharedObjectForDate"_qs, u"/"_qs)->data()->get(url);
    }
    /// Every file under the storage root, as paths relative to it.
    QStringList storedFiles() const {
        QStringList out;
        // Hidden files are listed too, so a file stored under a name that begins with a dot is
        // also seen.
        QDirIterator it(root_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(root_.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    QString offlines() const { return root_.path() + u"/applicationStorage/offlines"_qs; }
    /// Downloads and stores the URL through a saver of its own.
    Recorder::Completion fetch(const QString& url) {
        // A new saver for each call means that a later fetch of the same URL can share nothing
        // with an earlier one but the stored records and files.
        auto saver = rt::make<URLSaver>();
        Recorder r(*saver);
        saver->load(url);
        EXPECT_TRUE(waitUntil([&] { return !r.completions.empty(); })) << url.toStdString();
        // After a timeout the caller gets an empty result, so its comparisons fail without reading
        // from an empty list.
        return r.completions.empty() ? Recorder::Completion{} : r.completions.back();
    }

    FileServer server;
    QTemporaryDir root_;
    QTemporaryDir app_;
    QString savedRoot_;
    QString savedApp_;
};

TEST_F(URLSaverTest, AFirstRequestDownloadsWithProgressStoresAndDelivers) {
    const QByteArray content(400000, 'p');
    server.put(u"pictures/positions/3.png"_qs, content);
    const QString url = server.url(u"/files/pictures/positions/3.png"_qs);
    server.pieces = 4;
    // Four pieces of 100000 bytes leave at 0, 150, 300 and 450 ms, further apart than the
    // reporting limit, so more than one progress event can get through.
    server.pieceDelayMs = 150;  // progress is reported at most every 100 ms
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);

    // False means that no copy was found and the content must come from the server.
    EXPECT_FALSE(saver->load(url));
    ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
    settle(50);

    ASSERT_GE(r.progress.size(), 2u);
    for (size_t i = 1; i < r.progress.size(); ++i) EXPECT_GE(r.progress[i], r.progress[i - 1]);
    EXPECT_EQ(r.progress.back(), 1);
    ASSERT_EQ(r.completions.size(), 1u);
    const auto& done = r.completions[0];
    EXPECT_EQ(done.bytes, content);
    EXPECT_TRUE(done.path().startsWith(offlines() + u"/"_qs)) << done.target.toStdString();
    EXPECT_EQ(fileContent(done.path()), content);
    EXPECT_EQ(copyRecord(url).toString(), done.target);
    // The record keeps whole milliseconds, so the fraction is cut off. The values can be equal
    // because this test does not move the clock.
    EXPECT_EQ(dateRecord(url).toNumber(), std::floor(rt::Date::nowTime()));
}

TEST_F(URLSaverTest, ALaterRequestIsServedFromTheCopyAlsoAfterARestart) {
    const QString url = server.url(u"/files/pictures/logo.png"_qs);
    const auto first = fetch(url);
    ASSERT_EQ(server.count(u"/files/pictures/logo.png"_qs), 1);
    // Drops the records held in memory, as a restart would, so the next load has to find the copy
    // through what was written to disk.
    rt::SharedObject::releaseAll();

    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    EXPECT_TRUE(saver->load(url));
    ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
    // Progress belongs to downloads; a copy is delivered without it.
    EXPECT_TRUE(r.progress.empty());
    EXPECT_EQ(r.completions[0].bytes, QByteArray("logo bytes, first version"));
    EXPECT_EQ(r.completions[0].target, first.target);
    EXPECT_EQ(server.count(u"/files/pictures/logo.png"_qs), 1) << "nothing downloaded";
    // The weak reference is taken before the only strong one is dropped, so it expires only if
    // nothing else, such as an unfinished read, still holds the saver.
    rt::WeakRef<URLSaver> watch(saver);
    saver = nullptr;
    EXPECT_TRUE(watch.expired()) << "the file it read the copy through does not keep it";
}

TEST_F(URLSaverTest, AnOutdatedCopyIsDeliveredAtOnceThenTheRefreshedOne) {
    const QString url = server.url(u"/files/pictures/logo.png"_qs);
    const auto first = fetch(url);
    rt::Clock::advance(60000);
    server.put(u"pictures/logo.png"_qs, "logo bytes, second version");

    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    auto now = rt::make<rt::Date>();
    // The given date is the oldest acceptable one. The copy was stored 60000 ms before it and is
    // outdated, yet the call returns true because the old content can be delivered at once.
    EXPECT_TRUE(saver->load(url, now.get()));
    ASSERT_TRUE(waitUntil([&] { return r.completions.size() == 2; }));
    EXPECT_EQ(r.completions[0].bytes, QByteArray("logo bytes, first version"));
    EXPECT_EQ(r.completions[1].bytes, QByteArray("logo bytes, second version"));
    // The refresh replaces the file under its old name, so a location handed out earlier now leads
    // to the new content.
    EXPECT_EQ(r.completions[1].target, first.target);
    EXPECT_EQ(fileContent(first.path()), QByteArray("logo bytes, second version"));
    EXPECT_EQ(dateRecord(url).toNumber(), std::floor(now->time()));

    // With the date control on, copies stored before it count as outdated without a date.
    rt::Clock::advance(60000);
    URLSaver::activateDateControll(rt::Date());
    // A second Recorder on the same saver starts empty, so its two completions belong to this
    // request alone.
    Recorder again(*saver);
    EXPECT_TRUE(saver->load(url));
    ASSERT_TRUE(waitUntil([&] { return again.completions.size() == 2; }));
    // One request for the first fetch and one for each of the two refreshes.
    EXPECT_EQ(server.count(u"/files/pictures/logo.png"_qs), 3);
}

TEST_F(URLSaverTest, AFailedFirstDownloadIsTriedAgainEveryTenSecondsUntilItWorks) {
    const QString path = u"/files/pictures/logo.png"_qs;
    server.failNext(path, 2);
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    EXPECT_FALSE(saver->load(server.url(path)));
    ASSERT_TRUE(waitUntil([&] { return server.count(path) == 1; }));
    // The request is counted before its reply is sent. The pause lets the failure arrive, so that
    // the ten seconds run from the present clock time.
    settle(50);
    // 9999 ms must not start the retry and one more must: the limit is exactly 10000 ms.
    rt::Clock::advance(9999);
    settle(50);
    EXPECT_EQ(server.count(path), 1);
    rt::Clock::advance(1);
    ASSERT_TRUE(waitUntil([&] { return server.count(path) == 2; }));
    settle(50);
    EXPECT_TRUE(r.completions.empty());
    rt::Clock::advance(10000);
    ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
    // Two failed attempts and the one that worked.
    EXPECT_EQ(server.count(path), 3);
    EXPECT_EQ(r.completions[0].bytes, QByteArray("logo bytes, first version"));
    EXPECT_EQ(r.failures, 2) << "each failed attempt is reported";
}

TEST_F(URLSaverTest, WithoutAConnectionEachAttemptIsReportedAndCanselStopsTheRetries) {
    const QString path = u"/files/pictures/logo.png"_qs;
    server.failNext(path, 100);
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    saver->load(server.url(path));
    // Each retry is due 10 s after the failure it follows: wait for that failure to be heard
    // before moving the clock, however long the reply takes to come back.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return server.count(path) == attempt && r.failures == attempt; })) << attempt;
        // The clock stays put after the third failure, so cansel() is called while a fourth
        // attempt is still waiting.
        if (attempt < 3) rt::Clock::advance(10000);
    }
    saver->cansel();
    // Long enough for six more attempts if the retries had gone on.
    rt::Clock::advance(60000);
    settle(100);
    EXPECT_EQ(server.count(path), 3);
    EXPECT_EQ(r.failures, 3);
    EXPECT_TRUE(r.completions.empty());

    // Off the network altogether: the same, until it is back.
    server.goOffline();
    auto offline = rt::make<URLSaver>();
    Recorder o(*offline);
    // The query makes this a URL of its own for the saver, while the server ignores it and finds
    // the same file.
    offline->load(server.url(u"/files/pictures/logo.png?offline"_qs));
    ASSERT_TRUE(waitUntil([&] { return o.failures == 1; }));
    // The server is back before the clock moves, so the retry due at ten seconds is the first
    // attempt that can connect.
    server.goOnline();
    // Three of the 100 planned failures are used up; this clears the other 97, or the retry would
    // get a 503.
    server.failNext(path, 0);
    rt::Clock::advance(10000);
    ASSERT_TRUE(waitUntil([&] { return !o.completions.empty(); }));
    EXPECT_EQ(o.failures, 1);

    // A listener that gives up on the first failure stops the retries.
    server.failNext(path, 100);
    // The server counts over the whole test, so the check is made against the count so far. The
    // plain URL has never been stored, only the one with the query, so load() still has to ask the
    // server.
    const int before = server.count(path);
    auto givingUp = rt::make<URLSaver>();
    // The handler takes the variable by reference: a strong reference kept inside the saver's own
    // listener would hold the saver alive. It also cancels in the middle of the failure event, so
    // no retry may be planned after the listeners have run.
    givingUp->addEventListener(URLSaverEvent::NO_INTERNET, [&givingUp](rt::Event&) { givingUp->cansel(); });
    givingUp->load(server.url(path));
    ASSERT_TRUE(waitUntil([&] { return server.count(path) == before + 1; }));
    settle(50);
    rt::Clock::advance(30000);
    settle(100);
    EXPECT_EQ(server.count(path), before + 1);
}

TEST_F(URLSaverTest, ProgressWithoutAnAnnouncedSizeIsUnknownNeverNaN) {
    server.put(u"pictures/big.png"_qs, QByteArray(200000, 'b'));
    server.announceLength = false;
    // Slow pieces make sure that progress is reported while the total is still unknown.
    server.pieceDelayMs = 150;
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    saver->load(server.url(u"/files/pictures/big.png"_qs));
    ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
    // Unknown while the body comes; the last step, when all of it is in, knows its size.
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.front(), URLSaverEvent::unknownProgress);
    // A NaN fails this check, since every comparison with it is false.
    for (double p : r.progress) EXPECT_TRUE(p == URLSaverEvent::unknownProgress || (p >= 0 && p <= 1)) << p;
    EXPECT_EQ(r.completions[0].bytes.size(), 200000);
}

TEST_F(URLSaverTest, AMissingCopyIsForgottenAndDownloadedAgain) {
    const QString url = server.url(u"/files/pictures/logo.png"_qs);
    const auto first = fetch(url);
    // Only the file goes; its record stays and points to nothing, which the next load has to
    // notice.
    QFile::remove(first.path());
    const auto second = fetch(url);
    EXPECT_EQ(second.bytes, QByteArray("logo bytes, first version"));
    // The second request shows that the content came from the server again.
    EXPECT_EQ(server.count(u"/files/pictures/logo.png"_qs), 2);
    EXPECT_EQ(fileContent(second.path()), QByteArray("logo bytes, first version"));
}

TEST_F(URLSaverTest, DistinctUrlsNeverShareACopy) {
    // Both make the same readable name once slashes, colons and "=" are dropped.
    server.put(u"a/b.jpg"_qs, "the picture a/b");
    server.put(u"ab.jpg"_qs, "the picture ab");
    const QString one = server.url(u"/files/a/b.jpg"_qs);
    const QString two = server.url(u"/files/ab.jpg"_qs);
    const auto a = fetch(one);
    const auto b = fetch(two);
    EXPECT_NE(a.target, b.target);
    // The part before the first underscore is made from the readable URL and is equal for both, so
    // what follows it has to tell the two copies apart.
    EXPECT_EQ(QFileInfo(a.path()).fileName().section(u'_', 0, 0), QFileInfo(b.path()).fileName().section(u'_', 0, 0))
        << "the readable part is kept";
    // The records are read from disk again, so the two copies must stay apart there as well.
    rt::SharedObject::releaseAll();
    EXPECT_EQ(fetch(one).bytes, QByteArray("the picture a/b"));
    EXPECT_EQ(fetch(two).bytes, QByteArray("the picture ab"));
}

TEST_F(URLSaverTest, StoredNamesFollowTheUrlAndPdfsGoToTheDocumentsFolder) {
    server.put(u"letters/body 7.pdf"_qs, "%PDF-1.4");
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    // The extension is given in capitals: the choice of folder must not depend on case, and the
    // stored name must keep it as given.
    saver->load(server.url(u"/files/letters/body%207.pdf?id=7"_qs), nullptr, u".PDF"_qs);
    ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
    const QString path = r.completions[0].path();
    EXPECT_EQ(QFileInfo(path).path(), root_.path() + u"/Documents/offlines"_qs);
    const QString name = QFileInfo(path).fileName();
    const QString port = QString::number(QUrl(server.url(u"/"_qs)).port());
    // The scheme, the colon before the port and the slashes are gone from the name.
    EXPECT_TRUE(name.startsWith(u"127.0.0.1"_qs + port + u"filesletters"_qs)) << name.toStdString();
    // The query "?id=7" shows up as "Qid7": the question mark turns into Q and the equals sign is
    // dropped.
    EXPECT_TRUE(name.contains(u"Qid7_"_qs)) << name.toStdString();
    EXPECT_TRUE(name.endsWith(u".PDF"_qs)) << name.toStdString();

    // A long URL keeps the last 100 characters of its readable name.
    QString tail;
    // Thirty groups of nine x and a slash, then thirty x, make 330 characters with 300 x. Short
    // path parts let the server store the file, and with the slashes dropped the last 100
    // characters are all x.
    for (int i = 0; i < 30; ++i) tail += QString(9, u'x') + u'/';
    tail += QString(30, u'x');
    server.put(tail, "long");
    const auto longOne = fetch(server.url(u"/files/"_qs + tail));
    const QString longName = QFileInfo(longOne.path()).fileName();
    EXPECT_EQ(longName.section(u'_', 0, 0), QString(100, u'x'));
}

TEST_F(URLSaverTest, NothingItIsGivenPlacesOrReadsAFileOutsideItsFolders) {
    server.put(u"x.png"_qs, "x");
    struct Case {
        QString url, name, extension;
    };
    // The cases differ in their query, so each is a new URL that must be downloaded and stored,
    // while the server answers all of them with the same file.
    const QString base = server.url(u"/files/x.png"_qs);
    // The names and extensions try to climb out of the folder. From applicationStorage/offlines
    // two steps up lead to the storage root, and a third would leave it.
    const Case cases[] = {
        {base, u"../../../escaped"_qs, QString()},
        {base + u"?a=1"_qs, u"/tmp/absolute"_qs, QString()},
        {base + u"?a=2"_qs, QString(), u"/../../../escaped.sh"_qs},
        {base + u"?a=3"_qs, u".."_qs, u"/.."_qs},
        {base + u"?a=4"_qs, QString(), u"pdf/../../../../escaped"_qs},
    };
    for (const Case& c : cases) {
        auto saver = rt::make<URLSaver>();
        Recorder r(*saver);
        saver->load(c.url, nullptr, c.extension, c.name);
        ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); })) << c.name.toStdString();
        const QString folder = QFileInfo(r.completions[0].path()).path();
        EXPECT_TRUE(folder == offlines() || folder == root_.path() + u"/Documents/offlines"_qs) << folder.toStdString();
    }
    // The loop above looks at the reported locations; this one looks for anything else written
    // under the root, where only the two copy folders and the shared objects belong.
    for (const QString& f : storedFiles())
        EXPECT_TRUE(f.startsWith(u"applicationStorage/offlines/"_qs) || f.startsWith(u"Documents/offlines/"_qs) ||
                    f.startsWith(u"applicationStorage/#SharedObjects/"_qs))
            << f.toStdString();

    // Names that are not addresses are files of the application or of its storage, nothing else.
    QFile shipped(app_.path() + u"/Data/intro.png"_qs);
    QDir().mkpath(app_.path() + u"/Data"_qs);
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("shipped");
    shipped.close();
    // An absolute path, a file URL and a path that climbs out of its folder: none may be read,
    // even where such a file exists.
    for (const QString& outside : {u"/etc/hostname"_qs, u"file:///etc/hostname"_qs, u"../../etc/hostname"_qs}) {
        auto saver = rt::make<URLSaver>();
        Recorder r(*saver);
        EXPECT_FALSE(saver->load(outside)) << outside.toStdString();
        // A wrong delivery could come later than the return value, so the event loop runs a little
        // before the check.
        settle(30);
        EXPECT_TRUE(r.completions.empty()) << outside.toStdString();
    }
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    // A relative name is looked up in the application folder, and true says that it can be
    // delivered without a download.
    EXPECT_TRUE(saver->load(u"Data/intro.png"_qs));
    ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
    EXPECT_EQ(r.completions[0].bytes, QByteArray("shipped"));
    EXPECT_TRUE(copyRecord(u"Data/intro.png"_qs).isUndefined()) << "a shipped file is not recorded";
}

TEST_F(URLSaverTest, TwoRequestsOfOneUrlBothEndWithTheWholeCopy) {
    const QByteArray content(50000, 'z');
    server.put(u"attachments/big.bin"_qs, content);
    const QString url = server.url(u"/files/attachments/big.bin"_qs);
    auto first = rt::make<URLSaver>();
    auto second = rt::make<URLSaver>();
    Recorder a(*first), b(*second);
    first->load(url);
    // Started before the first request can finish, so no copy is recorded yet and both go to the
    // server and store under the same name.
    second->load(url);
    ASSERT_TRUE(waitUntil([&] { return !a.completions.empty() && !b.completions.empty(); }));
    // Gives the later of the two time to finish its file work, so that the checks see the final
    // state.
    settle(100);
    EXPECT_EQ(a.completions[0].target, b.completions[0].target);
    EXPECT_EQ(fileContent(a.completions[0].path()), content);
    EXPECT_EQ(a.completions[0].bytes, content);
    EXPECT_EQ(b.completions[0].bytes, content);
    EXPECT_EQ(fetch(url).bytes, content);
    // Two downloads for the two savers; the third request was served from the copy and added none.
    EXPECT_EQ(server.count(u"/files/attachments/big.bin"_qs), 2) << "neither found its copy gone and fetched it again";
}

TEST_F(URLSaverTest, LocationOnlyRequestsNeverReadTheCopy) {
    const QString url = server.url(u"/files/pictures/logo.png"_qs);
    for (int pass = 0; pass < 2; ++pass) {  // downloaded, then from the copy
        // The argument asks for the location only. Both ways to complete are covered: the first
        // pass downloads and the second finds the copy.
        auto saver = rt::make<URLSaver>(true);
        Recorder r(*saver);
        saver->load(url);
        ASSERT_TRUE(waitUntil([&] { return !r.completions.empty(); }));
        // Checks the missing bytes themselves, as an empty array alone could also mean an empty
        // file.
        EXPECT_FALSE(r.completions[0].hasBytes);
        EXPECT_EQ(fileContent(r.completions[0].path()), QByteArray("logo bytes, first version"));
    }
}

TEST_F(URLSaverTest, CopiesOlderThanThirtyDaysArePurgedWithTheirRecords) {
    server.put(u"old.png"_qs, "old");
    server.put(u"new.png"_qs, "new");
    const QString oldUrl = server.url(u"/files/old.png"_qs);
    const QString newUrl = server.url(u"/files/new.png"_qs);
    const auto old = fetch(oldUrl);
    // The old copy becomes 31 days old, one day past the limit used below, while the next fetch is
    // stored at the new time.
    rt::Clock::useVirtualTime(rt::Clock::now() + 31.0 * 86400000);  // a jump: a month of frame ticks is slow
    const auto fresh = fetch(newUrl);
    // A record whose value is not a time cannot be compared with the limit; the purge has to leave
    // it alone.
    rt::SharedObject::getLocal(u"URLSaverSharedObjectForDate"_qs, u"/"_qs)->data()->set(u"undated"_qs, u"no time"_qs);

    auto monthAgo = rt::make<rt::Date>();
    monthAgo->setDate(monthAgo->date() - 30);
    URLSaver::deleteDatasOlderThan(*monthAgo);
    // The file and both its records must go together: a record left behind would point to nothing,
    // and a file left behind could no longer be found by its URL.
    EXPECT_FALSE(QFile::exists(old.path()));
    EXPECT_TRUE(copyRecord(oldUrl).isUndefined());
    EXPECT_TRUE(dateRecord(oldUrl).isUndefined());
    EXPECT_TRUE(QFile::exists(fresh.path()));
    EXPECT_EQ(copyRecord(newUrl).toString(), fresh.target);
    EXPECT_TRUE(dateRecord(u"undated"_qs).isString());

    // Reads the records from disk again, so a purge made only in memory would show here.
    rt::SharedObject::releaseAll();
    EXPECT_TRUE(copyRecord(oldUrl).isUndefined()) << "the purge was written to disk";
    auto saver = rt::make<URLSaver>();
    // True means that there was a copy to delete; the same call below gives false because nothing
    // is left.
    EXPECT_TRUE(saver->deletFileIfExists(newUrl));
    EXPECT_FALSE(QFile::exists(fresh.path()));
    EXPECT_FALSE(URLSaver::deletFileIfExists(newUrl));
    rt::Clock::useVirtualTime();
}

TEST_F(URLSaverTest, AnEmptyUrlIsRefusedAndACancelledRequestReportsNothing) {
    auto saver = rt::make<URLSaver>();
    Recorder r(*saver);
    // Refused at once, and the same saver must still accept the next request.
    EXPECT_FALSE(saver->load(QString()));
    saver->load(server.url(u"/files/pictures/logo.png"_qs));
    // Cancelled before the event loop has run, so the transfer is stopped before any of its events
    // could be delivered.
    saver->cansel();
    // Well beyond the 25 ms in which the server would send its whole reply, so a late event would
    // be noticed.
    settle(150);
    EXPECT_TRUE(r.completions.empty());
    EXPECT_TRUE(r.progress.empty());
}

}  // namespace
