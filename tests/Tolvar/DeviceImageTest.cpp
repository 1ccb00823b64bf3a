// Pictures from the camera, the photo library and files, as the file dialogs and the picture
// element take them: downsized into their box, handed over as JPEG when they were, a cancelled or
// missing pick heard as nothing loaded, and a picture saved into the library.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>

#include "Tolvar/DeviceImage.h"
#include "runtime/display/BitmapData.h"
#include "runtime/media/CameraRoll.h"
#include "runtime/media/CameraUI.h"
#include "runtime/media/ImagePicker.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

namespace {

QByteArray encoded(int w, int h, const char* format = "PNG") {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QSize sizeOf(const rt::Ref<rt::ByteArray>& bytes) {
    QImage image;
    return bytes && image.loadFromData(bytes->data()) ? image.size() : QSize();
}

bool isJpeg(const rt::Ref<rt::ByteArray>& bytes) { return bytes && bytes->data().startsWith("\xFF\xD8"); }

struct DeviceImageTest : ::testing::Test {
    void SetUp() override {
        QDir(rt::CameraRoll::libraryFolder()).removeRecursively();
        DeviceImage::imageBytes = nullptr;
        DeviceImage::imageBitmapData = nullptr;
        rt::CameraUI::setCapture(QString());
    }
    void TearDown() override {
        if (rt::ImagePicker* open = rt::ImagePicker::current()) open->cancel();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        rt::CameraUI::setCapture(QString());
    }
    /// A callback that counts its calls.
    DeviceImage::Done counted() {
        return [this] { ++calls; };
    }
    /// Lets the clock turn until the callback ran (decoding completes on later turns).
    void settle() {
        for (int i = 0; i < 50 && calls == 0; ++i) rt::Clock::advance(1);
    }
    static void withCamera() {
        rt::DeviceProfile profile = rt::DeviceProfile::iphone();
        profile.camera = true;
        rt::DeviceProfile::setCurrent(profile);
    }
    static QString folder() { return testenv::storageRoot() + QStringLiteral("/deviceimage"); }
    int calls = 0;
};

}  // namespace

// Each source with the picture it hands over and the box asked for: only pictures larger than the
// box are scaled down (never up) and re-encoded as JPEG; the others keep the bytes as read.
TEST_F(DeviceImageTest, PicturesAreDownsizedIntoTheirBoxAndNeverEnlarged) {
    struct Case {
        const char* what;
        int w, h;
        double boxW, boxH;
        QSize expected;
        bool reencoded;
    };
    const Case cases[] = {
        {"a camera photograph, default box", 4000, 3000, NAN, NAN, QSize(1024, 768), true},
        {"a small library picture", 640, 480, NAN, NAN, QSize(640, 480), false},
        {"a tall picture", 900, 1600, NAN, NAN, QSize(432, 768), true},
        {"a box asked for, cut to whole pixels", 300, 100, 200, 200, QSize(200, 66), true},
    };
    withCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        const QByteArray original = encoded(c.w, c.h);
        const QString path = writeFile(folder() + QStringLiteral("/photo.png"), original);
        rt::CameraUI::setCapture(path);
        DeviceImage::getCameraImage(counted(), c.boxW, c.boxH);
        settle();
        ASSERT_EQ(calls, 1);
        ASSERT_TRUE(DeviceImage::imageBitmapData);
        EXPECT_EQ(QSize(DeviceImage::imageBitmapData->width(), DeviceImage::imageBitmapData->height()), c.expected);
        EXPECT_EQ(sizeOf(DeviceImage::imageBytes), c.expected);
        EXPECT_EQ(isJpeg(DeviceImage::imageBytes), c.reencoded);
        if (!c.reencoded) EXPECT_EQ(DeviceImage::imageBytes->data(), original);
    }
}

TEST_F(DeviceImageTest, APictureChosenInTheLibraryPickerIsHandedOver) {
    writeFile(rt::CameraRoll::libraryFolder() + QStringLiteral("/a.jpg"), encoded(300, 200, "JPG"));
    writeFile(rt::CameraRoll::libraryFolder() + QStringLiteral("/b.png"), encoded(640, 480));
    DeviceImage::loadImageFromGallery(counted(), rt::Rectangle(10, 20, 100, 40));
    rt::ImagePicker* picker = rt::ImagePicker::current();
    ASSERT_TRUE(picker) << "the library's picker did not open";
    ASSERT_EQ(picker->files().size(), 2);
    EXPECT_EQ(calls, 0) << "called back before the user chose";
    picker->choose(1);
    settle();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(sizeOf(DeviceImage::imageBytes), QSize(640, 480));
}

// A pick that brings nothing ends the caller's flow: the callback runs once with no bytes, also
// when an earlier load left a picture behind.
TEST_F(DeviceImageTest, CancelledOrMissingPicksCallBackOnceWithNothing) {
    DeviceImage::imageBytes = rt::make<rt::ByteArray>(encoded(10, 10));
    DeviceImage::loadImageFromGallery(counted());
    ASSERT_TRUE(rt::ImagePicker::current());
    rt::ImagePicker::current()->cancel();
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DeviceImage::imageBytes);
    EXPECT_FALSE(DeviceImage::imageBitmapData);
    EXPECT_FALSE(DeviceImage::loadFailed) << "a cancel is no failure";

    calls = 0;
    withCamera();  // the pretend camera, with nothing to capture: the user cancels
    DeviceImage::getCameraImage(counted());
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DeviceImage::imageBytes);

    calls = 0;
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());  // no camera, and no stand-in picture
    ASSERT_FALSE(DeviceImage::isSupported());
    DeviceImage::getCameraImage(counted(), NAN, NAN, folder() + QStringLiteral("/missing.jpg"));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DeviceImage::imageBytes);
}

// A file that cannot be read, or bytes that are no picture, end the load as well, so the caller
// can say so: the callback runs once with nothing loaded and loadFailed set.
TEST_F(DeviceImageTest, APictureThatCannotBeReadOrDecodedCallsBackWithNothingAndSaysSo) {
    const QString notAPicture = writeFile(folder() + QStringLiteral("/letter.jpg"), "this is a letter, not a photograph");
    QDir().mkpath(folder() + QStringLiteral("/a-folder.jpg"));
    // The library lists what looks like a picture: a photograph cut off after its first bytes.
    writeFile(rt::CameraRoll::libraryFolder() + QStringLiteral("/IMG_0009.jpg"), encoded(64, 48, "JPG").left(24));
    struct Case {
        const char* what;
        std::function<void(DeviceImage::Done)> load;
    } cases[] = {
        {"a file of other bytes", [&](DeviceImage::Done done) { DeviceImage::loadFile(done, rt::make<rt::File>(notAPicture)); }},
        {"a folder where the file should be",
         [&](DeviceImage::Done done) { DeviceImage::loadFile(done, rt::make<rt::File>(folder() + QStringLiteral("/a-folder.jpg"))); }},
        {"the stand-in of the camera", [&](DeviceImage::Done done) { DeviceImage::getCameraImage(done, NAN, NAN, notAPicture); }},
        {"a pick in the library", [&](DeviceImage::Done done) {
             DeviceImage::loadImageFromGallery(done);
             ASSERT_TRUE(rt::ImagePicker::current());
             rt::ImagePicker::current()->choose(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        DeviceImage::imageBytes = rt::make<rt::ByteArray>(encoded(10, 10));  // left by an earlier load
        c.load(counted());
        settle();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(DeviceImage::imageBytes);
        EXPECT_FALSE(DeviceImage::imageBitmapData);
        EXPECT_TRUE(DeviceImage::loadFailed);
    }
}

TEST_F(DeviceImageTest, WithoutACameraTheStandInPictureIsLoaded) {
    const QString path = writeFile(folder() + QStringLiteral("/testImage3.jpg"), encoded(800, 600, "JPG"));
    DeviceImage::getCameraImage(counted(), NAN, NAN, path);
    settle();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(sizeOf(DeviceImage::imageBytes), QSize(800, 600));
}

// The static state belongs to the latest start: its callback and box answer, whichever picker
// answers.
TEST_F(DeviceImageTest, ASecondLoadTakesOverTheCallbackAndBox) {
    writeFile(rt::CameraRoll::libraryFolder() + QStringLiteral("/big.png"), encoded(2000, 1000));
    int first = 0;
    DeviceImage::loadImageFromGallery([&] { ++first; });
    const QString path = writeFile(folder() + QStringLiteral("/standin.png"), encoded(2000, 1000));
    DeviceImage::loadFile(counted(), rt::make<rt::File>(path), 100, 100);
    settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sizeOf(DeviceImage::imageBytes), QSize(100, 50));
}

TEST_F(DeviceImageTest, SavingToTheLibraryWritesThePictureOrSaysItDidNot) {
    DeviceImage::saveImageToGallery(rt::make<rt::ByteArray>(encoded(320, 240)), counted());
    settle();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(DeviceImage::savedToGallery);
    const QStringList saved = rt::CameraRoll::pictures();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(QImage(saved.front()).size(), QSize(320, 240));

    // Bytes that are no picture save nothing, and the caller still hears so.
    calls = 0;
    DeviceImage::saveImageToGallery(rt::make<rt::ByteArray>(QByteArray("%PDF-1.4 not a picture")), counted());
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DeviceImage::savedToGallery);
    EXPECT_EQ(rt::CameraRoll::pictures().size(), 1);
}

// A video from the camera is only read, never decoded: its bytes land in videoBytes as recorded.
// Without a camera the caller hears at once; a cancelled recording leaves no video behind. A
// picture load after it decodes again.
TEST_F(DeviceImageTest, AVideoFromTheCameraIsHandedOverAsItsBytes) {
    const QByteArray clip("\x00\x00\x00\x18" "ftypmp42 a recorded clip, not a picture", 44);
    const QString clipPath = writeFile(folder() + QStringLiteral("/clip.mp4"), clip);
    DeviceImage::videoBytes = rt::make<rt::ByteArray>(QByteArray("an older clip"));

    DeviceImage::getVideoCamera(counted());
    EXPECT_EQ(calls, 1) << "without a camera the callback runs at once";
    EXPECT_FALSE(DeviceImage::imageBytes);

    struct Case {
        const char* what;
        QString capture;
        QByteArray expected;  // empty: no video
    };
    const Case cases[] = {
        {"a recorded clip", clipPath, clip},
        {"the user cancels", QString(), QByteArray()},
    };
    withCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        DeviceImage::imageBytes = rt::make<rt::ByteArray>(encoded(10, 10));
        rt::CameraUI::setCapture(c.capture);
        DeviceImage::getVideoCamera(counted());
        EXPECT_EQ(calls, 0) << "called back before the camera answered";
        settle();
        ASSERT_EQ(calls, 1);
        EXPECT_FALSE(DeviceImage::imageBytes);
        EXPECT_FALSE(DeviceImage::imageBitmapData);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(DeviceImage::videoBytes);
        } else {
            ASSERT_TRUE(DeviceImage::videoBytes);
            EXPECT_EQ(DeviceImage::videoBytes->data(), c.expected);
        }
    }

    calls = 0;
    const QString photo = writeFile(folder() + QStringLiteral("/after.png"), encoded(2000, 1000));
    rt::CameraUI::setCapture(photo);
    DeviceImage::getCameraImage(counted());
    settle();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(sizeOf(DeviceImage::imageBytes), QSize(1024, 512)) << "a photograph after a video is decoded again";
}
