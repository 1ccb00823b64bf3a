// A media item downloading its own local copy as the viewer and the file dialogs use it: progress,
// the stored copy with its bytes, a stored item completing at once, a delayed start that is
// cancelled, no connection, and the name it is saved under.
#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "darkBox/ImageFile.h"
#include "engine/netManager/FileServer.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/time/Clock.h"
#include "support/LiveObjectCheck.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

namespace {

using storagetest::settle;
using storagetest::waitUntil;

// What one item reported, in order.
struct Heard {
    // The listeners capture this object and are not removed, so a Heard must stay in place for as
    // long as its item may still report.
    explicit Heard(ImageFile& item) {
        for (const QString& type : {URLSaverEvent::LOADING, URLSaverEvent::NO_INTERNET, URLSaverEvent::LOAD_COMPLETE})
            item.addEventListener(type, [this](rt::Event& e) {
                auto& u = static_cast<URLSaverEvent&>(e);
                events << e.type();
                // Only progress events add to this list, so its size is the number of LOADING
                // reports.
                if (e.type() == URLSaverEvent::LOADING) progress.push_back(u.precent);
                EXPECT_FALSE(u.loadedBytes) << "the item's events carry no bytes";
                EXPECT_TRUE(u.offlineTarget.isEmpty());
            });
    }
    int count(const QString& type) const { return events.count(type); }
    QStringList events;
    std::vector<double> progress;
};

// Each test gets its own server, so request counts start from zero.
struct ImageFileTest : testenv::LiveObjectCheck, ::testing::Test {
    FileServer server;
};

}  // namespace

TEST_F(ImageFileTest, ADownloadReportsProgressThenTheStoredCopyAndItsBytes) {
    // A body of this size, sent with a delay, gives the item time to report progress before it
    // completes.
    const QByteArray content(300000, 'j');
    server.put(QStringLiteral("scans/page1.jpg"), content);
    server.pieceDelayMs = 150;
    const QString address = server.url(QStringLiteral("/files/scans/page1.jpg"));
    auto item = rt::make<ImageFile>(address, QStringLiteral("برگ اول"), ImageFile::TYPE_FLAT);
    Heard heard(*item);

    item->download();
    ASSERT_TRUE(waitUntil([&] { return heard.count(URLSaverEvent::LOAD_COMPLETE) == 1; }));
    // How many progress reports come depends on how the bytes arrive, so the test asks for at
    // least one, and for completion to be the last event.
    EXPECT_GE(heard.progress.size(), 1u);
    EXPECT_EQ(heard.events.last(), URLSaverEvent::LOAD_COMPLETE);
    // On completion the original address survives only in onlineTarget; target and offlineTarget
    // both name the local copy. Code that needs the address after a download must not take it from
    // target.
    EXPECT_EQ(item->onlineTarget, address);
    EXPECT_EQ(item->offlineTarget, item->target);
    EXPECT_NE(item->target, address);
    QFile stored(item->target);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << item->target.toStdString();
    EXPECT_EQ(stored.readAll(), content);
    ASSERT_TRUE(item->targetBytes);
    EXPECT_EQ(item->targetBytes->data(), content);

    // Stored once, stored for good: the next download answers before it returns, off the network.
    const int requests = server.count(QStringLiteral("/files/scans/page1.jpg"));
    // Nothing is pumped between this call and the count, so the second completion has to be
    // dispatched inside download itself. The wait afterwards gives a stray request time to reach
    // the server.
    item->download();
    EXPECT_EQ(heard.count(URLSaverEvent::LOAD_COMPLETE), 2);
    settle(50);
    EXPECT_EQ(server.count(QStringLiteral("/files/scans/page1.jpg")), requests);
    EXPECT_EQ(item->targetBytes->data(), content);
}

// The address ends in a bare "letter", so the .pdf of the stored file comes from the item's type.
// The type also overrides the false passed for storing, which a flat picture keeps.
TEST_F(ImageFileTest, APdfIsAlwaysStoredAndKeepsItsExtension) {
    server.put(QStringLiteral("bodies/letter"), "%PDF-1.4 body");
    auto item = rt::make<ImageFile>(server.url(QStringLiteral("/files/bodies/letter")), QString(), ImageFile::TYPE_PDF, false);
    EXPECT_TRUE(item->storeOffline);
    EXPECT_FALSE(rt::make<ImageFile>(QStringLiteral("x"), QString(), ImageFile::TYPE_FLAT, false)->storeOffline);
    Heard heard(*item);
    item->download();
    ASSERT_TRUE(waitUntil([&] { return heard.count(URLSaverEvent::LOAD_COMPLETE) == 1; }));
    EXPECT_TRUE(item->target.endsWith(QStringLiteral(".pdf"))) << item->target.toStdString();
}

TEST_F(ImageFileTest, ADelayedStartCancelledInTimeFetchesNothing) {
    server.put(QStringLiteral("a.png"), "png");
    auto item = rt::make<ImageFile>(server.url(QStringLiteral("/files/a.png")), QString(), ImageFile::TYPE_FLAT);
    Heard heard(*item);
    item->download(500);
    // Cancelled at 400 of 500 ms; the clock then runs on to 1400, well past the moment the
    // download would have started. The real wait after it would let a request show up at the
    // server.
    rt::Clock::advance(400);
    item->cansel();
    rt::Clock::advance(1000);
    settle(100);
    EXPECT_EQ(server.count(QStringLiteral("/files/a.png")), 0);
    EXPECT_TRUE(heard.events.isEmpty());

    // Not cancelled, it starts when its time comes.
    item->download(500);
    // The delay is checked on both sides of its edge: nothing at 499 ms, started at 500. It also
    // shows that a cancelled item can be started again.
    rt::Clock::advance(499);
    settle(50);
    EXPECT_EQ(server.count(QStringLiteral("/files/a.png")), 0);
    rt::Clock::advance(1);
    EXPECT_TRUE(waitUntil([&] { return heard.count(URLSaverEvent::LOAD_COMPLETE) == 1; }));
}

TEST_F(ImageFileTest, NoConnectionIsPassedOnAndAnEmptyAddressIsSilent) {
    server.goOffline();
    auto item = rt::make<ImageFile>(server.url(QStringLiteral("/files/gone.png")), QString(), ImageFile::TYPE_FLAT);
    Heard heard(*item);
    item->download();
    ASSERT_TRUE(waitUntil([&] { return heard.count(URLSaverEvent::NO_INTERNET) == 1; }));
    // A failed download leaves no local copy named, so an empty offlineTarget means nothing has
    // been stored.
    EXPECT_TRUE(item->offlineTarget.isEmpty());
    item->cansel();  // no retry after this

    // An item without an address reports nothing at all, not even NO_INTERNET, although the server
    // is still offline. A caller waiting for an event from such an item would wait in vain.
    auto empty = rt::make<ImageFile>();
    Heard nothing(*empty);
    empty->download();
    settle(50);
    EXPECT_TRUE(nothing.events.isEmpty());
}

TEST_F(ImageFileTest, TheSaveNameIsTheTitleOrTheAddressLastPartWithJpgForPictures) {
    struct Case {
        const char* title;
        int type;
        const char* expected;
    };
    // Flat and panorama items get .jpg added even after another extension, so report.png becomes
    // report.png.jpg. Binary and PDF items keep the name as it is, and a title, when there is one,
    // wins over the address.
    const Case cases[] = {
        {"", ImageFile::TYPE_FLAT, "report.png.jpg"},
        {"", ImageFile::TYPE_BINARY, "report.png"},
        {"", ImageFile::TYPE_PDF, "report.png"},
        {"نامه ۱۲", ImageFile::TYPE_PANORAMA, "نامه ۱۲.jpg"},
        {"نامه ۱۲.pdf", ImageFile::TYPE_PDF, "نامه ۱۲.pdf"},
    };
    server.put(QStringLiteral("report.png"), "png");
    for (const Case& c : cases) {
        auto item = rt::make<ImageFile>(server.url(QStringLiteral("/files/report.png")), QString::fromUtf8(c.title), c.type);
        Heard heard(*item);
        // The name is asked for after completion, when target already points to the local copy;
        // the untitled cases must still give the last part of the address.
        item->download();
        ASSERT_TRUE(waitUntil([&] { return heard.count(URLSaverEvent::LOAD_COMPLETE) == 1; }));
        EXPECT_EQ(item->fullTitle(), QString::fromUtf8(c.expected)) << c.title << " " << c.type;
    }
}
