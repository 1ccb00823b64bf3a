// The full-screen drawing layer: its place over the application area, opening and closing with
// a pad of its own, the callback, and the screen's orientation held while it is open.
#include <gtest/gtest.h>

#include "DelmoraMain.h"
#include "FullScreenDrawPad.h"
#include "Tolvar/stageManager/StageManager.h"
#include "drawPad/DrawPad.h"
#include "drawPad/DrawPadMenu.h"
#include "runtime/display/DisplayConstants.h"
#include "support/PadTestSupport.h"
#include "support/TestEnv.h"

namespace {

struct FullScreenDrawPadTest : padtest::PadTest {
    // The static functions setUp, edit, hide and export_ are given no layer but act on this one,
    // so it has to exist before they are called.
    rt::Ref<FullScreenDrawPad> layerOnStage() {
        auto layer = rt::make<FullScreenDrawPad>();
        stage->addChild(layer.get());
        return layer;
    }
};

}  // namespace

TEST_F(FullScreenDrawPadTest, CoversTheAreaWithTheDoneButtonCentredAtTheBottom) {
    auto layer = layerOnStage();
    EXPECT_FALSE(layer->visible());
    FullScreenDrawPad::setUp(rt::Rectangle(0, 80, 768, 1024));
    ASSERT_TRUE(layer->doneMC);
    const double done = layer->doneMC->height();
    EXPECT_EQ(layer->x(), 0);
    // The area's offset goes into the layer's own position; everything inside the layer is
    // measured from 0.
    EXPECT_EQ(layer->y(), 80);
    EXPECT_EQ(layer->backMC->width(), 768);
    EXPECT_EQ(layer->backMC->height(), 1024);
    EXPECT_EQ(layer->doneMC->x(), 384);
    // The button is placed by its centre. If it is 100 high, its y is 1024 - 50 = 974, and the
    // drawing area above it is 1024 - 100 = 924 high.
    EXPECT_EQ(layer->doneMC->y(), 1024 - done / 2);
    EXPECT_EQ(layer->rect, rt::Rectangle(0, 0, 768, 1024 - done));
    EXPECT_GE(done, 88) << "a touch target";
    EXPECT_EQ(layer->doneMC->title, Lang::t(QStringLiteral("use_it"))) << "the windows' primary button";
    EXPECT_EQ(layer->doneMC->currentFrame(), 1);
}

TEST_F(FullScreenDrawPadTest, EditOpensANewPadAndDoneOrMinimiseCloseItKeepingThePadForExport) {
    auto layer = layerOnStage();
    FullScreenDrawPad::setUp(rt::Rectangle(0, 0, 768, 1024));
    FullScreenDrawPad::edit(0xFFFFFF);  // no callback: done still works
    rt::Ref<DrawPad> first = layer->myDrawPad;
    ASSERT_TRUE(first && first->isSetUp());
    roottest::tap(layer->doneMC.get());
    EXPECT_FALSE(layer->visible());
    EXPECT_TRUE(FullScreenDrawPad::export_(false, false)) << "the pad stays for the caller's export";

    int done = 0;
    // This second edit has a callback and a solid 50 by 50 picture, so the count and the inked
    // pixels checked below can only come from it.
    FullScreenDrawPad::edit(0xFFFFFF, rt::Value::null(), rt::Value(padtest::solidPicture(50, 50, 0xFF000000)), [&] { ++done; });
    // The test's own reference keeps the old pad alive, so its missing parent can still be
    // checked.
    EXPECT_FALSE(first->parent()) << "the earlier pad is dropped";
    ASSERT_NE(layer->myDrawPad, first);
    // One index below the Done button, so the button is drawn over the pad and stays within reach
    // of a tap.
    EXPECT_EQ(layer->getChildIndex(layer->myDrawPad.get()), layer->getChildIndex(layer->doneMC.get()) - 1);
    EXPECT_FALSE(layer->myDrawPad->topMenu->fullMC->visible());
    roottest::tap(layer->minMC.get());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(layer->visible());
    // No stroke was made, so the ink is the picture's alone: 50 * 50 = 2500 pixels.
    EXPECT_EQ(padtest::inkedPixels(FullScreenDrawPad::export_(false, false).get()), 50 * 50);

    // Unlike Done and minimise, hide also drops the pad, so there is nothing left to export.
    FullScreenDrawPad::hide();
    EXPECT_FALSE(layer->myDrawPad);
    EXPECT_FALSE(FullScreenDrawPad::export_(false, false));
}

TEST_F(FullScreenDrawPadTest, TheOrientationIsHeldOnlyWhileOpenAndOnlyWhenTheStageTurns) {
    for (bool turns : {true, false}) {
        SCOPED_TRACE(turns ? "a stage that turns" : "a fixed stage");
        stage->setAutoOrients(turns);
        // A turned orientation shows that edit holds the screen as it is and doesn't set it back
        // upright.
        stage->setOrientation(rt::StageOrientation::ROTATED_LEFT);
        auto layer = layerOnStage();
        FullScreenDrawPad::setUp(rt::Rectangle(0, 0, 768, 1024));
        FullScreenDrawPad::edit(0xFFFFFF);
        EXPECT_FALSE(stage->autoOrients());
        EXPECT_EQ(stage->orientation(), rt::StageOrientation::ROTATED_LEFT);
        roottest::tap(layer->doneMC.get());
        // Closing brings back the earlier setting and doesn't simply switch turning on: a stage
        // that was fixed stays fixed.
        EXPECT_EQ(stage->autoOrients(), turns);
        // The next pass adds a layer of its own, so this one leaves the stage first.
        stage->removeChild(layer.get());
    }
}

TEST_F(FullScreenDrawPadTest, TheMainClassPlacesTheLayerOverTheVisibleScreen) {
    QFile shipped(testenv::sourceDir() + QStringLiteral("/Data/data.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeData(QString::fromUtf8(shipped.readAll()));
    // The version address points to the local machine, so start-up doesn't depend on an outside
    // server.
    writeConfig(QStringLiteral("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>"));
    auto root = stage->createMainTimeline(QStringLiteral("DelmoraMain"));
    // Start-up is spread over frames, and the layer is looked up only after these have run.
    roottest::tick(40);
    FullScreenDrawPad* layer = FullScreenDrawPad::instance();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parent(), root.get());
    const rt::Rectangle visible = StageManager::stageRect(), design = StageManager::stageOldRect();
    // Centres the visible screen on the design area. With a design height of 1024 and a visible
    // height of 1366, y is (1024 - 1366) / 2 = -171, so the layer starts above the design's top
    // edge.
    EXPECT_DOUBLE_EQ(layer->x(), (design.width - visible.width) / 2);
    EXPECT_DOUBLE_EQ(layer->y(), (design.height - visible.height) / 2);
    EXPECT_DOUBLE_EQ(layer->backMC->height(), visible.height);
    EXPECT_FALSE(layer->visible());
}
