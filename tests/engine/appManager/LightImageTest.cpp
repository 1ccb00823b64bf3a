// The picture element on a stage: its area and resize modes, the sources it shows (an address
// through the download cache, bytes, a bitmap), what it does when it leaves and comes back to the
// stage, and how it keeps trying a picture that cannot be shown.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "appManager/displayContentElemets/ImageEvent.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "engine/netManager/FileServer.h"
#include "netManager/urlSaver/URLSaver.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "support/LiveObjectCheck.h"
#include "support/Pictures.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

using rt::make;
using rt::Ref;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0x00000000;

/// 400 x 200: a red quarter at the left, green across the middle half, a blue quarter at the right.
QByteArray bandedPicture() {
    QImage image(400, 200, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 100, 200, Qt::red);
    p.fillRect(100, 0, 200, 200, Qt::green);
    p.fillRect(300, 0, 100, 200, Qt::blue);
    p.end();
    return pictures::encoded(image);
}

QByteArray plainPicture(int w, int h, QColor colour = Qt::blue) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return pictures::encoded(image);
}

Ref<rt::ByteArray> bytesOf(const QByteArray& data) { return make<rt::ByteArray>(data); }

class LightImageTest : public testenv::LiveObjectCheck, public ::testing::Test {
protected:
    void SetUp() override {
        rt::ArtLibrary::loadDefault();
        saved_ = rt::Paths::storageRoot();
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(dir_.path());
        stage = make<rt::Stage>();
    }
    void TearDown() override {
        stage->removeChildren();
        stage = nullptr;
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(saved_);
        LightImage::acitvateAnimation = true;
    }

    /// Lets the network, file reads and the clock run until `done` holds.
    static bool runUntil(const std::function<bool()>& done) {
        return storagetest::waitUntil([&] {
            rt::Clock::advance(1);
            return done();
        });
    }
    /// Runs the clock long enough for queued decoding, without real waiting.
    static void settle() { rt::Clock::advance(50); }

    /// The element's events, in order: "complete" and "unload".
    struct Watch {
        explicit Watch(LightImage& image) {
            image.addEventListener(rt::Event::COMPLETE, [this, &image](rt::Event&) {
                events << u"complete"_qs;
                heightAtComplete = image.height();
            });
            image.addEventListener(rt::Event::UNLOAD, [this](rt::Event&) { events << u"unload"_qs; });
        }
        int count(const QString& what) const { return int(events.count(what)); }
        QStringList events;
        double heightAtComplete = -1;
    };

    Ref<LightImage> onStage() {
        auto image = make<LightImage>();
        stage->addChild(image.get());
        return image;
    }
    static const rt::BitmapData* shown(const LightImage& image) {
        return image.newBitmap ? image.newBitmap->bitmapData() : nullptr;
    }

    Ref<rt::Stage> stage;
    FileServer server;

private:
    QTemporaryDir dir_;
    QString saved_;
};

// A 400 x 200 picture into a 100 x 100 area by each mode: what lies where.
TEST_F(LightImageTest, ResizesIntoTheAreaByStretchCoverAndFit) {
    struct Case {
        const char* mode;
        bool loadInThisArea;
        bool keepRatio;
        uint32_t left, middle, right, top;
    };
    const Case cases[] = {
        {"stretch", false, false, kRed, kGreen, kBlue, kGreen},
        {"cover: the middle 200 x 200, halved", false, true, kGreen, kGreen, kGreen, kGreen},
        {"fit: 100 x 50 at y 25, clear above and below", true, true, kRed, kGreen, kBlue, kClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto image = onStage();
        image->setUpBytes(bytesOf(bandedPicture()), c.loadInThisArea, 100, 100, 0, 0, false, c.keepRatio);
        settle();
        const rt::BitmapData* picture = shown(*image);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 100);
        EXPECT_EQ(picture->height(), 100);
        EXPECT_EQ(picture->getPixel32(5, 50), c.left);
        EXPECT_EQ(picture->getPixel32(50, 50), c.middle);
        EXPECT_EQ(picture->getPixel32(95, 50), c.right);
        EXPECT_EQ(picture->getPixel32(50, 10), c.top);
        EXPECT_EQ(picture->getPixel32(50, 90), c.top);
        EXPECT_FALSE(image->isLoading());
        EXPECT_EQ(image->newBitmap->scaleX(), 1) << "resampled once, never scaled";
    }
}

// Sides given as -1 follow the picture's proportion, in every mode alike.
TEST_F(LightImageTest, MissingSidesFollowThePicturesProportion) {
    struct Case {
        double w, h;
        int shownW, shownH;
    };
    const Case cases[] = {{200, -1, 200, 150}, {-1, 60, 80, 60}, {-1, -1, 400, 300}};
    for (const Case& c : cases) {
        for (const bool fit : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, fit %3").arg(c.w).arg(c.h).arg(fit).toStdString());
            auto image = onStage();
            Watch watch(*image);
            image->setUpBytes(bytesOf(plainPicture(400, 300)), fit, c.w, c.h);
            settle();
            ASSERT_TRUE(shown(*image));
            EXPECT_EQ(shown(*image)->width(), c.shownW);
            EXPECT_EQ(shown(*image)->height(), c.shownH);
            EXPECT_EQ(image->width(), c.shownW);
            EXPECT_EQ(image->height(), c.shownH);
            EXPECT_EQ(watch.events, QStringList{u"complete"_qs});
            EXPECT_EQ(watch.heightAtComplete, c.shownH) << "COMPLETE comes after the size is known";
            EXPECT_EQ(shown(*image)->getPixel32(c.shownW / 2, c.shownH - 1), kBlue);
        }
    }
}

// A side of 0 takes the displayed size of the art, scale included; the scale then goes back to 1.
TEST_F(LightImageTest, ZeroSidesTakeTheArtSizeAtItsScale) {
    auto image = Ref<LightImage>(dynamic_cast<LightImage*>(rt::ClassRegistry::create(u"lightImage10"_qs).get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 216) << "before any set-up, the displayed width";
    image->setScaleX(1.5);
    image->setScaleY(1.5);
    image->setX(40);
    stage->addChild(image.get());
    image->setUpBytes(bytesOf(plainPicture(400, 300)));
    EXPECT_EQ(image->scaleX(), 1);
    EXPECT_EQ(image->scaleY(), 1);
    EXPECT_EQ(image->x(), 40) << "x 0 keeps the position";
    settle();
    ASSERT_TRUE(shown(*image));
    EXPECT_EQ(shown(*image)->width(), 324);
    EXPECT_EQ(shown(*image)->height(), 240);
    EXPECT_EQ(image->width(), 324);
}

// "_full" in the instance name fits the picture even when the caller asks for cover.
TEST_F(LightImageTest, AFullNameAlwaysFits) {
    auto image = onStage();
    image->setName(u"photo_full"_qs);
    image->setUpBytes(bytesOf(bandedPicture()), false, 100, 100);
    settle();
    ASSERT_TRUE(shown(*image));
    EXPECT_TRUE(image->LoadInThisArea);
    EXPECT_EQ(shown(*image)->getPixel32(50, 10), kClear);
    EXPECT_EQ(shown(*image)->getPixel32(5, 50), kRed);
}

TEST_F(LightImageTest, FadesInOverTwentyFramesUnlessSwitchedOff) {
    auto image = onStage();
    image->setUpBytes(bytesOf(plainPicture(40, 40)), false, 40, 40);
    settle();
    EXPECT_LT(image->alpha(), 1);
    rt::Clock::advance(1000);
    EXPECT_DOUBLE_EQ(image->alpha(), 1);

    auto still = onStage();
    still->setUp2(false);
    still->setUpBytes(bytesOf(plainPicture(40, 40)), false, 40, 40);
    settle();
    EXPECT_DOUBLE_EQ(still->alpha(), 1);
}

// Everything the element shows comes from an address through the cache: a second set-up with the
// same address does nothing; leaving the stage releases the pixels and coming back shows the
// picture again from the stored copy, also for an element first set up while on the stage.
TEST_F(LightImageTest, AnAddressShowsFromTheCacheAndAgainOnReturn) {
    server.put(u"p/face.png"_qs, plainPicture(120, 120, Qt::red));
    const QString address = server.url(u"/files/p/face.png"_qs);
    auto image = onStage();
    Watch watch(*image);
    image->setUp(address, false, 60, 60, 10, 20);
    ASSERT_TRUE(runUntil([&] { return watch.count(u"complete"_qs) == 1; }));
    EXPECT_EQ(image->Url(), address);
    EXPECT_EQ(shown(*image)->getPixel32(30, 30), kRed);

    image->setUp(address, true, 90, 90, 300, 300);
    settle();
    EXPECT_EQ(image->x(), 10) << "the same address changes nothing";
    EXPECT_EQ(image->width(), 60);
    EXPECT_EQ(watch.count(u"complete"_qs), 1);

    stage->removeChild(image.get());
    EXPECT_TRUE(shown(*image)->isDisposed()) << "pixels go when the element leaves the stage";
    stage->addChild(image.get());
    ASSERT_TRUE(runUntil([&] { return watch.count(u"complete"_qs) == 2; }));
    EXPECT_FALSE(shown(*image)->isDisposed());
    EXPECT_EQ(shown(*image)->getPixel32(30, 30), kRed);
    EXPECT_EQ(server.count(u"/files/p/face.png"_qs), 1) << "the second showing comes from the stored copy";
    EXPECT_EQ(watch.count(u"unload"_qs), 0);
}

// A stored copy that went missing is never fetched as an address: the picture is downloaded
// again into the cache and shown.
TEST_F(LightImageTest, AStoredCopyThatWentMissingIsDownloadedAgain) {
    server.put(u"p/gone.png"_qs, plainPicture(40, 40, Qt::red));
    auto image = onStage();
    Watch watch(*image);
    image->setUp(server.url(u"/files/p/gone.png"_qs), false, 40, 40);
    ASSERT_TRUE(runUntil([&] { return watch.count(u"complete"_qs) == 1; }));
    stage->removeChild(image.get());
    int removed = 0;
    for (QDirIterator it(rt::Paths::storageRoot(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (file.contains(URLSaver::offlineFolderName) && QFile::remove(file)) ++removed;
    }
    ASSERT_EQ(removed, 1);

    stage->addChild(image.get());
    ASSERT_TRUE(runUntil([&] { return watch.count(u"complete"_qs) == 2; }));
    EXPECT_EQ(server.count(u"/files/p/gone.png"_qs), 2);
    EXPECT_EQ(shown(*image)->getPixel32(20, 20), kRed);
}

// A local name the cache cannot serve fails at once instead of waiting for nothing.
TEST_F(LightImageTest, AMissingLocalFileIsAFailedAttempt) {
    auto image = onStage();
    Watch watch(*image);
    image->setUp(u"pictures/none.png"_qs, false, 40, 40);
    EXPECT_EQ(watch.events, QStringList{u"unload"_qs});
    rt::Clock::advance(10000);
    EXPECT_EQ(watch.count(u"unload"_qs), 2);
}

// An element set up off the stage waits for it.
TEST_F(LightImageTest, AnElementSetUpOffTheStageStartsWhenAdded) {
    server.put(u"p/a.png"_qs, plainPicture(30, 30));
    auto image = make<LightImage>();
    Watch watch(*image);
    image->setUp(server.url(u"/files/p/a.png"_qs), false, 30, 30);
    storagetest::waitUntil([] { rt::Clock::advance(1); return false; }, 100);
    EXPECT_EQ(server.count(u"/files/p/a.png"_qs), 0);
    EXPECT_TRUE(image->isLoading());
    stage->addChild(image.get());
    ASSERT_TRUE(runUntil([&] { return watch.count(u"complete"_qs) == 1; }));
    EXPECT_FALSE(image->isLoading());
}

// A picture that cannot be decoded: Event.UNLOAD once per attempt, an attempt every ten seconds
// while on the stage, none after it left.
TEST_F(LightImageTest, ACorruptPictureIsRetriedOnlyWhileOnTheStage) {
    server.put(u"p/bad.png"_qs, QByteArray("\x89PNG\r\n\x1a\n not really", 20));
    auto image = onStage();
    Watch watch(*image);
    image->setUp(server.url(u"/files/p/bad.png"_qs), false, 50, 50);
    ASSERT_TRUE(runUntil([&] { return watch.count(u"unload"_qs) == 1; }));
    EXPECT_TRUE(image->isLoading());
    rt::Clock::advance(9000);
    EXPECT_EQ(watch.count(u"unload"_qs), 1);
    rt::Clock::advance(1000);
    ASSERT_TRUE(runUntil([&] { return watch.count(u"unload"_qs) == 2; }));

    stage->removeChild(image.get());
    rt::Clock::advance(30000);
    storagetest::waitUntil([] { rt::Clock::advance(1); return false; }, 200);
    EXPECT_EQ(watch.count(u"unload"_qs), 2);

    // Mended on the server: the next attempt on the stage shows it.
    server.put(u"p/bad.png"_qs, plainPicture(50, 50));
    stage->addChild(image.get());
    ASSERT_TRUE(runUntil([&] { return watch.count(u"complete"_qs) == 1; }));
}

// Bytes given to the element are the element's: a later source clears them, unless they are the
// very bytes it holds; shown again after a return to the stage.
TEST_F(LightImageTest, HeldBytesStayUntilTheNextSourceAndShowAgainOnReturn) {
    auto image = onStage();
    Watch watch(*image);
    auto bytes = bytesOf(plainPicture(64, 64, Qt::green));
    const uint32_t length = bytes->length();
    image->setUpBytes(bytes, false, 32, 32);
    settle();
    image->setUpBytes(bytes, false, 48, 48);
    settle();
    EXPECT_EQ(bytes->length(), length) << "handing over the bytes it holds does not clear them";
    EXPECT_EQ(shown(*image)->width(), 48);

    stage->removeChild(image.get());
    EXPECT_EQ(bytes->length(), length);
    stage->addChild(image.get());
    settle();
    EXPECT_EQ(watch.count(u"complete"_qs), 3);
    EXPECT_EQ(shown(*image)->getPixel32(10, 10), kGreen);

    image->setUpBytes(bytesOf(plainPicture(10, 10)), false, 32, 32);
    EXPECT_EQ(bytes->length(), 0u) << "replaced bytes are cleared";

    auto kept = bytesOf(plainPicture(10, 10));
    image->setUpBytes(kept, false, 32, 32, 0, 0, true);
    image->setUpBytes(bytesOf(plainPicture(10, 10)), false, 32, 32);
    EXPECT_GT(kept->length(), 0u) << "the caller's bytes were copied";
}

// A bitmap given to the element: shown without decoding, kept over a return to the stage,
// disposed when replaced unless it is the one held or was copied.
TEST_F(LightImageTest, HeldBitmapIsShownAgainAndDisposedOnlyWhenReplaced) {
    auto image = onStage();
    auto bitmap = make<rt::BitmapData>(80, 40, false, 0xFF0000FF);
    image->setUpBitmapData(bitmap, false, 40, 20);
    settle();
    ASSERT_TRUE(shown(*image));
    EXPECT_EQ(shown(*image)->getPixel32(20, 10), kBlue);
    EXPECT_NE(shown(*image), bitmap.get()) << "the shown picture is the element's own copy";

    image->setUpBitmapData(bitmap, false, 20, 10);
    settle();
    EXPECT_FALSE(bitmap->isDisposed());
    EXPECT_EQ(shown(*image)->width(), 20);

    stage->removeChild(image.get());
    stage->addChild(image.get());
    settle();
    EXPECT_EQ(shown(*image)->getPixel32(5, 5), kBlue);

    auto copied = make<rt::BitmapData>(8, 8, false, 0xFFFF0000);
    image->setUpBitmapData(copied, false, 8, 8, 0, 0, true);
    EXPECT_TRUE(bitmap->isDisposed());
    image->setUpBitmapData(make<rt::BitmapData>(8, 8), false, 8, 8);
    EXPECT_FALSE(copied->isDisposed());
}

// The shared watermark comes from a picture file, brought down to the default box when larger,
// and is fitted over every picture of the elements that accept it.
TEST_F(LightImageTest, TheWatermarkIsFittedOverThePicturesOfElementsThatAcceptIt) {
    QImage mark(2048, 1024, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    QPainter(&mark).fillRect(768, 0, 512, 1024, Qt::red);  // a red band down the middle
    const QString file = server.folder() + u"/mark.png"_qs;
    ASSERT_TRUE(mark.save(file));
    LightImage::addWaterMark(file);
    settle();
    ASSERT_TRUE(LightImage::watermarkBitmapData);
    EXPECT_EQ(LightImage::watermarkBitmapData->width(), 1024);
    EXPECT_EQ(LightImage::watermarkBitmapData->height(), 512);

    auto marked = onStage();
    auto plain = onStage();
    plain->watermark(false);
    for (auto* image : {marked.get(), plain.get()}) image->setUpBytes(bytesOf(plainPicture(100, 100, Qt::blue)), false, 100, 100);
    settle();
    LightImage::watermarkBitmapData = nullptr;
    ASSERT_TRUE(shown(*marked) && shown(*plain));
    EXPECT_EQ(shown(*marked)->getPixel32(50, 50), kRed) << "the band, fitted 100 x 50 at y 25";
    EXPECT_EQ(shown(*marked)->getPixel32(50, 10), kBlue);
    EXPECT_EQ(shown(*marked)->getPixel32(10, 50), kBlue);
    EXPECT_EQ(shown(*plain)->getPixel32(50, 50), kBlue);
}

TEST_F(LightImageTest, NoSourceDoesNothingAndAClickReportsTheAddress) {
    auto image = onStage();
    Watch watch(*image);
    image->setUp(QString());
    settle();
    EXPECT_FALSE(image->isLoading());
    EXPECT_TRUE(watch.events.isEmpty());

    QString selected;
    stage->addEventListener(ImageEvent::IMAGE_SELECTED,
                            [&](rt::Event& e) { selected = static_cast<ImageEvent&>(e).url; });
    image->URL = u"http://127.0.0.1/x.png"_qs;
    image->dispatchEvent(make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(selected, u"http://127.0.0.1/x.png"_qs);
}

}  // namespace
