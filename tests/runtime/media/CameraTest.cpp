/*
 * Drives the camera, the picture library and the image picker without a device, through the events
 * they send. A Heard object listens to a dispatcher and keeps the event types in order along with
 * the last media promise. Results of launch and addBitmapData arrive only when the clock is
 * advanced, even by 0, while choosing or cancelling in the picker is told before the call returns.
 * The open picker, the device profile, the capture and the library folder are shared by the whole
 * process, so the fixture empties the folder before each test and resets the others afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "support/MediaFixtures.h"
#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/media/CameraRoll.h"
#include "runtime/media/CameraUI.h"
#include "runtime/media/ErrorEvent.h"
#include "runtime/media/ImagePicker.h"
#include "runtime/media/MediaEvent.h"
#include "runtime/media/MediaType.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace {

// The same arguments must give the same bytes each time: the browsing test encodes the blue
// picture again to compare it with what the promise returns.
QByteArray jpegOf(QColor colour, int w = 64, int h = 48) {
    rt::BitmapData b(w, h, false, colour.rgb());
    return b.encode(b.rect(), rt::JPEGEncoderOptions(90));
}

// The listeners hold a pointer to this object, so it must not be moved or copied after listen, and
// must live as long as the dispatcher can still send.
struct Heard {
    QStringList types;
    rt::Ref<rt::MediaPromise> promise;
    void listen(rt::EventDispatcher& d) {
        for (const QString& t : {rt::MediaEvent::SELECT, rt::Event::CANCEL, rt::Event::COMPLETE, rt::ErrorEvent::ERROR})
            d.addEventListener(t, [this](rt::Event& e) {
                types.append(e.type());
                // Cancel and error events needn't be media events. For those the cast gives null
                // and the promise of an earlier event is kept.
                if (auto* m = dynamic_cast<rt::MediaEvent*>(&e)) promise = m->data;
            });
    }
};

struct CameraTest : ::testing::Test {
    // Picture numbers and file counts depend on what is in the folder, so each test starts with
    // none.
    void SetUp() override { QDir(rt::CameraRoll::libraryFolder()).removeRecursively(); }
    void TearDown() override {
        // A picker left open, for instance by a failed ASSERT, would otherwise still be the
        // current one in the next test.
        if (auto* p = rt::ImagePicker::current()) p->cancel();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        // A null path means that no picture was taken, and the next launch then reports a cancel.
        rt::CameraUI::setCapture(QString());
    }
    // Returns the full path so that a test can compare it with the path a promise reports.
    static QString putInLibrary(const QString& name, const QByteArray& bytes) {
        const QString path = rt::CameraRoll::libraryFolder() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

}  // namespace

TEST_F(CameraTest, TheDesktopHasALibraryButNoCamera) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        rt::DeviceProfile::setCurrent(profile);
        EXPECT_FALSE(rt::CameraUI::isSupported()) << profile.name.toStdString();
    }
    EXPECT_TRUE(rt::CameraRoll::supportsBrowseForImage());
    EXPECT_TRUE(rt::CameraRoll::supportsAddBitmapData());
    EXPECT_EQ(rt::CameraRoll::libraryFolder(), rt::Paths::storageRoot() + QStringLiteral("/Pictures"));

    auto camera = rt::make<rt::CameraUI>();
    Heard heard;
    heard.listen(*camera);
    camera->launch(rt::MediaType::IMAGE);
    EXPECT_TRUE(heard.types.isEmpty());
    // launch only queues the error. A listener added after the call, but before the clock moves,
    // would still hear it.
    rt::Clock::advance(0);
    EXPECT_EQ(heard.types, QStringList{rt::ErrorEvent::ERROR});
}

TEST_F(CameraTest, AProfileWithACameraTakesThePictureItIsGivenOrIsCancelled) {
    auto profile = rt::DeviceProfile::iphone();
    // Neither built-in profile has a camera, as the test above shows, so a copy is given one.
    profile.camera = true;
    rt::DeviceProfile::setCurrent(profile);
    ASSERT_TRUE(rt::CameraUI::isSupported());
    auto camera = rt::make<rt::CameraUI>();
    Heard heard;
    heard.listen(*camera);

    // No capture has been set yet, so this launch ends as if the user had backed out.
    camera->launch(rt::MediaType::IMAGE);
    rt::Clock::advance(0);
    EXPECT_EQ(heard.types, QStringList{rt::Event::CANCEL});

    const QString photo = mediatest::writeFile(QStringLiteral("photo.jpg"), jpegOf(Qt::green, 400, 300));
    rt::CameraUI::setCapture(photo);
    camera->launch(rt::MediaType::IMAGE);
    rt::Clock::advance(0);
    // The list still begins with the cancel of the first launch, so only the last entry is
    // compared. ASSERT stops the test before a missing promise would be dereferenced.
    ASSERT_EQ(heard.types.last(), rt::MediaEvent::COMPLETE);
    EXPECT_EQ(heard.promise->file()->nativePath(), photo);
    EXPECT_EQ(heard.promise->mediaType(), rt::MediaType::IMAGE);
}

TEST_F(CameraTest, SavedPicturesBecomeNumberedJpegsInTheLibrary) {
    auto roll = rt::make<rt::CameraRoll>();
    Heard heard;
    heard.listen(*roll);
    rt::BitmapData red(120, 80, false, 0xC00000);
    rt::BitmapData blue(30, 40, true, 0xFF0000C0);
    roll->addBitmapData(&red);
    roll->addBitmapData(&blue);
    EXPECT_TRUE(heard.types.isEmpty());
    rt::Clock::advance(0);
    // One event for each picture, though both were queued before the clock moved.
    EXPECT_EQ(heard.types, (QStringList{rt::Event::COMPLETE, rt::Event::COMPLETE}));

    const QStringList saved = rt::CameraRoll::pictures();
    ASSERT_EQ(saved.size(), 2);
    // Numbering starts at 1 because SetUp emptied the folder.
    EXPECT_TRUE(saved[0].endsWith(QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(saved[1].endsWith(QStringLiteral("/IMG_0002.jpg")));
    const QImage first(saved[0]);
    EXPECT_EQ(first.size(), QSize(120, 80));
    // JPEG is lossy, so the red may be off by a little. The middle pixel is read, away from the
    // edges.
    EXPECT_NEAR(qRed(first.pixel(60, 40)), 0xC0, 4);
    EXPECT_EQ(QImage(saved[1]).size(), QSize(30, 40));

    // A null bitmap throws at once instead of sending an error event later.
    EXPECT_THROW(roll->addBitmapData(nullptr), rt::Error);
}

TEST_F(CameraTest, BrowsingShowsTheLibrarysPicturesAndHandsOverTheOneChosen) {
    putInLibrary(QStringLiteral("b.jpg"), jpegOf(Qt::red));
    // Written second but expected first: the picker goes by name, not by the order of writing.
    const QString blue = putInLibrary(QStringLiteral("a.jpg"), jpegOf(Qt::blue));
    putInLibrary(QStringLiteral("notes.txt"), "not a picture");
    auto roll = rt::make<rt::CameraRoll>();
    Heard heard;
    heard.listen(*roll);

    roll->browseForImage(rt::make<rt::CameraRollBrowseOptions>());
    rt::ImagePicker* picker = rt::ImagePicker::current();
    ASSERT_NE(picker, nullptr);
    // Two of three files: the text file is left out.
    ASSERT_EQ(picker->files().size(), 2);
    EXPECT_TRUE(picker->files()[0].endsWith(QStringLiteral("/a.jpg")));

    // The picker the user sees: the first picture in the first cell, the second next to it.
    const QSize size = rt::ImagePicker::defaultSize();
    const QImage shown = picker->render(size);
    // Blue at x = 60 and red at x = 180 show that the cells follow the order of files().
    EXPECT_GT(qBlue(shown.pixel(60, 100)), 200);
    EXPECT_GT(qRed(shown.pixel(180, 100)), 200);

    // The click is given the size used for render, so the point falls on the cell that was drawn
    // there.
    picker->clickAt(QPointF(60, 100), size);
    EXPECT_EQ(rt::ImagePicker::current(), nullptr);
    ASSERT_EQ(heard.types, QStringList{rt::MediaEvent::SELECT});
    ASSERT_TRUE(heard.promise);
    EXPECT_EQ(heard.promise->file()->nativePath(), blue);
    EXPECT_EQ(heard.promise->relativePath(), QStringLiteral("a.jpg"));
    EXPECT_FALSE(heard.promise->isAsync());
    const auto bytes = heard.promise->open();
    EXPECT_EQ(bytes->bytesAvailable(), QFile(blue).size());
    EXPECT_EQ(bytes->data(), jpegOf(Qt::blue));

    // The promise opened well a moment ago, so a throw now shows that each open goes back to the
    // file.
    QFile::remove(blue);
    EXPECT_THROW(heard.promise->open(), rt::Error);
}

TEST_F(CameraTest, AnApplicationsPresenterShowsThePickerAndTakesItAwayHoweverItEnds) {
    putInLibrary(QStringLiteral("wide.jpg"), jpegOf(Qt::red, 160, 40));
    putInLibrary(QStringLiteral("tall.jpg"), jpegOf(Qt::blue, 40, 160));
    QStringList shown;  // what the presenter was asked, in order
    // Both functions write to the local list by reference, which gives one record of the order of
    // events.
    rt::ImagePicker::setPresenter({[&](rt::ImagePicker& p) { shown << QStringLiteral("show %1").arg(p.files().size()); },
                                   [&] { shown << QStringLiteral("hide"); }});
    // Declared after the list, so it is destroyed first, also when an ASSERT leaves the test
    // early. The presenter is gone before the list it writes to, and before TearDown cancels a
    // picker.
    struct Reset {
        ~Reset() { rt::ImagePicker::setPresenter({}); }
    } reset;
    auto roll = rt::make<rt::CameraRoll>();
    Heard heard;
    heard.listen(*roll);

    // Chosen: the view goes before the choice is told.
    roll->browseForImage();
    rt::ImagePicker* picker = rt::ImagePicker::current();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->presented());
    EXPECT_FALSE(picker->hasWindow());
    EXPECT_EQ(shown, QStringList{QStringLiteral("show 2")});
    // Writes to the same list as the presenter, so the comparison below shows that "hide" comes
    // before "told".
    roll->addEventListener(rt::MediaEvent::SELECT, [&](rt::Event&) { shown << QStringLiteral("told"); });
    picker->choose(1);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("show 2"), QStringLiteral("hide"), QStringLiteral("told")}));
    EXPECT_EQ(heard.types, QStringList{rt::MediaEvent::SELECT});

    // Cancelled, or given way to the next picker: hidden each time, once.
    shown.clear();
    roll->browseForImage();
    // Opening the second picker closes the first, which gives the hide between the two shows and
    // the first of the two cancels.
    roll->browseForImage();
    rt::ImagePicker::current()->cancel();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("show 2"), QStringLiteral("hide"), QStringLiteral("show 2"),
                                  QStringLiteral("hide")}));
    EXPECT_EQ(heard.types, (QStringList{rt::MediaEvent::SELECT, rt::Event::CANCEL, rt::Event::CANCEL}));
}

TEST_F(CameraTest, AThumbnailFillsItsSquareWithTheMiddleOfThePicture) {
    // A wide picture: red middle, green ends that a filled square cuts off.
    rt::BitmapData wide(300, 100, false, 0xFF00FF00);
    // Red covers x from 100 to 199, the middle third of the width.
    wide.fillRect(rt::Rectangle(100, 0, 100, 100), 0xFFFF0000);
    putInLibrary(QStringLiteral("a.jpg"), wide.encode(wide.rect(), rt::JPEGEncoderOptions(95)));
    putInLibrary(QStringLiteral("b.jpg"), "not a picture after all");
    rt::ImagePicker* picker = rt::ImagePicker::open(
        {rt::CameraRoll::libraryFolder() + QStringLiteral("/a.jpg"), rt::CameraRoll::libraryFolder() + QStringLiteral("/b.jpg")},
        [](const QString&) {});
    const rt::Ref<rt::BitmapData> square = picker->thumbnail(0, 90);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->width(), 90);
    EXPECT_EQ(square->height(), 90);
    // Scaled to a height of 90 the picture is 270 wide, and the middle 90 columns are just the red
    // third. The points stay 12 pixels inside the edges, where green could blend in. Squeezing the
    // whole picture into the square would put green at 12 and 78.
    for (int x : {12, 45, 78}) EXPECT_GT(qRed(square->getPixel(x, 45)), 200) << x;
    const rt::Ref<rt::BitmapData> unreadable = picker->thumbnail(1, 90);
    ASSERT_TRUE(unreadable) << "an unreadable file keeps a grey place";
    // The file has a picture's name but can't be decoded. It gets a filler of the requested size
    // instead of a null reference, which is kept for an index past the end.
    EXPECT_EQ(qGray(unreadable->getPixel(45, 45)), 0xDD);
    EXPECT_FALSE(picker->thumbnail(2, 90)) << "past the end";
}

TEST_F(CameraTest, CancellingOrBrowsingAgainCancels) {
    auto first = rt::make<rt::CameraRoll>();
    auto second = rt::make<rt::CameraRoll>();
    Heard a, b;
    a.listen(*first);
    b.listen(*second);

    first->browseForImage();
    ASSERT_TRUE(rt::ImagePicker::current()->files().isEmpty()) << "an empty library still opens";
    second->browseForImage();  // the first picker gives way
    // The first roll is told during the second call, without any step of the clock.
    EXPECT_EQ(a.types, QStringList{rt::Event::CANCEL});

    const QSize size = rt::ImagePicker::defaultSize();
    rt::ImagePicker::current()->clickAt(QPointF(100, 20), size);  // the title: nothing
    EXPECT_TRUE(b.types.isEmpty());
    // Ten pixels above the bottom edge lies the part that cancels, so the point is worked out from
    // the height.
    rt::ImagePicker::current()->clickAt(QPointF(100, size.height() - 10), size);
    EXPECT_EQ(b.types, QStringList{rt::Event::CANCEL});
    EXPECT_EQ(rt::ImagePicker::current(), nullptr);
}
