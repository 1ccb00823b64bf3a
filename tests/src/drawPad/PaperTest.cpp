// The drawing paper: the spring-damped pen, the capture after each stroke, the eraser, and the
// pictures it exports and imports.
#include <gtest/gtest.h>

#include <cmath>

#include "drawPad/Paper.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/Shape.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "support/PadTestSupport.h"

namespace {

// Tests the paper directly, without a pad or its bars: strokes are opened, steered and closed by
// calls, and frames and time are supplied by the test. An open pen stroke moves towards its target
// frame by frame and stays in the pen or eraser layer until a capture turns it into the bitmap of
// the cached layer. Exports read that bitmap, so the tests look either at the layers before the
// capture or at exported alpha values after it. The expected numbers follow from the spring, the
// delay of 200 ms, the margin of 2 pixels and the doubled capture resolution.
struct PaperTest : padtest::PadTest {
    rt::Ref<Paper> paperOnStage(rt::BitmapData* background = nullptr) {
        auto paper = rt::make<Paper>(0xFFFFFF, background);
        stage->addChild(paper.get());
        return paper;
    }
    // The picture the cached layer holds now.
    static rt::Bitmap* cached(const Paper* paper) {
        // The bitmap is the last child of the cached layer, which therefore needs at least one
        // child. The result is null if that child is something else.
        return dynamic_cast<rt::Bitmap*>(paper->cashedPlace->getChildAt(paper->cashedPlace->numChildren() - 1));
    }
    // A finished pen stroke: `frames` frames towards the end point, then the release.
    static void penStroke(Paper* paper, rt::Point from, rt::Point to, int frames = 5, double width = 5) {
        paper->startDraw(0, width, from.x, from.y);
        // Only sets the target; the pen travels during the frames that follow, and stopDraw covers
        // whatever distance is left.
        paper->lineTo(to.x, to.y);
        roottest::tick(frames);
        paper->stopDraw();
    }
    // Pen and eraser strokes wait in separate layers, and a capture empties both, so one remaining
    // child in either means that work is still pending.
    static bool uncaptured(const Paper* paper) { return paper->penPlace->numChildren() + paper->rubberPlace->numChildren() > 0; }
    // The alpha of the exported drawing at a paper point.
    static int alphaAt(Paper* paper, double x, double y) {
        // At resolution 1 a picture pixel is a paper pixel, and the bitmap's own x and y tell
        // where the cropped picture begins on the paper. Subtracting them turns a paper point into
        // a pixel.
        rt::Ref<rt::Bitmap> picture = paper->exportBitmap(true, false, 1);
        return int(picture->bitmapData()->getPixel32(int(x - picture->x()), int(y - picture->y())) >> 24);
    }
};

}  // namespace

TEST_F(PaperTest, ThePenCoversHalfThenMostOfTheWayFrameByFrameAndArrivesWhenTheStrokeEnds) {
    auto paper = paperOnStage();
    paper->startDraw(0, 5, 0, 0);
    paper->lineTo(100, 0);
    // The pen keeps its speed between frames. The first frame covers 50.061 of 100, the second
    // 32.508 of the 49.939 left, about 65 percent. A pen that merely covered the same share each
    // time would stand at 75.06 instead of 82.569.
    for (double expected : {50.061, 82.569, 94.340}) {
        roottest::tick();
        EXPECT_NEAR(paper->stablePoint.x, expected, 0.001);
    }
    EXPECT_DOUBLE_EQ(paper->stablePoint.y, 0);
    paper->stopDraw();
    // Three frames leave the pen almost 6 pixels short, so stopDraw itself has to run the spring
    // on until the rest is under a ten-millionth of a pixel.
    EXPECT_LT(std::abs(100 - paper->stablePoint.x), 100e-9);
    EXPECT_FALSE(paper->draw);
}

TEST_F(PaperTest, ATapLeavesOneSegmentOfJustOverAPixelAndThePenSettlesTwoPixelsRight) {
    auto paper = paperOnStage();
    paper->startDraw(0, 6, 10, 20);
    paper->stopDraw();
    // The pen heads for a point 2 pixels to the right of the tap, and its first step covers 50.061
    // percent of that: 10 + 2 x 0.50061 = 11.0012. Without this short way a tap would have no
    // length to draw.
    EXPECT_NEAR(paper->lastPoint.x, 11.0012, 0.0001);
    EXPECT_NEAR(paper->stablePoint.x, 12, 0.001);
    // One segment, 10 -> 11.0012, with round caps of half the width on both ends.
    const rt::Rectangle mark = paper->penPlace->getBounds(paper.get());
    // Half the width of 6 is added on each side: the left edge is 10 - 3 = 7 and the top is 20 - 3
    // = 17.
    EXPECT_NEAR(mark.x, 7, 0.01);
    EXPECT_NEAR(mark.width, 1.0012 + 6, 0.01);
    EXPECT_NEAR(mark.y, 17, 0.01);
}

TEST_F(PaperTest, APenStrokeIsCapturedTwoHundredMillisecondsAfterItEndsUnlessAnotherStarts) {
    auto paper = paperOnStage();
    // Kept to tell by identity whether a capture has happened, since a capture puts a new bitmap
    // in the cached layer.
    rt::Bitmap* before = cached(paper.get());
    penStroke(paper.get(), {10, 10}, {60, 10}, 3);
    rt::Clock::advance(100);
    // A second stroke within the delay holds the capture back until it ends.
    paper->startDraw(0, 5, 10, 40);
    paper->lineTo(60, 40);
    // By now 250 ms have passed since the first stroke ended, more than the delay, yet nothing may
    // be captured while the second stroke is open.
    rt::Clock::advance(150);
    EXPECT_EQ(cached(paper.get()), before);
    paper->stopDraw();
    // The delay counts afresh from the end of the second stroke: at 199 ms both strokes still
    // wait, and one millisecond later they are captured together.
    rt::Clock::advance(199);
    EXPECT_TRUE(uncaptured(paper.get()));
    rt::Clock::advance(1);
    EXPECT_FALSE(uncaptured(paper.get()));
    ASSERT_NE(cached(paper.get()), before);
    // Captured at twice the paper's pixels, shown at half scale over both strokes.
    EXPECT_DOUBLE_EQ(cached(paper.get())->scaleX(), 0.5);
    EXPECT_EQ(alphaAt(paper.get(), 35, 10), 255);
    EXPECT_EQ(alphaAt(paper.get(), 35, 40), 255);
}

TEST_F(PaperTest, CapturesOneAfterAnotherDoNotGrowThePicture) {
    auto paper = paperOnStage();
    for (int i = 0; i < 12; ++i) {
        // Twelve strokes, 5 pixels apart, each captured before the next, so every capture takes in
        // the picture of the one before.
        penStroke(paper.get(), {20, 20 + i * 5.0}, {120, 20 + i * 5.0}, 6, 4);
        rt::Clock::advance(200);
    }
    // The strokes cover 100 x 55 pixels plus the caps: the picture adds only one margin.
    const rt::Bitmap* picture = cached(paper.get());
    // Across, that is 100 of line, 4 for the two caps and 4 for a margin of 2 on each side. If
    // each capture added its own margin, the later eleven would make the picture 44 pixels wider.
    EXPECT_NEAR(picture->width(), 100 + 4 + 4, 1);
    EXPECT_NEAR(picture->height(), 55 + 4 + 4, 1);
    EXPECT_NEAR(picture->x(), 20 - 2 - 2, 0.5);
}

TEST_F(PaperTest, AnEraserStrokeErasesAtItsEndAndShowsTheBackgroundMeanwhile) {
    auto background = padtest::solidPicture(200, 100, 0xFFFF0000);
    auto paper = paperOnStage(background.get());
    penStroke(paper.get(), {10, 50}, {190, 50}, 10, 10);
    // The eraser is a stroke with a background picture to paint with and the last flag set. It
    // goes down at x 100 and crosses the pen's line at y 50, the point that is looked at below.
    paper->startDraw(0xFFFFFF, 25, 100, 20, background.get(), true);
    paper->lineTo(100, 80);
    roottest::tick(10);
    // While the stroke is open the eraser paints the background's picture over the pen.
    EXPECT_EQ(paper->rubberPlace->blendMode(), rt::BlendMode::NORMAL);
    const QImage screen = stage->renderImage();
    const rt::Point onScreen = paper->localToGlobal(rt::Point(100, 50));
    // The rendered image has its own scale and offset, so the stage point goes through the screen
    // matrix to find its pixel.
    const rt::Matrix m = stage->screenMatrix();
    EXPECT_TRUE(pictures::near(pictures::pixel(screen, int(m.a * onScreen.x + m.tx), int(m.d * onScreen.y + m.ty)), 0xFFFF0000, 40));
    paper->stopDraw();
    // No time has been advanced since the release, so the capture must have run inside stopDraw.
    EXPECT_FALSE(uncaptured(paper.get())) << "an eraser stroke is captured at its end";
    EXPECT_EQ(paper->rubberPlace->blendMode(), rt::BlendMode::NORMAL);
    EXPECT_EQ(alphaAt(paper.get(), 100, 50), 0) << "erased";
    EXPECT_EQ(alphaAt(paper.get(), 40, 50), 255) << "the pen's line elsewhere stays";
}

TEST_F(PaperTest, AnExportWhileACaptureIsPendingCapturesFirst) {
    auto paper = paperOnStage();
    penStroke(paper.get(), {10, 10}, {50, 30});
    // Proves that the capture is still waiting; without that the export would have nothing to
    // bring forward.
    ASSERT_TRUE(paper->captureTimer->running());
    rt::Ref<rt::Bitmap> picture = paper->exportBitmap(true, false, 1);
    EXPECT_FALSE(paper->captureTimer->running());
    EXPECT_FALSE(uncaptured(paper.get()));
    EXPECT_GT(padtest::inkedPixels(picture->bitmapData()), 50);
}

TEST_F(PaperTest, ExportedPicturesHaveTheSizeOfTheirAreaTimesTheResolution) {
    struct Case {
        const char* what;
        bool withBackground;
        bool withDrawing;
        bool crop;
        uint32_t resolution;
        int width, height;
        double x, y, scale;
    };
    // An empty cropped drawing is only its margin: 2 on each side gives 4 x 4 at -2, -2, and 8 x 8
    // at resolution 2, shown at half scale. The imported drawing of 97.5 x 36.25 becomes 101.5 x
    // 40.25 with the margin; doubled, that is 203 x 80.5, and the half pixel is dropped.
    const Case cases[] = {
        {"empty, cropped", false, false, true, 1, 4, 4, -2, -2, 1},
        {"empty, cropped, twice the pixels", false, false, true, 2, 8, 8, -2, -2, 0.5},
        {"101.5 x 40.25 at resolution 2", false, true, true, 2, 203, 80, -2, -2, 0.5},
        {"uncropped over a 300 x 200 background", true, true, false, 1, 300, 200, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto background = padtest::solidPicture(300, 200, 0xFF3060A0);
        auto paper = paperOnStage(c.withBackground ? background.get() : nullptr);
        if (c.withDrawing) {
            // A drawing of 97.5 x 36.25 pixels; with the background it also reaches far outside it.
            auto drawing = rt::make<rt::Bitmap>(padtest::solidPicture(195, 145, 0xFF000000).get());
            drawing->setScaleX(0.5);
            drawing->setScaleY(0.25);
            // The drawing then spans x 250 to 347.5, so an uncropped export has to cut it at the
            // background's edge, 300. Pixel 260 lies in the drawing and pixel 10 over bare
            // background.
            if (c.withBackground) drawing->setX(250);
            paper->importBitmap(drawing.get());
        }
        rt::Ref<rt::Bitmap> picture = paper->exportBitmap(c.crop, false, c.resolution);
        EXPECT_EQ(picture->bitmapData()->width(), c.width);
        EXPECT_EQ(picture->bitmapData()->height(), c.height);
        EXPECT_DOUBLE_EQ(picture->x(), c.x);
        EXPECT_DOUBLE_EQ(picture->y(), c.y);
        EXPECT_DOUBLE_EQ(picture->scaleX(), c.scale);
        if (!c.withDrawing) EXPECT_EQ(padtest::inkedPixels(picture->bitmapData()), 0);
        if (c.withBackground) {
            EXPECT_EQ(picture->bitmapData()->getPixel32(10, 10), 0u) << "the background is left out";
            EXPECT_EQ(picture->bitmapData()->getPixel32(260, 10) >> 24, 0xFFu) << "the drawing inside the frame";
        }
        stage->removeChild(paper.get());
    }
}

TEST_F(PaperTest, AnExportTooLargeForTheRuntimeIsMadeAtALowerResolution) {
    auto paper = paperOnStage();
    auto drawing = rt::make<rt::Bitmap>(padtest::solidPicture(100, 10, 0xFF000000).get());
    drawing->setScaleX(100);  // 10,000 pixels wide: twice that is more than a picture may be
    paper->importBitmap(drawing.get());
    rt::Ref<rt::Bitmap> picture = paper->exportBitmap(true, false, 2);
    EXPECT_LE(picture->bitmapData()->width(), rt::ImageCodec::maxSide);
    // Twice the 10,004 pixels with margin would be 20,008. The result must stay above 16,000, so
    // the resolution is lowered only as far as needed and not simply to 1.
    EXPECT_GT(picture->bitmapData()->width(), 16000);
    EXPECT_NEAR(picture->bitmapData()->width() * picture->scaleX(), 10004, 1) << "it still covers its area";
}

TEST_F(PaperTest, ClearKeepsTheBackgroundAndRewindChangesNothing) {
    auto background = padtest::solidPicture(120, 80, 0xFF3060A0);
    auto paper = paperOnStage(background.get());
    penStroke(paper.get(), {10, 10}, {100, 70});
    EXPECT_FALSE(paper->rewind());
    // The stroke is still waiting for its capture, so this shows that rewind left it alone, and
    // that clear then has to empty the stroke layers as well as the cached picture.
    EXPECT_TRUE(uncaptured(paper.get()));
    paper->clear();
    EXPECT_FALSE(uncaptured(paper.get()));
    EXPECT_EQ(padtest::inkedPixels(paper->exportBitmap(false, false, 1)->bitmapData()), 0);
    EXPECT_EQ(paper->backImage->bitmapData(), background.get());
    EXPECT_TRUE(paper->backVisible());
    paper->setBackVisible(false);
    EXPECT_FALSE(paper->backImage->visible());
}

TEST_F(PaperTest, ThrowingAwayTheOpenStrokeKeepsTheFinishedOnesNotYetCaptured) {
    auto paper = paperOnStage();
    penStroke(paper.get(), {10, 10}, {80, 10});
    paper->startDraw(0, 5, 10, 60);  // holds the first stroke's capture back
    paper->lineTo(80, 60);
    roottest::tick(5);
    // Only the open stroke is dropped. The first one was waiting behind it, and its capture now
    // runs without any time passing.
    paper->canselCurrentOpenDraw();
    EXPECT_FALSE(paper->draw);
    EXPECT_FALSE(uncaptured(paper.get())) << "the finished stroke is captured at once";
    EXPECT_EQ(alphaAt(paper.get(), 40, 10), 255);
    EXPECT_EQ(alphaAt(paper.get(), 40, 60), 0);
}

TEST_F(PaperTest, APaperThatLeavesTheStageAndComesBackFollowsTheFingerAgain) {
    auto paper = paperOnStage();
    stage->removeChild(paper.get());
    stage->addChild(paper.get());
    paper->startDraw(0, 5, 0, 0);
    paper->lineTo(100, 0);
    roottest::tick();
    // The same first step as on a paper that never left. A paper that no longer received frames
    // would still have its pen at 0.
    EXPECT_NEAR(paper->stablePoint.x, 50.061, 0.001);
    paper->stopDraw();
}

TEST_F(PaperTest, TheLastDrawingTakesTheBackgroundsFitScale) {
    auto background = padtest::solidPicture(400, 200, 0xFF3060A0);
    auto drawing = padtest::solidPicture(40, 20, 0xFF000000);
    // The background fits by the smaller of 200 / 400 and 1000 / 200, so 0.5. The 40 x 20 drawing
    // takes that scale too, though on its own it would fit at 5, and so keeps its place over the
    // background.
    auto paper = rt::make<Paper>(0xFFFFFF, background.get(), drawing.get(), rt::Rectangle(0, 0, 200, 1000));
    EXPECT_DOUBLE_EQ(paper->backImage->width(), 200);
    EXPECT_DOUBLE_EQ(paper->backImage->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(cached(paper.get())->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(cached(paper.get())->scaleY(), 0.5);
}
