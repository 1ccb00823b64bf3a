// The stage as a screen: sizes and scale modes, orientation, frame rate, and how the display
// list comes out in its picture.
#include <QDir>
#include <QFile>
#include <QPainter>

#include "DisplayTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BlurFilter.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/StageOverlay.h"
#include "runtime/time/Clock.h"
#include "support/TestEnv.h"

using namespace displaytest;
using rt::make;
using rt::Ref;

namespace {
// The cases share this fixture; makeStage, box and EXPECT_PIXEL used in them come from the display
// test support. Pixels are written 0xAARRGGBB, box colours without the alpha byte.
struct Screen : DisplayTest {};
}  // namespace

TEST_F(Screen, ShowAllFitsTheDesignSizeUniformlyAndCentresIt) {
    auto stage = makeStage(1536, 2048);
    stage->setDesignSize(480, 800);
    EXPECT_EQ(stage->scaleMode(), rt::StageScaleMode::SHOW_ALL);
    EXPECT_EQ(stage->stageWidth(), 480);
    EXPECT_EQ(stage->stageHeight(), 800);
    // The smaller of the two ratios wins: 1536/480 is 3.2 and 2048/800 is 2.56, so both axes use
    // 2.56. The design width then takes 1228.8 pixels, and half of the remaining 307.2 gives tx
    // 153.6.
    const rt::Matrix m = stage->screenMatrix();
    EXPECT_DOUBLE_EQ(m.a, 2.56);
    EXPECT_DOUBLE_EQ(m.d, 2.56);
    EXPECT_DOUBLE_EQ(m.tx, 153.6);  // the design area spans x −60 .. 540 of the screen's 600 units
    EXPECT_DOUBLE_EQ(m.ty, 0);

    // The temporary that box returns is gone after this statement, so the display list has to keep
    // the child alive by itself.
    stage->addChild(box(0, 0, 480, 800, 0xFF0000).get());
    stage->addChild(box(-60, 0, 10, 10, 0x0000FF).get());  // outside the design area, still on screen
    const QImage image = stage->renderImage();
    EXPECT_EQ(image.size(), QSize(1536, 2048));
    // Pixel 100 lies left of 153.6, and the blue box reaches down only about 25 pixels, so the
    // white stage background shows here.
    EXPECT_PIXEL(image, 100, 1000, 0xFFFFFFFF);
    EXPECT_PIXEL(image, 768, 1000, 0xFFFF0000);
    // Stage x −60 maps to −60 × 2.56 + 153.6 = 0, which puts the blue box exactly in the screen's
    // corner.
    EXPECT_PIXEL(image, 2, 2, 0xFF0000FF);

    // Without scaling the stage reports the screen's own size. The design size is kept meanwhile,
    // since going back to SHOW_ALL yields 480 again without another setDesignSize.
    stage->setScaleMode(rt::StageScaleMode::NO_SCALE);
    EXPECT_EQ(stage->stageWidth(), 1536);
    EXPECT_EQ(stage->stageHeight(), 2048);
    EXPECT_TRUE(stage->screenMatrix().isIdentity());
    stage->setScaleMode(rt::StageScaleMode::SHOW_ALL);
    EXPECT_EQ(stage->stageWidth(), 480);
}

TEST_F(Screen, TheScreenComesFromTheDeviceProfileAndTurnsWithTheOrientation) {
    auto stage = make<rt::Stage>();
    EXPECT_EQ(stage->fullScreenWidth(), 750);  // the iPhone profile
    EXPECT_EQ(stage->fullScreenHeight(), 1334);
    stage->setOrientation(rt::StageOrientation::ROTATED_LEFT);
    EXPECT_EQ(stage->fullScreenWidth(), 1334);
    EXPECT_EQ(stage->fullScreenHeight(), 750);
    // The rendered picture must follow the swapped width and height, not just the two getters.
    EXPECT_EQ(stage->renderImage().size(), QSize(1334, 750));
    stage->setOrientation(rt::StageOrientation::DEFAULT);
    EXPECT_EQ(stage->fullScreenWidth(), 750);
}

TEST_F(Screen, TheFrameRateIsTheClocks) {
    auto stage = makeStage();
    EXPECT_EQ(stage->frameRate(), 30);
    stage->setFrameRate(60);
    EXPECT_EQ(rt::Clock::frameRate(), 60);
    const quint64 before = rt::Clock::frameCount();
    rt::Clock::advance(1000);
    // 1000 ms at 60 frames a second gives 60 frames; the tolerance of 1 allows for where the
    // interval starts within a frame.
    EXPECT_NEAR(double(rt::Clock::frameCount() - before), 60, 1);
    stage->setFrameRate(0);  // refused
    EXPECT_EQ(stage->frameRate(), 60);
    // The rate lives in the static Clock and outlasts this stage, so it goes back to the 30
    // expected at the start.
    stage->setFrameRate(30);
}

TEST_F(Screen, ThePictureIsWrittenAsAPngFile) {
    auto stage = makeStage(40, 30);
    stage->addChild(box(0, 0, 20, 30, 0x00FF00).get());
    const QString path = QDir(testenv::storageRoot()).filePath(u"screen.png"_qs);
    ASSERT_TRUE(stage->writePNG(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Starts as true so that the later EXPECT_FALSE proves the decoder really wrote its answer.
    bool transparent = true;
    const QImage back = rt::ImageCodec::decode(f.readAll(), &transparent, nullptr);
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_FALSE(transparent);
    EXPECT_PIXEL(back, 5, 5, 0xFF00FF00);
    // The box covers x 0 to 20, so at 35 the file must hold opaque white background rather than
    // transparent pixels.
    EXPECT_PIXEL(back, 35, 5, 0xFFFFFFFF);
    // writePNG reports a missing folder by returning false; it does not create the path.
    EXPECT_FALSE(stage->writePNG(QDir(testenv::storageRoot()).filePath(u"no/such/folder/x.png"_qs)));

    stage->showWindow();  // offscreen: no window
    EXPECT_FALSE(stage->hasWindow());
}

TEST_F(Screen, AlphaAppliesToEachChildUnlessTheGroupIsALayer) {
    auto stage = makeStage(100, 50);
    auto group = make<rt::Sprite>();
    group->addChild(box(0, 0, 30, 30, 0x000000).get());
    group->addChild(box(20, 0, 30, 30, 0x000000).get());
    group->setAlpha(0.5);
    stage->addChild(group.get());
    QImage image = stage->renderImage();
    // Half-transparent black over white gives 0x80. Where the boxes overlap, x 20 to 30, the
    // second one halves that again to 0x40.
    EXPECT_PIXEL(image, 10, 10, 0xFF808080);
    EXPECT_PIXEL(image, 25, 10, 0xFF404040);  // the overlap is darker

    group->setBlendMode(rt::BlendMode::LAYER);
    image = stage->renderImage();
    EXPECT_PIXEL(image, 25, 10, 0xFF808080);  // flattened first, then faded

    // A layer at alpha 0 contributes nothing, so the white background remains.
    group->setAlpha(0);
    EXPECT_PIXEL(stage->renderImage(), 25, 10, 0xFFFFFFFF);
}

TEST_F(Screen, BlendModesAndFiltersWorkOnScreen) {
    auto stage = makeStage(100, 50);
    stage->addChild(box(0, 0, 100, 50, 0x808080).get());
    auto red = box(0, 0, 40, 50, 0xFF0000);
    red->setBlendMode(rt::BlendMode::MULTIPLY);
    stage->addChild(red.get());
    auto blurred = box(60, 20, 10, 10, 0x000000);
    blurred->setFilters({make<rt::BlurFilter>(8, 8, 1)});
    stage->addChild(blurred.get());

    const QImage image = stage->renderImage();
    // Multiply works per channel: red is FF × 80 / FF = 80, while green and blue are multiplied by
    // 0.
    EXPECT_PIXEL(image, 20, 20, 0xFF800000);
    // The box spans x 60 to 70, so 58 is two pixels outside its left edge and 61 just inside. Only
    // inequalities are checked, which leaves the exact blur weights free.
    EXPECT_LT(qRed(image.pixel(58, 25)), 0x80);  // darkened beyond the box's edge
    EXPECT_GT(qRed(image.pixel(61, 25)), 0x00);  // and lightened inside it
}

TEST_F(Screen, MasksCanBeTakenOffAndPutBack) {
    auto stage = makeStage(100, 50);
    auto content = box(0, 0, 100, 50, 0x0000FF);
    auto window = box(10, 10, 20, 20, 0x00FF00);
    stage->addChild(content.get());
    stage->addChild(window.get());
    // The mask is also a child of the stage. While it serves as a mask it limits where the content
    // shows and its own green is not painted.
    content->setMask(window.get());
    QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 15, 15, 0xFF0000FF);  // the mask itself is not drawn
    EXPECT_PIXEL(image, 50, 40, 0xFFFFFFFF);

    content->setMask(nullptr);
    image = stage->renderImage();
    EXPECT_PIXEL(image, 50, 40, 0xFF0000FF);
    EXPECT_PIXEL(image, 15, 15, 0xFF00FF00);  // an ordinary child again

    content->setMask(window.get());
    // The mask follows its object's current position without a new setMask call. After the move it
    // spans x 60 to 80, so 65 shows the content and 15 falls back to white.
    window->setX(60);
    EXPECT_PIXEL(stage->renderImage(), 65, 15, 0xFF0000FF);
    EXPECT_PIXEL(stage->renderImage(), 15, 15, 0xFFFFFFFF);
}

TEST_F(Screen, TintedBitmapsAndOverlaysAppearInThePicture) {
    // Declared before the stage, so it is destroyed after it; the stage is handed only the address
    // of this local object.
    struct Badge : rt::StageOverlay {
        void paintOverlay(QPainter& p) override { p.fillRect(QRectF(80, 0, 20, 20), Qt::black); }
    } badge;
    auto stage = makeStage(100, 50);
    auto picture = make<rt::Bitmap>(make<rt::BitmapData>(50, 50, false, 0xFFFFFFFF).get());
    rt::ColorTransform orange;
    orange.setColor(0xFF8800);
    picture->transform().setColorTransform(orange);
    stage->addChild(picture.get());
    stage->addChild(box(70, 0, 30, 30, 0x0000FF).get());
    stage->addOverlay(&badge);
    const QImage image = stage->renderImage();
    EXPECT_PIXEL(image, 10, 10, 0xFFFF8800);
    // The badge covers x 80 to 100 down to y 20, over part of the blue box. Point 90,10 lies in
    // both and shows the badge, while 75,25 lies only in the blue box.
    EXPECT_PIXEL(image, 90, 10, 0xFF000000);  // above the display list
    EXPECT_PIXEL(image, 75, 25, 0xFF0000FF);
    stage->removeOverlay(&badge);
}
