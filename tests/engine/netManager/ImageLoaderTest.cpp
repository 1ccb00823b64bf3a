/*
 * Loads pictures from a local FileServer into ImageLoader clips on a stage and checks their
 * layout, events, retries, preloader and release. A test puts a clip on the stage, calls load()
 * and then polls, because the transfer needs the event loop and the completion needs the runtime
 * clock to move. The storage root is process-wide state, so the fixture points it at a temporary
 * folder for each test and puts the old one back afterwards. Retry tests move the clock by hand,
 * since the ten-second wait is measured on it and not in real time.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "FileServer.h"
#include "appManager/displayContentElemets/ImageEvent.h"
#include "netManager/ImageLoader.h"
#include "netManager/urlSaver/URLSaver.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "support/LiveObjectCheck.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

namespace {

// 200 x 100: a green band at each end, red then blue between them.
QByteArray widePicture() {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter p(&image);
    // Green goes first over the whole area; the red (x 50 to 99) and blue (x 100 to 149) bands
    // then cover its middle, which leaves green at 0 to 49 and 150 to 199.
    p.fillRect(0, 0, 200, 100, Qt::green);
    p.fillRect(50, 0, 50, 100, Qt::red);
    p.fillRect(100, 0, 50, 100, Qt::blue);
    // The painter has to finish before the image is saved.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Every test gets its own server, stage and storage folder, so a picture cached by one test is not
// found by the next and request counts start at zero.
class ImageLoaderTest : public testenv::LiveObjectCheck, public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = rt::Paths::storageRoot();
        // Shared objects still open from the earlier root are let go before the root changes, so
        // that the cache records are opened again under the temporary folder.
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(dir_.path());
        server.put(u"pictures/wide.png"_qs, widePicture());
        stage = rt::make<rt::Stage>();
    }
    void TearDown() override {
        // Clips leave the stage and the shared objects are released while the temporary root is
        // still set; the saved root returns last.
        stage->removeChildren();
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(saved_);
    }

    /// Lets transfers, file work and the loader's clock-driven completion run until `done`.
    static bool runUntil(const std::function<bool()>& done) {
        return storagetest::waitUntil([&] {
            // Each poll moves the clock by one millisecond, enough for the loader's completion but
            // far from the ten-second retry. Tests that count attempts wait with
            // storagetest::waitUntil and move the clock themselves.
            rt::Clock::advance(1);
            return done();
        });
    }
    // Notes the outcome events of one clip in order. The handlers write through `this`, so a Watch
    // must stay at its address while the clip can still report, and it must exist before load(),
    // which can report before it returns.
    struct Watch {
        explicit Watch(ImageLoader& clip) {
            clip.addEventListener(ImageLoader::IMAGE_LOADED, [this](rt::Event&) { events << u"loaded"_qs; });
            clip.addEventListener(ImageLoader::IMAGE_URL_NOT_FOUNDS, [this](rt::Event&) { events << u"not found"_qs; });
        }
        QStringList events;
    };
    /// The clip, on the stage, once its picture shows.
    rt::Ref<ImageLoader> shown(rt::Ref<ImageLoader> clip, const QString& path = u"/files/pictures/wide.png"_qs) {
        Watch w(*clip);
        stage->addChild(clip.get());
        clip->load(server.url(path));
        EXPECT_TRUE(runUntil([&] { return !w.events.isEmpty(); }));
        // Comparing the whole list also catches a second event or a "not found" beside the
        // "loaded". EXPECT is used here since ASSERT does not compile in a function that returns a
        // value.
        EXPECT_EQ(w.events, QStringList{u"loaded"_qs});
        return clip;
    }
    // Looks at the topmost child and gives null when there is none or when it is something else,
    // such as a preloader's Shape.
    static rt::Bitmap* picture(ImageLoader& clip) {
        return clip.numChildren() ? dynamic_cast<rt::Bitmap*>(clip.getChildAt(clip.numChildren() - 1)) : nullptr;
    }

    FileServer server;
    rt::Ref<rt::Stage> stage;
    QTemporaryDir dir_;
    QString saved_;
};

TEST_F(ImageLoaderTest, APictureFitsInsideOrCoversTheClipKeepingItsProportions) {
    struct Case {
        bool loadIn;
        double width, height, x, y;
    };
    // The 200 x 100 picture meets a 100 x 100 clip. Fitting inside takes the smaller scale, 0.5:
    // 100 x 50, moved down by (100 - 50) / 2 = 25. Covering takes the larger, 1: 200 x 100, moved
    // left to (100 - 200) / 2 = -50.
    for (const Case& c : {Case{true, 100, 50, 0, 25}, Case{false, 200, 100, -50, 0}}) {
        auto clip = shown(rt::make<ImageLoader>(100, 100, c.loadIn));
        rt::Bitmap* b = picture(*clip);
        ASSERT_TRUE(b);
        EXPECT_DOUBLE_EQ(b->width(), c.width);
        EXPECT_DOUBLE_EQ(b->height(), c.height);
        EXPECT_DOUBLE_EQ(b->x(), c.x);
        EXPECT_DOUBLE_EQ(b->y(), c.y);
        EXPECT_TRUE(b->smoothing());
        // The clip keeps its given width even when the covering picture is 200 wide.
        EXPECT_EQ(clip->width(), 100);
        stage->removeChild(clip.get());
    }
    // Without a given size the clip takes the picture's own.
    auto natural = shown(rt::make<ImageLoader>());
    EXPECT_EQ(natural->width(), 200);
    EXPECT_EQ(natural->height(), 100);
}

TEST_F(ImageLoaderTest, ResizeModeRedrawsTheCoveredMiddleIntoABitmapOfExactlyTheSize) {
    auto clip = shown(rt::make<ImageLoader>(100, 100, false, nullptr, true));
    rt::Bitmap* b = picture(*clip);
    ASSERT_TRUE(b && b->bitmapData());
    EXPECT_EQ(b->bitmapData()->width(), 100);
    EXPECT_EQ(b->bitmapData()->height(), 100);
    // The bitmap shows source columns 50 to 149, so x 10 is source column 60, in the red band, and
    // x 90 is column 140, in the blue one. A picture squeezed to 100 wide would show green at both
    // places.
    EXPECT_EQ(b->bitmapData()->getPixel(10, 50), 0xFF0000u);
    EXPECT_EQ(b->bitmapData()->getPixel(90, 50), 0x0000FFu);
}

TEST_F(ImageLoaderTest, NothingLoadsUntilTheClipIsOnTheStageAndLeavingItStopsTheLoad) {
    auto clip = rt::make<ImageLoader>(50, 50);
    Watch w(*clip);
    clip->load(server.url(u"/files/pictures/wide.png"_qs));
    storagetest::settle(50);
    EXPECT_EQ(server.count(u"/files/pictures/wide.png"_qs), 0);
    stage->addChild(clip.get());
    ASSERT_TRUE(runUntil([&] { return !w.events.isEmpty(); }));
    EXPECT_EQ(server.count(u"/files/pictures/wide.png"_qs), 1);

    // A download that keeps failing reports nothing: the cache tries again every ten seconds
    // while the clip is on the stage, and leaving the stage stops it.
    const QString other = u"/files/pictures/other.png"_qs;
    // Far more failures than the test makes attempts, so no attempt can succeed.
    server.failNext(other, 100);
    auto failing = rt::make<ImageLoader>(50, 50);
    Watch f(*failing);
    stage->addChild(failing.get());
    failing->load(server.url(other));
    ASSERT_TRUE(storagetest::waitUntil([&] { return server.count(other) == 1; }));
    // The count rises when the request arrives, before the reply is sent. The pause lets the
    // failure reach the loader, from which the ten seconds run.
    storagetest::settle(50);
    rt::Clock::advance(10000);
    ASSERT_TRUE(storagetest::waitUntil([&] { return server.count(other) == 2; }));
    storagetest::settle(50);
    EXPECT_TRUE(f.events.isEmpty()) << f.events.join(u',').toStdString();
    stage->removeChild(failing.get());
    // Thirty seconds would be enough for further attempts if the clip still had one planned.
    rt::Clock::advance(30000);
    storagetest::settle(100);
    EXPECT_EQ(server.count(other), 2);
}

TEST_F(ImageLoaderTest, ADownloadThatFailsKeepsThePreloaderUntilARetryBringsThePicture) {
    const QString path = u"/files/pictures/wide.png"_qs;
    server.failNext(path, 1);
    auto clip = rt::make<ImageLoader>(80, 60, true, []() -> rt::Ref<rt::DisplayObject> { return rt::make<rt::Shape>(); });
    Watch w(*clip);
    stage->addChild(clip.get());
    clip->load(server.url(path));
    ASSERT_TRUE(storagetest::waitUntil([&] { return server.count(path) == 1; }));
    storagetest::settle(50);
    EXPECT_TRUE(w.events.isEmpty()) << "a failed attempt is not a missing picture";
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_TRUE(dynamic_cast<rt::Shape*>(clip->getChildAt(0))) << "the preloader stays";

    // 9000 and then 1000 ms bring the clock to exactly ten seconds after the failure, which shows
    // that the retry comes neither early nor late.
    rt::Clock::advance(9000);
    storagetest::settle(50);
    EXPECT_EQ(server.count(path), 1) << "the next attempt waits ten seconds";
    rt::Clock::advance(1000);
    ASSERT_TRUE(runUntil([&] { return !w.events.isEmpty(); }));
    EXPECT_EQ(w.events, QStringList{u"loaded"_qs});
    EXPECT_EQ(server.count(path), 2);
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_TRUE(picture(*clip)) << "the picture replaced the preloader";
}

TEST_F(ImageLoaderTest, AClipThatIsLetGoIsFreedWithItsPicture) {
    rt::WeakRef<ImageLoader> clip;
    rt::WeakRef<rt::BitmapData> pixels;
    {
        // The only strong references are this local and the stage's; removing the clip from the
        // stage and leaving the block drops both, while `clip` and `pixels` merely watch.
        auto shownClip = shown(rt::make<ImageLoader>(100, 100));
        ASSERT_TRUE(picture(*shownClip));
        pixels.reset(picture(*shownClip)->bitmapData());
        clip.reset(shownClip.get());
        stage->removeChild(shownClip.get());
    }
    EXPECT_TRUE(clip.expired()) << "its download cache and decoder do not keep it";
    EXPECT_TRUE(pixels.expired());
}

TEST_F(ImageLoaderTest, ThePreloaderShowsOnlyWhileAFirstDownloadRuns) {
    int made = 0;
    auto preloader = [&made]() -> rt::Ref<rt::DisplayObject> {
        ++made;
        return rt::make<rt::Shape>();
    };
    auto clip = rt::make<ImageLoader>(80, 60, true, preloader);
    Watch w(*clip);
    stage->addChild(clip.get());
    clip->load(server.url(u"/files/pictures/wide.png"_qs));
    // Checked right after load() with no turn of the event loop, so the preloader has to be added
    // within the call itself.
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_TRUE(dynamic_cast<rt::Shape*>(clip->getChildAt(0)));
    // The preloader sits at the middle of the 80 x 60 clip: 80 / 2 = 40 and 60 / 2 = 30.
    EXPECT_EQ(clip->getChildAt(0)->x(), 40);
    EXPECT_EQ(clip->getChildAt(0)->y(), 30);
    ASSERT_TRUE(runUntil([&] { return !w.events.isEmpty(); }));
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_TRUE(picture(*clip));

    auto cached = rt::make<ImageLoader>(80, 60, true, preloader);
    stage->addChild(cached.get());
    cached->load(server.url(u"/files/pictures/wide.png"_qs));
    // This too is checked before any event runs: load() must already know that a copy is stored,
    // or the factory would be called a second time.
    EXPECT_EQ(cached->numChildren(), 0) << "a stored picture needs no preloader";
    EXPECT_EQ(made, 1);
}

TEST_F(ImageLoaderTest, AClickReportsTheRequestedAddressThenTheLocalCopy) {
    QStringList chosen;
    // The listener is on the stage while the click goes to the clip, so the event has to travel up
    // from the clip.
    stage->addEventListener(ImageEvent::IMAGE_SELECTED, [&](rt::Event& e) { chosen << static_cast<ImageEvent&>(e).url; });
    auto clip = rt::make<ImageLoader>(100, 100);
    Watch w(*clip);
    const QString url = server.url(u"/files/pictures/wide.png"_qs);
    stage->addChild(clip.get());
    clip->load(url);
    // Sent before the event loop can deliver anything, so no local copy exists yet and the
    // requested address is reported.
    clip->dispatchEvent(rt::make<rt::Event>(u"click"_qs));
    ASSERT_TRUE(runUntil([&] { return !w.events.isEmpty(); }));
    // A real press and release on the picture.
    stage->sendMouseDown(50, 50);
    stage->sendMouseUp(50, 50);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0], url);
    EXPECT_TRUE(chosen[1].startsWith(u"file:///"_qs)) << chosen[1].toStdString();
    // The reported file must have as many bytes as the PNG the server handed out.
    EXPECT_EQ(QFile(QUrl(chosen[1]).toLocalFile()).size(), widePicture().size());
}

TEST_F(ImageLoaderTest, AnUnreadableCopyIsReportedDeletedAndFetchedAgain) {
    server.put(u"pictures/broken.png"_qs, "this is no picture");
    auto clip = rt::make<ImageLoader>(10, 10);
    Watch w(*clip);
    stage->addChild(clip.get());
    clip->load(server.url(u"/files/pictures/broken.png"_qs));
    // The download itself succeeds with status 200; the failure comes when the bytes are decoded,
    // so it is reported at once and not retried like a failed transfer.
    ASSERT_TRUE(runUntil([&] { return !w.events.isEmpty(); }));
    EXPECT_EQ(w.events, QStringList{u"not found"_qs});
    EXPECT_FALSE(URLSaver::deletFileIfExists(server.url(u"/files/pictures/broken.png"_qs))) << "already forgotten";

    server.put(u"pictures/broken.png"_qs, widePicture());
    shown(clip, u"/files/pictures/broken.png"_qs);
    // The second request proves that the broken copy was not used again for the same URL.
    EXPECT_EQ(server.count(u"/files/pictures/broken.png"_qs), 2);

    auto empty = rt::make<ImageLoader>();
    Watch e(*empty);
    stage->addChild(empty.get());
    empty->load(QString());
    // Nothing is polled between load() and this check: an empty address is reported during the
    // call.
    EXPECT_EQ(e.events, QStringList{u"not found"_qs});
}

}  // namespace
