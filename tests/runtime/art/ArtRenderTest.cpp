// The example art on the stage: colours at known points and a comparison with a checked-in
// picture (DELMORA_UPDATE_GOLDEN=1 writes it anew after a deliberate change).
#include <QFile>

#include "../display/DisplayTestSupport.h"
#include "ArtTestSupport.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/Stage.h"
#include "support/TestEnv.h"

using namespace arttest;
using displaytest::makeStage;
using displaytest::near;
using displaytest::pixel;
using rt::MovieClip;
using rt::Ref;

namespace {

QString goldenPath() { return testenv::sourceDir() + QStringLiteral("/tests/runtime/art/golden/examples.png"); }

// The card and, below it, the slider stopped half way through its entrance.
Ref<rt::Stage> scene() {
    loadExamples();
    auto stage = makeStage(340, 240);
    auto card = rt::ArtLibrary::instantiate(u"examples.Card"_qs);
    card->setX(20);
    card->setY(20);
    stage->addChild(card.get());
    auto dark = rt::ArtLibrary::instantiate(u"examples.CardDark"_qs);
    dark->setX(20);
    dark->setY(150);
    dark->setScaleX(0.5);
    dark->setScaleY(0.5);
    stage->addChild(dark.get());
    auto slider = rt::ArtLibrary::instantiate(u"examples.Slider"_qs).cast<MovieClip>();
    slider->gotoAndStop(5);
    slider->setX(120);
    slider->setY(210);
    stage->addChild(slider.get());
    return stage;
}

}  // namespace

TEST(ArtRender, TheExampleArtHasItsColoursWhereTheArtPutsThem) {
    const QImage image = scene()->renderImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_PIXEL(image, 38, 48, 0xFFD92C5C);    // the badge's dot, left of its number
    EXPECT_PIXEL(image, 52, 106, 0xFFF5A623);   // the star, drawn from its SVG
    EXPECT_PIXEL(image, 264, 108, 0xFFFF0000);  // the flag's left half ...
    EXPECT_PIXEL(image, 284, 108, 0xFF0000FF);  // ... and its right half, scaled to 32 wide
    EXPECT_TRUE(near(pixel(image, 150, 25), 0xFFFFFFFF, 10)) << displaytest::hex(pixel(image, 150, 25));
    EXPECT_TRUE(near(pixel(image, 150, 135), 0xFFE8EEF7, 12)) << "the gradient darkens downwards";
    EXPECT_PIXEL(image, 150, 200, 0xFF223344);  // the dark variant's own background
    // At frame 5 the ball has gone 176 × (1 − (5/9)²) ≈ 121.7 along the track: its dot is there.
    EXPECT_PIXEL(image, 120 + 122 + 12, 210, 0xFFD92C5C);
    EXPECT_TRUE(near(pixel(image, 120 + 100, 210 - 14), 0xFF2060C0, 40)) << "the ring of frames 5 to 15";
}

TEST(ArtRender, TheExampleArtMatchesTheCheckedInPicture) {
    auto stage = scene();
    const QImage image = stage->renderImage().convertToFormat(QImage::Format_ARGB32);
    if (!qEnvironmentVariableIsEmpty("DELMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(stage->writePNG(goldenPath()));
        GTEST_SKIP() << "picture written to " << goldenPath().toStdString();
    }
    const QImage golden = displaytest::readGolden(goldenPath());
    ASSERT_FALSE(golden.isNull()) << "missing " << goldenPath().toStdString();
    ASSERT_EQ(golden.size(), image.size());
    // Edges of shapes and glyphs may differ by a shade between painter and font versions.
    const int differing = displaytest::differingPixels(image, golden, 24);
    EXPECT_LT(differing, image.width() * image.height() / 400) << differing << " pixels differ";
}
