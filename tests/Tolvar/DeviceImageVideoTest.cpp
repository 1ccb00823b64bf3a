// Video stills of the device-media service: the iOS placeholder, and elsewhere the frame at the
// middle of a clip the test makes, stretched to the sampling player's 320 × 240 box.
#include <gtest/gtest.h>

#include "Tolvar/DeviceImage.h"
#include "runtime/display/BitmapData.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/DeviceProfile.h"
#include "support/QStringPrinter.h"
#include "videoShow/VideoShowTestSupport.h"

namespace {

// The profile and the audio switch are global, so TearDown puts both back for the tests that
// follow.
struct DeviceImageVideoTest : ::testing::Test {
    void SetUp() override { rt::MediaBackend::setAudioOutputAllowed(false); }
    void TearDown() override {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        rt::MediaBackend::setAudioOutputAllowed(true);
    }
};

rt::Ref<rt::ByteArray> bytesOf(const QByteArray& data) {
    auto bytes = rt::make<rt::ByteArray>();
    bytes->data() = data;
    return bytes;
}

}  // namespace

TEST_F(DeviceImageVideoTest, OnIOSTheStillIsADarkPlaceholderAtOnce) {
    int calls = 0;
    // The bytes are no video, yet a still arrives: on iOS the clip's content plays no part. The
    // callback has run by the time the call returns, so nothing waits here.
    DeviceImage::captureVideoDemo([&] { ++calls; }, bytesOf("not even a video"));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(DeviceImage::imageBitmapData);
    EXPECT_EQ(DeviceImage::imageBitmapData->width(), 200);
    EXPECT_EQ(DeviceImage::imageBitmapData->getPixel(100, 100), 0x222222u);
    ASSERT_TRUE(DeviceImage::imageBytes);
    EXPECT_TRUE(DeviceImage::imageBytes->data().startsWith("\xFF\xD8"));
}

TEST_F(DeviceImageVideoTest, ElsewhereTheStillIsTheMiddleOfTheClipIn320By240) {
    rt::DeviceProfile android = rt::DeviceProfile::iphone();
    // Only the operating system text differs from the iPhone profile, and that is enough to choose
    // the sampling path.
    android.os = u"Linux 3.4.0-android"_qs;
    rt::DeviceProfile::setCurrent(android);
    // Four seconds: red for the first two, green after; the middle is green.
    const QByteArray clip = mediatest::mjpegAvi(640, 360, 2, 8, [](int f) { return f < 4 ? QColor(220, 20, 20) : QColor(20, 200, 40); });
    int calls = 0;
    DeviceImage::captureVideoDemo([&] { ++calls; }, bytesOf(clip));
    // Sampling the clip takes time, so the result is waited for, unlike on iOS.
    ASSERT_TRUE(videotest::waitFor([&] { return calls == 1; }, 10000));
    ASSERT_TRUE(DeviceImage::imageBitmapData);
    // The 640 × 360 clip is stretched: keeping its shape would give 320 × 180.
    EXPECT_EQ(DeviceImage::imageBitmapData->width(), 320);
    EXPECT_EQ(DeviceImage::imageBitmapData->height(), 240);
    // The pixel is 0xRRGGBB. The clip has 8 frames at 2 a second, so its middle, 2 s, is where
    // frame 4 turns green. The limits leave room for lossy encoding around (20, 200, 40); a red
    // frame with green near 20 and red near 220 would fail both.
    const uint32_t centre = DeviceImage::imageBitmapData->getPixel(160, 120);
    EXPECT_GT((centre >> 8) & 0xFF, 150u) << std::hex << centre;
    EXPECT_LT((centre >> 16) & 0xFF, 80u) << std::hex << centre;
    EXPECT_TRUE(DeviceImage::imageBytes->data().startsWith("\xFF\xD8"));
}
