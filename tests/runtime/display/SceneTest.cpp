// A small scene drawn by the stage and compared with a picture of it checked in beside the test,
// plus exact colours at chosen points.
#include <QDir>
#include <QFile>

#include "DisplayTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/ImageCodec.h"
#include "support/TestEnv.h"

using namespace displaytest;
using rt::make;
using rt::Ref;

namespace {

Ref<rt::BitmapData> checkerboard(int size, int cell) {
    auto bd = make<rt::BitmapData>(size, size, false, 0xFFFFFF);
    for (int y = 0; y < size; y += cell)
        for (int x = 0; x < size; x += cell)
            if ((x / cell + y / cell) % 2) bd->fillRect(rt::Rectangle(x, y, cell, cell), 0xFF000080);
    return bd;
}

// Builds the scene: solid, translucent and gradient fills, strokes, a rotated bitmap, a mask, a
// tint and an erasing child.
void buildScene(rt::Stage& stage) {
    stage.addChild(box(10, 10, 60, 40, 0xFF0000).get());

    auto circle = make<rt::Shape>();
    circle->graphics()->beginFill(0x0000FF, 0.5);
    circle->graphics()->drawCircle(70, 50, 25);
    stage.addChild(circle.get());

    auto line = make<rt::Shape>();
    line->graphics()->lineStyle(6, 0x00A000, 1, false, rt::LineScaleMode::NORMAL, rt::CapsStyle::ROUND);
    line->graphics()->moveTo(10, 120);
    line->graphics()->lineTo(90, 80);
    stage.addChild(line.get());

    auto gradient = make<rt::Shape>();
    rt::Matrix gradientBox;
    gradientBox.createGradientBox(60, 20, 0, 110, 10);
    gradient->graphics()->beginGradientFill(rt::GradientType::LINEAR, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, gradientBox);
    gradient->graphics()->drawRect(110, 10, 60, 20);
    stage.addChild(gradient.get());

    auto picture = make<rt::Bitmap>(checkerboard(20, 5).get());
    picture->setX(150);
    picture->setY(50);
    picture->setScaleX(1.5);
    picture->setScaleY(1.5);
    picture->setRotation(30);
    stage.addChild(picture.get());

    auto masked = box(100, 90, 90, 50, 0xFFD000);
    auto mask = make<rt::Shape>();
    mask->graphics()->beginFill(0, 0);  // a mask's fill alpha does not matter
    mask->graphics()->drawCircle(145, 115, 20);
    stage.addChild(mask.get());
    masked->setMask(mask.get());
    stage.addChild(masked.get());

    auto tinted = box(20, 60, 30, 30, 0x00FF00);
    rt::ColorTransform grey;
    grey.setColor(0x8A8A8A);
    tinted->transform().setColorTransform(grey);
    stage.addChild(tinted.get());

    auto group = make<rt::Sprite>();
    group->addChild(box(110, 40, 30, 30, 0x800080).get());
    auto hole = box(118, 48, 14, 14, 0x000000);
    hole->setBlendMode(rt::BlendMode::ERASE);
    group->addChild(hole.get());
    stage.addChild(group.get());
}

QString goldenPath() { return testenv::sourceDir() + QStringLiteral("/tests/runtime/display/golden/scene.png"); }

}  // namespace

TEST_F(DisplayTest, SceneHasTheExpectedColoursAtKeyPoints) {
    auto stage = makeStage();
    buildScene(*stage);
    const QImage image = stage->renderImage();

    EXPECT_PIXEL(image, 20, 20, 0xFFFF0000);   // solid red
    EXPECT_PIXEL(image, 80, 60, 0xFF8080FF);   // half blue over white
    EXPECT_PIXEL(image, 60, 45, 0xFF800080);   // half blue over red
    EXPECT_PIXEL(image, 50, 100, 0xFF00A000);  // on the stroke
    EXPECT_PIXEL(image, 111, 20, 0xFF060606);  // dark end of the gradient
    EXPECT_PIXEL(image, 168, 20, 0xFFF9F9F9);  // light end
    EXPECT_PIXEL(image, 145, 115, 0xFFFFD000); // inside the mask's circle
    EXPECT_PIXEL(image, 105, 95, 0xFFFFFFFF);  // masked away
    EXPECT_PIXEL(image, 35, 75, 0xFF8A8A8A);   // tinted
    EXPECT_PIXEL(image, 112, 42, 0xFF800080);  // the group's square
    EXPECT_PIXEL(image, 125, 55, 0xFFFFFFFF);  // erased down to the stage below the group
}

TEST_F(DisplayTest, SceneMatchesTheCheckedInPicture) {
    auto stage = makeStage();
    buildScene(*stage);
    const QImage image = stage->renderImage().convertToFormat(QImage::Format_ARGB32);
    if (!qEnvironmentVariableIsEmpty("DELMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(stage->writePNG(goldenPath()));
        GTEST_SKIP() << "picture written to " << goldenPath().toStdString();
    }
    const QImage golden = readGolden(goldenPath());
    ASSERT_FALSE(golden.isNull()) << "missing " << goldenPath().toStdString();
    ASSERT_EQ(golden.size(), image.size());
    // Edges may differ by a shade between painter versions; shapes and colours may not.
    const int differing = differingPixels(image, golden, 24);
    EXPECT_LT(differing, image.width() * image.height() / 500) << differing << " pixels differ";
}

