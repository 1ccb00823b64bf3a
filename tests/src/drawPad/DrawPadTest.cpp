// The drawing pad driven by touch on the virtual clock: its set-up from pictures, bytes and
// addresses, strokes, the tool bar, the paper's place, locking, dragging, the pinch zoom, the
// full-screen round trip and a pad that leaves the stage and comes back.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FullScreenDrawPad.h"
#include "Tolvar/Obj.h"
#include "Tolvar/UnicodeStatic.h"
#include "drawPad/DrawPad.h"
#include "drawPad/DrawPadMenu.h"
#include "drawPad/Paper.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "support/PadTestSupport.h"

namespace {

// Drives a drawing pad with simulated touches and checks what it shows and exports. A test puts a
// pad on the fixture's stage, gives points in the pad's own space, and has them converted to stage
// points for strokes, taps and pinches. Time moves as the tests advance the clock or tick frames,
// so a stroke is followed by enough time for its capture. Results are read back as alpha values
// from an exported picture or from the pad's paper, bars and zoom area. Tests that build several
// pads in a loop take each one off the stage before the next.
const rt::Rectangle padArea(84, 200, 600, 400);

struct DrawPadTest : padtest::PadTest {
    rt::Ref<DrawPad> padOnStage(const rt::Value& background = rt::Value::null(), const rt::Value& drawing = rt::Value::null(),
                                rt::Rectangle area = padArea) {
        auto pad = rt::make<DrawPad>(0xFFFFFF, area, background, drawing);
        stage->addChild(pad.get());
        return pad;
    }
    // A point of the pad's own space, on the stage.
    static rt::Point at(const DrawPad* pad, double x, double y) { return pad->localToGlobal(rt::Point(x, y)); }
    // A stroke between two points of the pad's space, and the capture after it.
    void drawOn(const DrawPad* pad, rt::Point from, rt::Point to) {
        // The pad's position and the stage position differ by the pad's offset, so both ends are
        // converted here and callers can think in pad coordinates.
        stroke(at(pad, from.x, from.y), at(pad, to.x, to.y));
        // The paper captures a finished pen stroke 200 ms after its release, so this is just
        // enough for the stroke to leave the pen layer.
        rt::Clock::advance(200);
    }
    // The alpha of the pad's drawing (no background) at a point of the pad's space.
    static int inkAt(DrawPad* pad, double x, double y) {
        // The exported picture starts at exportPlace() in the paper's space, not at the paper's
        // origin. The point therefore goes from pad to stage to paper, and then loses that offset
        // to become a picture pixel. The top byte of the 32-bit pixel is its alpha: 255 for solid
        // ink, 0 for none.
        rt::Ref<rt::BitmapData> picture = pad->export_(true, false);
        const rt::Point p = pad->myPaper->globalToLocal(pad->localToGlobal(rt::Point(x, y)));
        const rt::Point place = pad->exportPlace();
        return int(picture->getPixel32(int(p.x - place.x), int(p.y - place.y)) >> 24);
    }
    static rt::MovieClip* button(const DrawPadMenu* menu, const char* name) {
        return Obj::get<rt::MovieClip>(QLatin1String(name), menu);
    }
    rt::Ref<FullScreenDrawPad> fullScreenLayer() {
        auto layer = rt::make<FullScreenDrawPad>();
        stage->addChild(layer.get());
        // The set-up is static and takes the whole 768 x 1024 area, so it has to follow the
        // creation of the layer it works with.
        FullScreenDrawPad::setUp(rt::Rectangle(0, 0, 768, 1024));
        return layer;
    }
};

}  // namespace

// Each source is tried as background or last drawing. Pictures and null need no decoding, so the
// pad is ready in the constructor's wake; bytes and addresses make it wait. An empty array counts
// as nothing when it is the last drawing, but goes the waiting way when it is the background.
TEST_F(DrawPadTest, SetsUpAtOnceWithPicturesAndAfterDecodingWithBytesOrAnAddress) {
    auto picture = padtest::solidPicture(400, 200, 0xFF3060A0);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/template.png");
    {
        // The inner block closes the file before any pad reads it, so the whole PNG is on disk by
        // then.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(padtest::pngBytes(picture.get())->data());
    }
    struct Case {
        const char* what;
        rt::Value background;
        rt::Value drawing;
        bool atOnce;
        int backgroundWidth;  // 0: none
    };
    const Case cases[] = {
        {"a picture", rt::Value(picture), rt::Value::null(), true, 400},
        {"nothing", rt::Value::null(), rt::Value::null(), true, 0},
        {"an empty byte array as last drawing", rt::Value::null(), rt::Value(rt::make<rt::ByteArray>()), true, 0},
        {"the bytes of a PNG file", rt::Value(padtest::pngBytes(picture.get())), rt::Value::null(), false, 400},
        {"the address of a PNG file", rt::Value(file), rt::Value(padtest::pngBytes(picture.get())), false, 400},
        {"bytes that are no picture", rt::Value(rt::ByteArray::fromBytes("not a picture")), rt::Value::null(), false, 0},
        {"an empty byte array as background", rt::Value(rt::make<rt::ByteArray>()), rt::Value::null(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pad = padOnStage(c.background, c.drawing);
        EXPECT_EQ(pad->isSetUp(), c.atOnce);
        // Ten milliseconds on the virtual clock are enough for a waiting pad to finish decoding; a
        // pad that was ready at once must simply stay ready.
        rt::Clock::advance(10);
        ASSERT_TRUE(pad->isSetUp()) << "a picture that cannot be read is left out, the pad still works";
        EXPECT_EQ(pad->backBitmap ? pad->backBitmap->width() : 0, c.backgroundWidth);
        EXPECT_EQ(pad->x(), padArea.x);
        EXPECT_EQ(pad->width(), 600);
        EXPECT_EQ(pad->height(), 400);
        EXPECT_TRUE(pad->export_(false, false)) << "owners can always export";
        stage->removeChild(pad.get());
    }
}

TEST_F(DrawPadTest, ThePaperSitsCentredUnderTheBarAndAtTheTopWhenLocked) {
    auto pad = padOnStage(rt::Value(padtest::solidPicture(400, 200, 0xFF3060A0)));
    // The expected places follow from the sizes: a 400 wide background in a 600 wide pad leaves
    // (600 - 400) / 2 = 100 on each side, and the paper's top lies at the bar's lower edge, 88.
    // Locking hides both bars and gives that height back, so y becomes 0 until the pad is
    // unlocked.
    const double bar = pad->topMenu->height();
    EXPECT_EQ(bar, 88);
    EXPECT_EQ(pad->myPaper->x(), 100);
    EXPECT_EQ(pad->myPaper->y(), bar);
    pad->lock(false);
    EXPECT_FALSE(pad->topMenu->visible());
    EXPECT_FALSE(pad->bottomMenu->visible());
    EXPECT_EQ(pad->myPaper->y(), 0);
    pad->unLock();
    EXPECT_EQ(pad->myPaper->y(), bar);
    // The lower bar is placed by its origin at the bottom right corner of the 600 x 400 pad.
    EXPECT_EQ(pad->bottomMenu->x(), 600);
    EXPECT_EQ(pad->bottomMenu->y(), 400);
}

TEST_F(DrawPadTest, ALockAskedForWhileLoadingHoldsWhenThePadComesUp) {
    auto pad = padOnStage(rt::Value(padtest::pngBytes(padtest::solidPicture(400, 200, 0xFF3060A0).get())));
    // The bytes are still being decoded here, so the lock has to be remembered and applied when
    // the set-up runs, including the hidden bar and the paper at y 0.
    pad->lock(true, false);
    ASSERT_FALSE(pad->isSetUp());
    rt::Clock::advance(10);
    ASSERT_TRUE(pad->isSetUp());
    EXPECT_TRUE(pad->isLock);
    EXPECT_FALSE(pad->topMenu->visible());
    EXPECT_EQ(pad->myPaper->y(), 0);
}

TEST_F(DrawPadTest, AStrokeDrawsWhereTheFingerWent) {
    auto pad = padOnStage();
    EXPECT_EQ(pad->topMenu->thickness, 5) << "the first pen of the bar";
    // The line rises from y 200 to 300 over 300 pixels of x, so its middle is (250, 250). The
    // point (250, 200) is 50 above that and far outside a pen of width 5, which shows that the ink
    // follows the finger rather than filling an area.
    drawOn(pad.get(), {100, 200}, {400, 300});
    EXPECT_EQ(inkAt(pad.get(), 100, 200), 255);
    EXPECT_EQ(inkAt(pad.get(), 250, 250), 255);
    EXPECT_EQ(inkAt(pad.get(), 400, 300), 255);
    EXPECT_EQ(inkAt(pad.get(), 250, 200), 0);
    // A press on the bar chooses nothing and draws nothing.
    roottest::tap(pad->topMenu->backMC.get());
    rt::Clock::advance(200);
    EXPECT_EQ(pad->myPaper->penPlace->numChildren(), 0);
}

TEST_F(DrawPadTest, PensAndTheEraserAreChosenOnTheBarAndTintedGrey) {
    auto pad = padOnStage();
    DrawPadMenu* bar = pad->topMenu.get();
    // A red multiplier of 0 means the tint replaces the button's own colour instead of mixing with
    // it, so both parts have to hold for a button to count as chosen.
    auto tinted = [&](const char* name) { return button(bar, name)->colorTransform().color() == 0x888888u && button(bar, name)->colorTransform().redMultiplier == 0; };
    EXPECT_TRUE(tinted("pen_mc5"));
    EXPECT_FALSE(tinted("pen_mc1"));

    // The number at the end of a button's name is the thickness it sets: erase_mc25 gives 25 and
    // pen_mc15 gives 15. Choosing a button must also take the tint off the one chosen before,
    // across pens and erasers alike.
    roottest::tap(button(bar, "erase_mc25"));
    EXPECT_EQ(pad->selectedTool, 1u);
    EXPECT_EQ(bar->thickness, 25);
    EXPECT_TRUE(tinted("erase_mc25"));
    EXPECT_FALSE(tinted("pen_mc5"));
    // The hint holds converted text, so the translated word goes through the same conversion
    // before the comparison.
    EXPECT_EQ(bar->hintText->text(), UnicodeStatic::convert(Lang::t(QStringLiteral("eraser"))));

    roottest::tap(button(bar, "pen_mc15"));
    EXPECT_EQ(pad->selectedTool, 0u);
    EXPECT_EQ(bar->thickness, 15);
    EXPECT_EQ(bar->color, 0u);
    EXPECT_TRUE(tinted("pen_mc15"));
    EXPECT_FALSE(tinted("erase_mc25"));
    EXPECT_EQ(bar->hintText->text(), UnicodeStatic::convert(Lang::t(QStringLiteral("pen"))));
    EXPECT_FALSE(bar->hintText->text().isEmpty());
}

TEST_F(DrawPadTest, TheEraserTakesAwayWhatThePenDrew) {
    auto pad = padOnStage();
    drawOn(pad.get(), {100, 200}, {500, 200});
    roottest::tap(button(pad->topMenu.get(), "erase_mc25"));
    // The eraser goes straight down at x 300 and crosses the pen's line at y 200. With a thickness
    // of 25 it reaches about 12 pixels to each side, so the line at x 150 has to survive.
    drawOn(pad.get(), {300, 120}, {300, 320});
    EXPECT_EQ(inkAt(pad.get(), 300, 200), 0);
    EXPECT_EQ(inkAt(pad.get(), 150, 200), 255);
}

TEST_F(DrawPadTest, ClearKeepsTheBackgroundAndCentresThePaperAgain) {
    auto pad = padOnStage(rt::Value(padtest::solidPicture(400, 200, 0xFF3060A0)));
    // The paper covers x 100 to 500 of the pad, so this stroke runs past both of its sides.
    // Clearing must remove the parts outside as well and bring the paper back to x 100.
    drawOn(pad.get(), {20, 150}, {590, 300});
    roottest::tap(pad->topMenu->button_refresh.get());
    EXPECT_EQ(padtest::inkedPixels(pad->export_(false, false).get()), 0);
    ASSERT_TRUE(pad->backBitmap);
    EXPECT_TRUE(pad->myPaper->backVisible());
    EXPECT_EQ(pad->myPaper->x(), 100);
}

TEST_F(DrawPadTest, TheMoveButtonsDragThePaperFreely) {
    auto pad = padOnStage();
    drawOn(pad.get(), {100, 200}, {200, 200});
    for (DrawPadMenu* bar : {pad->topMenu.get(), pad->bottomMenu.get()}) {
        // Read anew for each bar, because the second drag starts from where the first one left the
        // paper, already 700 pixels to the left.
        const rt::Point start(pad->myPaper->x(), pad->myPaper->y());
        const rt::Point handle = roottest::centreOf(bar->button_move.get());
        stroke(handle, rt::Point(handle.x - 700, handle.y + 50));
        EXPECT_DOUBLE_EQ(pad->myPaper->x(), start.x - 700) << "no bounds";
        EXPECT_DOUBLE_EQ(pad->myPaper->y(), start.y + 50);
        // The earlier stroke was captured by drawOn, so the pen layer was empty before the drag
        // and a child here could only come from it.
        EXPECT_EQ(pad->myPaper->penPlace->numChildren(), 0) << "the drag draws nothing";
    }
}

TEST_F(DrawPadTest, ALockedPadDrawsNothingAndDragsOrOpensTheFullScreenLayerAsAsked) {
    auto layer = fullScreenLayer();
    struct Case {
        bool drag, fullScreen;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << ", full screen " << c.fullScreen);
        // The layer is driven by static calls and may still be open, so each case begins with it
        // closed; otherwise the visibility check after the tap would prove nothing.
        FullScreenDrawPad::hide();
        auto pad = padOnStage();
        pad->lock(c.drag, c.fullScreen);
        const rt::Point start(pad->myPaper->x(), pad->myPaper->y());
        // The stroke covers 200 pixels across and 50 down, which is exactly how far the paper has
        // to move when dragging is allowed. In the other cases it must stay put, and in none may
        // it leave ink.
        stroke(at(pad.get(), 100, 200), at(pad.get(), 300, 250));
        rt::Clock::advance(200);
        EXPECT_EQ(padtest::inkedPixels(pad->export_(true, false).get()), 0);
        EXPECT_DOUBLE_EQ(pad->myPaper->x(), c.drag ? start.x + 200 : start.x);
        EXPECT_DOUBLE_EQ(pad->myPaper->y(), c.drag ? start.y + 50 : start.y);
        roottest::tap(pad.get());
        EXPECT_EQ(layer->visible(), c.fullScreen);
        pad->unLock();
        drawOn(pad.get(), {100, 200}, {300, 250});
        EXPECT_GT(padtest::inkedPixels(pad->export_(true, false).get()), 100) << "unlocked it draws again";
        stage->removeChild(pad.get());
    }
}

TEST_F(DrawPadTest, ASecondFingerTurnsTheStrokeIntoAZoomOfAtMostFive) {
    auto pad = padOnStage();
    drawOn(pad.get(), {100, 150}, {500, 150});
    // A new stroke, joined by a second finger that spreads far apart.
    const rt::Point a = at(pad.get(), 250, 250), b = at(pad.get(), 350, 250);
    // The first finger arrives as the mouse and the second as touch 2. The stroke is already 40
    // pixels long when the second finger lands, so there is something open to throw away.
    stage->sendMouseDown(a.x, a.y);
    stage->sendMouseMove(a.x, a.y + 40);
    roottest::tick();
    stage->sendTouchBegin(2, b.x, b.y);
    roottest::tick();
    for (int i = 1; i <= 10; ++i) {
        // The fingers start about 108 apart and end about 1300 apart, a spread of some twelve
        // times, so only the limit can keep the scale at 5 or below.
        stage->sendMouseMove(a.x - 60 * i, a.y + 40);
        stage->sendTouchMove(2, b.x + 60 * i, b.y);
        roottest::tick();
    }
    stage->sendTouchEnd(2, b.x + 600, b.y);
    stage->sendMouseUp(a.x - 600, a.y + 40);
    rt::Clock::advance(300);
    EXPECT_GT(pad->paperZoomerArea->scaleX(), 1);
    EXPECT_LE(pad->paperZoomerArea->scaleX(), 5);
    // The zoom area lies between pad and paper, so while it is scaled or shifted a pad point falls
    // on another paper point. It is put back by hand before the ink is read at the places used for
    // drawing.
    pad->paperZoomerArea->setScaleX(1);
    pad->paperZoomerArea->setScaleY(1);
    pad->paperZoomerArea->setX(0);
    pad->paperZoomerArea->setY(0);
    EXPECT_EQ(inkAt(pad.get(), 300, 150), 255) << "the finished stroke stays";
    EXPECT_EQ(inkAt(pad.get(), 250, 270), 0) << "the stroke in progress is gone";
}

TEST_F(DrawPadTest, ThePinchZoomStopsAtFive) {
    auto pad = padOnStage();
    // A spread from 50 to 550 asks for eleven times, so the scale has to end exactly on the limit.
    pinch(at(pad.get(), 300, 250), 50, 550, 10);
    EXPECT_DOUBLE_EQ(pad->paperZoomerArea->scaleX(), 5);
}

TEST_F(DrawPadTest, TheFullScreenRoundTripBringsTheDrawingBackInPlace) {
    auto layer = fullScreenLayer();
    for (bool withBackground : {false, true}) {
        SCOPED_TRACE(withBackground ? "over a background" : "without a background");
        auto pad = padOnStage(withBackground ? rt::Value(padtest::solidPicture(400, 300, 0xFFE3EEF4)) : rt::Value::null());
        drawOn(pad.get(), {200, 200}, {300, 260});
        pinch(at(pad.get(), 300, 250), 100, 200);
        // Makes sure the zoom really moved away from 1, as the check for its reset further down
        // would otherwise pass without any reset.
        ASSERT_NE(pad->paperZoomerArea->scaleX(), 1);

        roottest::tap(pad->topMenu->fullMC.get());
        ASSERT_TRUE(layer->visible());
        ASSERT_TRUE(layer->myDrawPad && layer->myDrawPad->isSetUp());
        EXPECT_FALSE(layer->myDrawPad->topMenu->fullMC->visible());
        EXPECT_EQ(layer->myDrawPad->backBitmap, pad->backBitmap);
        // A stroke at full size, then done.
        DrawPad* big = layer->myDrawPad.get();
        drawOn(big, {100, 700}, {600, 700});
        roottest::tap(layer->doneMC.get());
        EXPECT_FALSE(layer->visible());

        EXPECT_DOUBLE_EQ(pad->paperZoomerArea->scaleX(), 1) << "the zoom is reset";
        EXPECT_EQ(inkAt(pad.get(), 200, 200), 255) << "the first stroke is where it was";
        EXPECT_EQ(inkAt(pad.get(), 300, 260), 255);
        // The first stroke is about 117 pixels long and the full-screen one 500, so the first
        // alone would fall well short of half the ink.
        EXPECT_GT(padtest::inkedPixels(pad->export_(false, false).get()), padtest::inkedPixels(big->export_(true, false).get()) / 2)
            << "the full-screen stroke came back too";
        stage->removeChild(pad.get());
    }
}

TEST_F(DrawPadTest, APadThatLeavesTheStageAndComesBackWorksAgain) {
    auto pad = padOnStage();
    stage->removeChild(pad.get());
    // Lets a frame pass while the pad is off the stage, so it really lives through the absence
    // before it is added again.
    roottest::tick();
    stage->addChild(pad.get());
    drawOn(pad.get(), {100, 200}, {400, 200});
    EXPECT_EQ(inkAt(pad.get(), 250, 200), 255);
    // The pen's resting point is kept in the paper's space, so the stroke's end is converted
    // before comparing. The small tolerance allows for the pen approaching its target instead of
    // jumping to it.
    EXPECT_NEAR(pad->myPaper->stablePoint.x, pad->myPaper->globalToLocal(at(pad.get(), 400, 200)).x, 0.01);
    pinch(at(pad.get(), 300, 250), 50, 550, 10);
    EXPECT_DOUBLE_EQ(pad->paperZoomerArea->scaleX(), 5);
}
