// The shell's small shared services: the picture of the screen behind the pop-ups, the tones of
// the page "sounds", and the busy indicator that animates only while it shows.
#include <gtest/gtest.h>

#include "Capture.h"
#include "Tolvar/soundPlayer/SoundPlayer.h"
#include "Tones.h"
#include "contents/Contents.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/media/MediaBackend.h"
#include "support/ContentTestSupport.h"
#include "support/RootTestSupport.h"

namespace {

// ---- Capture ------------------------------------------------------------------------------------

struct CaptureTest : ::testing::Test {
    void SetUp() override {
        // Capture keeps its stage and four sizes in statics that outlive a test, so they are
        // copied here before a test overwrites them, in the order in which Saved declares its
        // fields.
        saved = {Capture::myStage, Capture::Ow, Capture::Oh, Capture::w, Capture::h};
        stage = roottest::profileStage(rt::DeviceProfile::ipad());
        // A black 10 by 10 square in the stage's top left corner is the landmark: where it turns
        // up in a picture tells where the stage was drawn.
        auto square = rt::make<rt::Shape>();
        square->graphics()->beginFill(0x000000);
        square->graphics()->drawRect(0, 0, 10, 10);
        square->graphics()->endFill();
        stage->addChild(square.get());
    }
    void TearDown() override {
        Capture::setUp(saved.stage.get(), saved.Ow, saved.Oh, saved.w, saved.h);
        // With no stage before the test, the static is also cleared directly, so the restored
        // state does not depend on how setUp takes a null stage.
        if (!saved.stage) Capture::myStage = nullptr;
    }
    struct Saved {
        rt::Ref<rt::Stage> stage;
        double Ow, Oh, w, h;
    } saved;
    rt::Ref<rt::Stage> stage;
};

TEST_F(CaptureTest, ContentLaidOutForTheDesignIsDrawnCentredInTheWiderPicture) {
    struct Case {
        double Ow, Oh, w, h;
        int squareX, squareY;
    };
    // The design drawn centred: 100 units wider shifts it 50 right; taller, down by half the gap.
    for (const Case c : {Case{200, 100, 200, 100, 0, 0}, Case{200, 100, 300, 100, 50, 0}, Case{200, 100, 200, 140, 0, 20},
                         Case{200.6, 100, 300.6, 100.9, 50, 0}}) {
        Capture::setUp(stage.get(), c.Ow, c.Oh, c.w, c.h);
        const QImage picture = Capture::captueStage()->image();
        // The casts drop the fraction: the last case, 300.6 by 100.9, must give a picture of 300
        // by 100.
        EXPECT_EQ(picture.size(), QSize(int(c.w), int(c.h))) << "whole pixels";
        // Five pixels in from the expected corner is the middle of the square, and fifteen is five
        // past its right edge. For the taller picture that means (5, 25) black and (15, 25) white.
        EXPECT_EQ(pictures::pixel(picture, c.squareX + 5, c.squareY + 5), 0xff000000u) << c.w << 'x' << c.h;
        EXPECT_EQ(pictures::pixel(picture, c.squareX + 15, c.squareY + 5), 0xffffffffu) << "white around the stage";
    }
}

TEST_F(CaptureTest, TheFadedPictureIsBlurredAndNothingIsDrawnBeforeSetUp) {
    Capture::setUp(stage.get(), 200, 100, 200, 100);
    const QImage sharp = Capture::captueStage()->image();
    const QImage faded = Capture::fadeStage()->image();
    // The square covers columns 0 to 9, so column 11 is white in the sharp picture and any
    // darkening there in the faded one comes from the blur.
    EXPECT_EQ(pictures::pixel(sharp, 11, 5), 0xffffffffu);
    const QColor edge = faded.pixelColor(11, 5);
    EXPECT_LT(edge.red(), 250) << "the dark square bleeds past its edge";
    EXPECT_GT(faded.pixelColor(5, 5).red(), 0) << "and lightens inside";

    Capture::myStage = nullptr;
    Capture::w = Capture::h = NAN;
    EXPECT_FALSE(Capture::captueStage());
    EXPECT_FALSE(Capture::fadeStage());
}

// ---- Tones --------------------------------------------------------------------------------------

struct TonesTest : roottest::ContentTest {
    void SetUp() override {
        ContentTest::SetUp();
        // SoundPlayer gets a raw pointer, so one static stage serves every test here and stays
        // alive between them.
        static rt::Ref<rt::Stage> stage = rt::make<rt::Stage>();
        rt::MediaBackend::setAudioOutputAllowed(false);
        SoundPlayer::setUp(stage.get(), true, false);
    }
    void TearDown() override {
        rt::MediaBackend::setAudioOutputAllowed(true);
        // The loop needs totalTones, so it runs before the count is zeroed. Ids left registered
        // would break the next test's check that 1000 has no target.
        for (uint32_t i = 0; i < Tones::totalTones; ++i) SoundPlayer::removeSound(Tones::baseId + i);
        // The page is read once and then kept, so without this reset the next test could still see
        // the images of the one before.
        Tones::toneData = nullptr;
        Tones::totalTones = 0;
        ContentTest::TearDown();
    }
    void soundsPage(const QString& images) {
        writeData(roottest::pageTable({QStringLiteral(R"(<page id="sounds"><images>%1</images></page>)").arg(images)}));
        Contents::setUp(nullptr, false, true, nullptr, false);
    }
};

TEST_F(TonesTest, TheFirstToneRegistersEveryImageOfTheSoundsPageFromTheBaseIdOnce) {
    soundsPage(QStringLiteral(R"(<img targ="Data/a.wav"/><img targ="Data/b.wav"/>)"));
    Tones::pop1Tone();  // the interface tones are silent and register nothing
    EXPECT_EQ(SoundPlayer::getMusicTarget(1000), QString());
    // Asking for the second tone alone still registers both images: the first under 1000 + 0, the
    // second under 1000 + 1.
    Tones::playTone(1);
    EXPECT_EQ(Tones::totalTones, 2u);
    EXPECT_TRUE(SoundPlayer::getMusicTarget(1000).endsWith(QStringLiteral("a.wav")));
    EXPECT_TRUE(SoundPlayer::getMusicTarget(1001).endsWith(QStringLiteral("b.wav")));
    const auto page = Tones::toneData;
    Tones::playTone(0);
    EXPECT_EQ(Tones::toneData, page) << "read once";
}

TEST_F(TonesTest, ASoundsPageWithoutImagesRegistersAndPlaysNothing) {
    soundsPage(QString());
    // Even index 0 is past the end of an empty page, and the call must cope with that.
    Tones::playTone(0);
    EXPECT_EQ(Tones::totalTones, 0u);
    EXPECT_EQ(SoundPlayer::getMusicTarget(1000), QString());
}

// ---- the busy indicator -------------------------------------------------------------------------

TEST(PreLoaderDMTest, AnimatesItsNestedClipsExactlyWhileVisible) {
    ASSERT_TRUE(rt::ArtLibrary::loadDefault());
    auto stage = roottest::profileStage(rt::DeviceProfile::iphone());
    auto busy = rt::make<PreLoaderDM>();
    stage->addChild(busy.get());
    auto* spinner = dynamic_cast<rt::MovieClip*>(busy->getChildByName(QStringLiteral("spinner_mc")));
    ASSERT_TRUE(spinner) << "the art holds a nested clip";
    // A clip of a single frame could never show movement, and the checks below would fail for the
    // wrong reason.
    ASSERT_GT(spinner->totalFrames(), 1);
    auto frames = [&] { return std::pair(busy->currentFrame(), spinner->currentFrame()); };

    auto before = frames();
    roottest::tick(3);
    EXPECT_NE(frames().first, before.first) << "a new indicator turns";
    EXPECT_NE(frames().second, before.second);

    busy->setVisible(false);
    EXPECT_FALSE(busy->visible());
    // Taken again after hiding, so that only movement during the hidden ticks counts.
    before = frames();
    roottest::tick(3);
    EXPECT_EQ(frames(), before) << "hidden, nothing moves";

    busy->setVisible(true);
    EXPECT_TRUE(busy->visible());
    roottest::tick(3);
    // Nothing moved while hidden, so `before` still holds the frames at which the indicator was
    // shown again.
    EXPECT_NE(frames().first, before.first);
    EXPECT_NE(frames().second, before.second) << "shown again, the nested clip turns too";
}

}  // namespace
