/*
 * Checks a web view that lies over a stage and shows PDF pages, simple HTML and videos, by
 * rendering the stage and reading its pixels. Pointer, wheel and touch input is given in stage
 * units, while pictures are read in screen pixels, two to a unit. PDF pages are drawn away from
 * the frame and need the event loop pumped, whereas load events are delivered when the clock is
 * next advanced, so a test has to drive the one it waits for. The fixture supplies a fresh stage,
 * a view and a log of the view's events, and disposes of the view at the end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include "../net/NetTestSupport.h"
#include "support/MediaFixtures.h"
#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/media/ErrorEvent.h"
#include "runtime/text/HtmlText.h"
#include "runtime/media/LocationChangeEvent.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/StageWebView.h"
#include "runtime/storage/File.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "support/TestEnv.h"

namespace {

/// A page drawn straight by the PDF library, on white paper.
QImage pageOnPaper(const QString& file, QSize size) {
    QPdfDocument doc;
    doc.load(file);
    QImage paper(size, QImage::Format_RGB32);
    // The page is laid over an opaque white image, so parts without ink compare as white paper.
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, doc.render(0, size));
    return paper;
}

// A stage of 200 × 300 shown on a screen of 400 × 600 pixels: two pixels a stage unit, as on the
// phone.
rt::Ref<rt::Stage> phoneStage() {
    auto stage = rt::make<rt::Stage>();
    // 400 / 200 and 600 / 300 are both 2, so the design fills the screen without bars and unit (x,
    // y) begins at pixel (2x, 2y).
    stage->setScreenSize(400, 600);
    stage->setDesignSize(200, 300);
    return stage;
}

// Covers the whole stage with one colour. Where that colour shows through, the view has drawn
// nothing.
rt::Ref<rt::Sprite> fill(rt::Stage& stage, uint32_t colour) {
    auto s = rt::make<rt::Sprite>();
    s->graphics()->beginFill(colour);
    s->graphics()->drawRect(0, 0, 200, 300);
    s->graphics()->endFill();
    stage.addChild(s.get());
    return s;
}

// The alpha byte is cut off, so colours can be compared with plain 0xRRGGBB numbers.
uint32_t at(const QImage& image, int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; }

/// The stage's picture once the view has drawn the pages in sight: they are drawn away from the
/// frames and arrive through the event loop.
QImage drawnPicture(rt::Stage& stage, const rt::StageWebView& view) {
    // Rendering is also what lets the view notice which pages it needs at its present scroll and
    // zoom, so a frame is made before the waiting starts.
    QImage shot = stage.renderImage();
    EXPECT_TRUE(testenv::pumpUntil([&] {
        // Once the drawing is over another frame is rendered, and that frame may ask for more.
        // Only a frame that leaves nothing to draw is accepted, so the picture returned holds the
        // finished pages.
        if (view.drawing()) return false;
        shot = stage.renderImage();
        return !view.drawing();
    }, 10000)) << "the pages in sight were never drawn";
    return shot;
}

// The tolerance applies to red, green and blue separately, not to their sum: 0xDC0000 and 0xC80000
// differ by 20 in red and are near at 24 but not at 16.
bool near(uint32_t a, uint32_t b, int tolerance = 24) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

/// Pages of 200 × 300 points: a red band, a blue square, the page's number, a hairline.
QByteArray letterPdf(int pages) {
    // A view 200 units wide has a margin of 8 on both sides, which leaves 184 for the page, a
    // scale of 0.92. The red band from 20 to 80 points then covers units 26.4 to 81.6 down the
    // view, or about pixels 53 to 163, and the colour checks at pixel (100, 60) fall just inside
    // it.
    return mediatest::pdf(pages, 200, 300, [](QPainter& p, int page) {
        p.fillRect(QRectF(20, 20, 160, 60), QColor(220, 0, 0));
        p.fillRect(QRectF(20, 100, 80, 80), QColor(0, 0, 200));
        p.setPen(QPen(Qt::black, 0.5));
        p.drawLine(QPointF(20, 200), QPointF(180, 200));
        QFont f(QStringLiteral("Noto Sans"));
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(QPointF(20, 240), QStringLiteral("Page %1").arg(page + 1));
    });
}

QString letterFile(int pages = 3) {
    // The page count is part of the name, so letters of different lengths do not overwrite each
    // other.
    return mediatest::writeFile(QStringLiteral("letter%1.pdf").arg(pages), letterPdf(pages));
}

// The listeners keep this object's address. The fixture disposes of the view in TearDown, while
// the log still exists.
struct Events {
    QStringList log;
    void listen(rt::StageWebView& v) {
        for (const QString& type : {rt::Event::COMPLETE, rt::LocationChangeEvent::LOCATION_CHANGE})
            v.addEventListener(type, [this](rt::Event& e) { log.append(e.type()); });
        v.addEventListener(rt::ErrorEvent::ERROR, [this](rt::Event& e) {
            log.append(QStringLiteral("error ") + QString::number(static_cast<rt::ErrorEvent&>(e).errorID));
        });
        v.addEventListener(rt::LocationChangeEvent::LOCATION_CHANGING, [this](rt::Event& e) {
            auto& c = static_cast<rt::LocationChangeEvent&>(e);
            // Only the file name is logged, since the folder or the server's address in front of
            // it can differ from run to run.
            log.append(QStringLiteral("changing ") + QUrl(c.location).fileName());
            if (preventNext) {
                c.preventDefault();
                // Used up by the first change it cancels, so the same link can be tapped again and
                // followed.
                preventNext = false;
            }
        });
    }
    bool preventNext = false;
};

struct WebViewTest : ::testing::Test {
    rt::Ref<rt::Stage> stage = phoneStage();
    rt::Ref<rt::StageWebView> view = rt::make<rt::StageWebView>();
    Events events;
    void SetUp() override {
        rt::MediaBackend::setAudioOutputAllowed(false);
        events.listen(*view);
    }
    void TearDown() override {
        view->dispose();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }
};

}  // namespace

// ---- on the stage ------------------------------------------------------------------------------------

TEST_F(WebViewTest, ShowsAboveTheDisplayListInItsViewPortWhileAttached) {
    fill(*stage, 0x00A000);
    view->loadURL(letterFile());
    view->setViewPort(rt::Rectangle(0, 0, 200, 150));

    // Loading alone puts nothing on the stage. Both points are green until the view is attached,
    // although the document is already held.
    QImage shot = stage->renderImage();
    EXPECT_EQ(at(shot, 200, 450), 0x00A000u) << "not attached yet";
    EXPECT_EQ(at(shot, 100, 100), 0x00A000u);

    view->setStage(stage.get());
    EXPECT_EQ(view->stage(), stage.get());
    shot = drawnPicture(*stage, *view);
    EXPECT_TRUE(near(at(shot, 100, 60), 0xDC0000)) << std::hex << at(shot, 100, 60);  // the red band, over the green
    EXPECT_EQ(at(shot, 200, 450), 0x00A000u) << "outside the view port";

    // Moved down by 150 units, or 300 pixels, so the band once seen at pixel row 60 is looked for
    // at 360.
    view->setViewPort(rt::Rectangle(0, 150, 200, 150));
    // One plain frame is enough here: the view port moved without changing size, so the page
    // already drawn is used again.
    shot = stage->renderImage();
    EXPECT_EQ(at(shot, 100, 60), 0x00A000u);
    EXPECT_TRUE(near(at(shot, 100, 360), 0xDC0000)) << "moved with its view port";

    view->setStage(nullptr);
    EXPECT_EQ(at(stage->renderImage(), 100, 360), 0x00A000u);
    view->setStage(stage.get());  // the page was kept
    EXPECT_TRUE(near(at(stage->renderImage(), 100, 360), 0xDC0000));

    view->dispose();
    // Disposing twice must do no harm, because the fixture disposes of the view once more.
    view->dispose();
    EXPECT_EQ(view->stage(), nullptr);
    EXPECT_EQ(at(stage->renderImage(), 100, 360), 0x00A000u);
    view->setStage(stage.get());
    EXPECT_EQ(view->stage(), nullptr) << "a disposed view stays away";
    // A load after disposal is ignored, which the page count of 0 shows.
    view->loadURL(letterFile());
    EXPECT_EQ(view->pdfPageCount(), 0);
}

// Presses are given in stage units, so y = 100 is inside the view port's 150 and y = 200 is below
// it. Inside, the view keeps the press from the sprite underneath; outside it, or with the view
// detached, the sprite gets it.
TEST_F(WebViewTest, TakesThePointerOnlyInsideItsViewPort) {
    auto under = fill(*stage, 0x00A000);
    int presses = 0;
    under->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::Event&) { ++presses; });
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 150));
    view->loadURL(letterFile());

    stage->sendMouseDown(100, 100);
    stage->sendMouseUp(100, 100);
    EXPECT_EQ(presses, 0);
    stage->sendMouseDown(100, 200);
    stage->sendMouseUp(100, 200);
    EXPECT_EQ(presses, 1);
    view->setStage(nullptr);
    stage->sendMouseDown(100, 100);
    EXPECT_EQ(presses, 2) << "a hidden view takes nothing";
}

// ---- PDF ------------------------------------------------------------------------------------------------

TEST_F(WebViewTest, APdfPageIsDrawnAtTheScreensPixelDensity) {
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    // This load uses the file's address as a URL where other tests pass a plain path, so both
    // forms are covered.
    view->loadURL(rt::File(letterFile()).url());
    // The page count is known as soon as the load returns. Only the drawing of the pages comes
    // later.
    EXPECT_EQ(view->pdfPageCount(), 3);
    const QImage shot = drawnPicture(*stage, *view);

    // The first page, 184 units wide after the 8-unit margins, is 368 pixels wide on this screen:
    // drawn straight at that size, not drawn small and stretched.
    const QImage page = pageOnPaper(letterFile(), QSize(368, 552));
    int differing = 0;
    for (int y = 0; y < 552 && 16 + y < 600; ++y)
        for (int x = 0; x < 368; ++x)
            if (!near(at(shot, 16 + x, 16 + y), page.pixelColor(x, y).rgb() & 0xFFFFFF, 16)) ++differing;
    // Half a percent of the page, about 1015 pixels, may differ. A small drawing stretched to size
    // would blur the hairline and the letters and go beyond that.
    EXPECT_LT(differing, 368 * 552 / 200) << differing << " pixels differ from the page drawn at screen size";
    EXPECT_TRUE(near(at(shot, 8, 300), 0xE0E0E0, 2)) << "the grey ground beside the page";
}

TEST_F(WebViewTest, APdfPageMatchesTheCheckedInPicture) {
    const QString golden = testenv::sourceDir() + QStringLiteral("/tests/runtime/media/golden/pdf-page.png");
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(letterFile());
    const QImage shot = drawnPicture(*stage, *view).convertToFormat(QImage::Format_ARGB32);
    // With the variable set, the picture is rewritten from the present drawing and the test is
    // skipped, so such a run compares nothing. It happens after the drawing is complete, because
    // otherwise a page not yet drawn could be stored.
    if (!qEnvironmentVariableIsEmpty("DELMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(stage->writePNG(golden));
        GTEST_SKIP() << "picture written to " << golden.toStdString();
    }
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << golden.toStdString();
    bool transparent = false;
    const QImage expected = rt::ImageCodec::decode(f.readAll(), &transparent, nullptr).convertToFormat(QImage::Format_ARGB32);
    // The loops read both pictures at the same coordinates, so a difference in size has to end the
    // test here.
    ASSERT_EQ(expected.size(), shot.size());
    // Glyph edges may differ by a shade between library versions; shapes and places may not.
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!near(at(shot, x, y), at(expected, x, y), 24)) ++differing;
    // One pixel in 500 may differ, which is 480 of the 400 × 600.
    EXPECT_LT(differing, shot.width() * shot.height() / 500) << differing << " pixels differ";
}

TEST_F(WebViewTest, APdfPageIsDrawnAwayFromTheFrameAndWhatLiesBelowShowsUntilItIs) {
    fill(*stage, 0x00A000);
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(letterFile());
    EXPECT_TRUE(view->preparing());
    EXPECT_TRUE(view->drawing()) << "the page in sight is being drawn from the load on";
    // The frame is taken at once, without pumping. Pixel (8, 300) lies in the margin, where an
    // empty view would already have shown its grey ground.
    const QImage first = stage->renderImage();
    EXPECT_EQ(at(first, 100, 60), 0x00A000u) << "the frame does not wait for the page";
    EXPECT_EQ(at(first, 8, 300), 0x00A000u) << "nor shows an empty view";
    EXPECT_TRUE(view->preparing());

    // The page and the ground around it appear together, once the view has something to show.
    const QImage shown = drawnPicture(*stage, *view);
    EXPECT_FALSE(view->preparing());
    EXPECT_TRUE(near(at(shown, 100, 60), 0xDC0000)) << "the red band";
    EXPECT_TRUE(near(at(shown, 8, 300), 0xE0E0E0, 2)) << "the grey ground";
}

TEST_F(WebViewTest, APageStillBeingDrawnForADocumentLeftIsNeverShown) {
    const QString blue = mediatest::writeFile(QStringLiteral("blue.pdf"), mediatest::pdf(1, 200, 300, [](QPainter& p, int) {
        p.fillRect(QRectF(0, 0, 200, 300), QColor(0, 0, 200));
    }));
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(letterFile());
    stage->renderImage();
    // Both documents fill the place looked at, the letter with red and this one with blue, so the
    // colour tells whose page arrived. The first page may still be in the making when its document
    // is replaced.
    view->loadURL(blue);  // before the letter's page arrived
    const QImage shot = drawnPicture(*stage, *view);
    EXPECT_TRUE(near(at(shot, 100, 60), 0x0000C8)) << std::hex << at(shot, 100, 60);
    // Leaves time for a late page to come in and wrongly replace the one on show.
    testenv::pumpFor(100);
    EXPECT_TRUE(near(at(stage->renderImage(), 100, 60), 0x0000C8)) << "the letter's late page is dropped";

    // Nor does a view that went away hear of its pages.
    view->loadURL(letterFile());
    // Disposed of in the middle of drawing. The pumping lets the result come back, and the view
    // must neither use it nor go on reporting that it draws.
    view->dispose();
    testenv::pumpFor(200);
    EXPECT_FALSE(view->drawing());
}

TEST_F(WebViewTest, DraggingAndTheWheelScrollWithinThePages) {
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(letterFile());
    // Three pages of 276 units and four gaps of 8.
    EXPECT_DOUBLE_EQ(view->contentHeight(), 3 * 276 + 4 * 8);
    // The content is 860 units high and the view 300, so the scroll runs from 0 to 560.
    const double bottom = view->contentHeight() - 300;

    // Dragging up from 250 to 150 moves the content with the pointer, so the scroll grows by the
    // same 100 units. Two moves check that the steps add up.
    stage->sendMouseDown(100, 250);
    stage->sendMouseMove(100, 200);
    stage->sendMouseMove(100, 150);
    stage->sendMouseUp(100, 150);
    EXPECT_DOUBLE_EQ(view->scroll().y(), 100);
    stage->sendMouseWheel(100, 100, -3);  // towards the user: down the document
    EXPECT_DOUBLE_EQ(view->scroll().y(), 160);
    // Three wheel steps made 60 units, so a step is 20. A hundred steps back would reach far below
    // 0 and a thousand down far past 560, and both stop at the limit.
    stage->sendMouseWheel(100, 100, 100);
    EXPECT_DOUBLE_EQ(view->scroll().y(), 0);
    stage->sendMouseWheel(100, 100, -1000);
    EXPECT_DOUBLE_EQ(view->scroll().y(), bottom);
    EXPECT_DOUBLE_EQ(view->scroll().x(), 0) << "nothing to scroll sideways at zoom 1";

    // The last page's blue square is in sight at the bottom.
    const QImage shot = drawnPicture(*stage, *view);
    // Two pages with their gaps put the third page's top at 2 × 284 + 8 = 576. The square starts
    // 92 below that, and less the scroll of 560 it is at unit 108. The sample is taken 30 units
    // further down, well inside its 73.6.
    const double squareTop = 2 * (276 + 8) + 8 + 100 * 0.92 - bottom;  // in stage units
    EXPECT_TRUE(near(at(shot, 2 * (8 + 50), int(2 * (squareTop + 30))), 0x0000C8)) << std::hex;
}

TEST_F(WebViewTest, PinchingZoomsAboutThePointBetweenTheFingersAndDrawsSharpOnRelease) {
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(letterFile());
    drawnPicture(*stage, *view);

    // Fingers 40 units apart around (100, 100), drawn out to 80 apart.
    stage->sendTouchBegin(1, 80, 100);
    stage->sendTouchBegin(2, 120, 100);
    // The fingers move in turn, so the middle between them shifts after one move and is back at
    // (100, 100) after the next. The distance goes from 40 to 60 to 80 over the two pairs, and 80
    // / 40 gives the zoom of 2.
    stage->sendTouchMove(1, 70, 100);
    stage->sendTouchMove(2, 130, 100);
    stage->sendTouchMove(1, 60, 100);
    stage->sendTouchMove(2, 140, 100);
    EXPECT_DOUBLE_EQ(view->zoom(), 2);
    EXPECT_DOUBLE_EQ(view->scroll().x(), 100);  // the content point (100, 100) stays under (100, 100)
    EXPECT_DOUBLE_EQ(view->scroll().y(), 100);
    // While the fingers are down the page is stretched, and nothing is drawn anew.
    EXPECT_TRUE(near(at(stage->renderImage(), 2, 2), 0xDC0000)) << "the red band, stretched";
    EXPECT_FALSE(view->drawing());
    // Lifting the fingers ends the gesture and lets the sharp drawing begin. Until then the view
    // stretches what it has, which spares it a new drawing for each small change of zoom.
    stage->sendTouchEnd(1, 60, 100);
    stage->sendTouchEnd(2, 140, 100);
    // Released, the page is drawn anew at the new zoom, and shown stretched until it is.
    EXPECT_TRUE(near(at(stage->renderImage(), 2, 2), 0xDC0000));
    EXPECT_TRUE(view->drawing());

    // Now drawn at four pixels a point-unit: the page area in sight matches the page drawn at 736
    // pixels wide.
    const QImage shot = drawnPicture(*stage, *view);
    // At zoom 2 the page is 368 units wide, which is 736 pixels on this screen, and 1104 high.
    const QImage page = pageOnPaper(letterFile(), QSize(736, 1104));
    // Screen pixel (x, y) shows zoomed content (x / 2 + 100, y / 2 + 100); the page starts at 16.
    int differing = 0, compared = 0;
    for (int y = 0; y < 400; y += 3)
        for (int x = 0; x < 400; x += 3) {
            // In pixels the scroll of 100 units is 200, and the margin of 8 units, doubled by the
            // zoom, is 32. Screen pixel (0, 0) therefore shows page pixel (168, 168).
            const int px = x + 200 - 32, py = y + 200 - 32;
            if (px < 0 || py < 0 || px >= 736 || py >= 1104) continue;
            ++compared;
            if (!near(at(shot, x, y), page.pixelColor(px, py).rgb() & 0xFFFFFF, 16)) ++differing;
        }
    // Makes sure the comparison really took place: a wrong offset could skip nearly all points and
    // leave nothing to differ. With every third pixel taken, 134 × 134 = 17,956 are possible.
    EXPECT_GT(compared, 10000);
    EXPECT_LT(differing, compared / 100) << differing << " of " << compared;

    stage->sendTouchBegin(1, 60, 100);  // and back out: never below zoom 1
    stage->sendTouchBegin(2, 140, 100);
    // The distance falls from 80 to 1, which would give a zoom of 2 / 80 = 0.025. The view stops
    // at 1.
    stage->sendTouchMove(2, 61, 100);
    stage->sendTouchEnd(1, 60, 100);
    stage->sendTouchEnd(2, 61, 100);
    EXPECT_DOUBLE_EQ(view->zoom(), 1);
}

TEST_F(WebViewTest, AtHighZoomThePartInSightIsDrawnAndMatchesThePage) {
    // At zoom 5 the page would be 1840 × 2760 pixels: too large to draw whole, so only the part
    // around the fingers is drawn, and it must land exactly where the whole page would.
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(letterFile());
    // Twenty units apart, then a hundred: the zoom becomes 5 with the middle of the fingers at
    // (100, 150).
    stage->sendTouchBegin(1, 90, 150);
    stage->sendTouchBegin(2, 110, 150);
    stage->sendTouchMove(1, 50, 150);
    stage->sendTouchMove(2, 150, 150);
    stage->sendTouchEnd(1, 50, 150);
    stage->sendTouchEnd(2, 150, 150);
    // The page size and the offsets below are worked out for exactly this zoom, so another value
    // would make the comparison meaningless.
    ASSERT_DOUBLE_EQ(view->zoom(), 5);
    const QPointF scroll = view->scroll();

    const QImage shot = drawnPicture(*stage, *view);
    // 184 × 5 units at two pixels each are 1840, and 276 × 5 × 2 are 2760.
    const QImage page = pageOnPaper(letterFile(), QSize(1840, 2760));
    int differing = 0, compared = 0;
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 400; x += 3) {
            // Screen pixel → zoomed content unit → pixel of the page drawn at 10 pixels a unit.
            const int px = int(x + 2 * scroll.x() - 2 * 8 * 5), py = int(y + 2 * scroll.y() - 2 * 8 * 5);
            // The outermost pixels of the page are left out, because a fractional scroll is cut
            // down to whole pixels and could be off by one at an edge.
            if (px < 1 || py < 1 || px >= 1839 || py >= 2759) continue;
            ++compared;
            if (!near(at(shot, x, y), page.pixelColor(px, py).rgb() & 0xFFFFFF, 16)) ++differing;
        }
    // 200 rows by 134 columns give 26,800 points, so most of the screen has to show the page for
    // this to hold.
    EXPECT_GT(compared, 20000);
    EXPECT_LT(differing, compared / 100) << differing << " of " << compared;
}

TEST_F(WebViewTest, DrawsTheViewPortIntoAPictureOfItsSize) {
    // The picture has to match the view port's size in units, 120 × 90, and a 100 × 100 one is
    // refused with an error. Its coordinates start at the view port's corner, so the offset (10,
    // 20) does not appear in the checks.
    view->setViewPort(rt::Rectangle(10, 20, 120, 90));
    view->loadURL(letterFile());
    rt::BitmapData wrong(100, 100);
    EXPECT_THROW(view->drawViewPortToBitmapData(&wrong), rt::Error);
    rt::BitmapData shot(120, 90, false, 0);
    view->drawViewPortToBitmapData(&shot);  // attached or not; the page is drawn from now on
    EXPECT_TRUE(testenv::pumpUntil([&] { return !view->drawing(); }, 10000));
    // The first call found no finished page and started the drawing, so the picture is taken
    // again. At this width the page is 104 units wide, a scale of 0.52, and the red band covers
    // rows 18.4 to 49.6, with row 30 inside.
    view->drawViewPortToBitmapData(&shot);
    EXPECT_TRUE(near(shot.getPixel(60, 30), 0xDC0000)) << std::hex << shot.getPixel(60, 30);
    EXPECT_TRUE(near(shot.getPixel(2, 30), 0xE0E0E0));
}

// ---- loading and its events -------------------------------------------------------------------------------

TEST_F(WebViewTest, LoadsReportLocationChangeThenCompleteAfterTheCall) {
    const QString path = letterFile();
    view->loadURL(path);
    // Nothing may be reported from inside loadURL. The events wait for the clock, so a listener
    // added just after the call still hears them.
    EXPECT_TRUE(events.log.isEmpty());
    rt::Clock::advance(0);
    EXPECT_EQ(events.log, (QStringList{rt::LocationChangeEvent::LOCATION_CHANGE, rt::Event::COMPLETE}));
    EXPECT_EQ(view->location(), path);

    events.log.clear();
    view->loadString(QStringLiteral("<html><head><title>Hello</title></head><body>hi</body></html>"));
    EXPECT_TRUE(events.log.isEmpty());
    rt::Clock::advance(0);
    EXPECT_EQ(events.log, (QStringList{rt::LocationChangeEvent::LOCATION_CHANGE, rt::Event::COMPLETE}));
    // A page given as text has no address of its own and reports this one. Its title is taken from
    // the markup.
    EXPECT_EQ(view->location(), QStringLiteral("about:blank"));
    EXPECT_EQ(view->title(), QStringLiteral("Hello"));

    // A load replaced before it reported reports nothing.
    events.log.clear();
    view->loadURL(path);
    // Replaces the load above before the clock has run. The first load's events are dropped, and
    // the missing file yields one error with neither a location change nor a completion.
    view->loadURL(mediatest::folder() + QStringLiteral("/nothing-here.pdf"));
    rt::Clock::advance(0);
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("error 2032")}));
    EXPECT_TRUE(view->showsMessage());
}

TEST_F(WebViewTest, WebAddressesAreFetchedAndTheirFailuresReported) {
    nettest::FakeHttpServer server;
    server.on("/letter.pdf", nettest::FakeReply{200, letterPdf(2), "application/pdf"});
    server.on("/broken.pdf", nettest::FakeReply{200, QByteArray("%PDF-1.4 and then nothing"), "application/pdf"});
    server.on("/gone.pdf", nettest::FakeReply{404, "not here"});
    server.on("/report.docx", nettest::FakeReply{200, QByteArray(300, 'z'), "application/octet-stream"});
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    server.on("/pic.png", nettest::FakeReply{200, png, "image/png"});
    const QString local = mediatest::writeFile(QStringLiteral("local.html"), "<p>on this device</p>");
    server.on("/news.html", nettest::FakeReply{200,
                                               "<html><body><img src=\"pic.png\"><p>news</p><p><a href=\"" +
                                                   QUrl::fromLocalFile(local).toEncoded() +
                                                   "\"><img src=\"pic.png\"></a></p></body></html>",
                                               "text/html"});
    // A page that cannot be fetched gives 2032 and one that arrives damaged gives 0, as for
    // sounds. A file of a kind the view cannot show still completes, with a message in place of
    // its content. The news page comes last because the steps after the loop work on it.
    struct Case {
        const char* path;
        QString outcome;
        int pages;
        bool message;
    } cases[] = {
        {"/letter.pdf", rt::Event::COMPLETE, 2, false},
        {"/broken.pdf", QStringLiteral("error 0"), 0, true},
        {"/gone.pdf", QStringLiteral("error 2032"), 0, true},
        {"/report.docx", rt::Event::COMPLETE, 0, true},
        {"/news.html", rt::Event::COMPLETE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        events.log.clear();
        view->loadURL(server.url(QString::fromLatin1(c.path)));
        ASSERT_TRUE(nettest::pumpUntil([&] { return events.log.contains(c.outcome); }));
        EXPECT_EQ(view->pdfPageCount(), c.pages);
        EXPECT_EQ(view->showsMessage(), c.message);
    }

    // The page's picture arrives after the page and takes its place.
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    EXPECT_TRUE(nettest::pumpUntil([&] { return near(at(stage->renderImage(), 2 * 20, 2 * 20), 0x00C800); }));
    // The page uses the picture twice, but it is fetched once and shared.
    EXPECT_EQ(server.count("/pic.png"), 1);

    // Its link into this device's files is not followed.
    const double linkY = view->contentHeight() - 8 - 20;
    events.log.clear();
    stage->sendMouseDown(20, linkY);
    stage->sendMouseUp(20, linkY);
    rt::Clock::advance(0);
    // The tap does not even announce a change, so a listener gets no chance to allow it.
    EXPECT_TRUE(events.log.isEmpty()) << events.log.join(u',').toStdString();
    EXPECT_EQ(view->location(), server.url(QStringLiteral("/news.html")));

    // The file the view does not show is handed to the system on a tap.
    events.log.clear();
    view->loadURL(server.url(QStringLiteral("/report.docx")));
    ASSERT_TRUE(nettest::pumpUntil([&] { return events.log.contains(rt::Event::COMPLETE); }));
    // Recording starts just before the tap, so the list holds what this tap handed over and
    // nothing from the loads before it.
    rt::Navigator::startRecording();
    stage->sendMouseDown(100, 150);
    stage->sendMouseUp(100, 150);
    rt::Navigator::stopRecording();
    EXPECT_EQ(rt::Navigator::recorded(), QStringList{server.url(QStringLiteral("/report.docx"))});
}

// ---- HTML -------------------------------------------------------------------------------------------------

TEST_F(WebViewTest, AnHtmlPageShowsItsTextColoursAndPicturesAndFollowsItsLinks) {
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(255, 128, 0));
    QByteArray png;
    {
        // The inner scope ends the buffer before the bytes are written to a file.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        picture.save(&b, "PNG");
    }
    mediatest::writeFile(QStringLiteral("orange.png"), png);
    // The three files share a folder, since the page names its picture and its link relative to
    // itself.
    mediatest::writeFile(QStringLiteral("second.html"), "<html><body><p>second</p></body></html>");
    const QString first = mediatest::writeFile(
        QStringLiteral("first.html"),
        "<html><head><title>\xd9\x86\xd8\xa7\xd9\x85\xd9\x87</title></head>"
        "<body style=\"background-color: #202080\"><a href=\"second.html\"><img src=\"orange.png\"></a>"
        "<p><font color=\"white\">\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85</font></p></body></html>");

    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadURL(first);
    EXPECT_EQ(view->title(), QString::fromUtf8("\xd9\x86\xd8\xa7\xd9\x85\xd9\x87"));
    // HTML shows in the first frame, without the wait that PDF pages need. The picture is 100 × 50
    // behind a margin of 8, so its middle is at unit (58, 33), which is also where the taps go.
    const QImage shot = stage->renderImage();
    EXPECT_TRUE(near(at(shot, 2 * 58, 2 * 33), 0xFF8000)) << "the picture, after the 8-unit margin";
    EXPECT_TRUE(near(at(shot, 2 * 150, 2 * 250), 0x202080)) << "the page's own colour";

    // Delivers the load's own events first. Otherwise they would turn up in the log after it is
    // cleared and be taken for results of the tap.
    rt::Clock::advance(0);
    events.log.clear();
    events.preventNext = true;
    stage->sendMouseDown(58, 33);
    stage->sendMouseUp(58, 33);
    // The announcement is sent during the tap itself, before the clock runs, because the
    // listener's answer decides whether a load starts at all.
    EXPECT_EQ(events.log, QStringList{QStringLiteral("changing second.html")});
    EXPECT_EQ(view->location(), first) << "the page cancelled it";

    stage->sendMouseDown(58, 33);
    stage->sendMouseUp(58, 33);
    rt::Clock::advance(0);
    // The first entry is the cancelled attempt, so the comparison begins after it. The change is
    // announced again, then the load reports as usual.
    EXPECT_EQ(events.log.mid(1), (QStringList{QStringLiteral("changing second.html"),
                                              rt::LocationChangeEvent::LOCATION_CHANGE, rt::Event::COMPLETE}));
    EXPECT_TRUE(view->location().endsWith(QStringLiteral("/second.html")));

    // A drag is no tap: the link is not followed.
    view->loadURL(first);
    rt::Clock::advance(0);
    events.log.clear();
    stage->sendMouseDown(58, 33);
    // The pointer travels 27 units before it is released, which makes this a drag although it
    // began on the link.
    stage->sendMouseMove(58, 60);
    stage->sendMouseUp(58, 60);
    EXPECT_TRUE(events.log.isEmpty());
}

TEST_F(WebViewTest, AVideoAddressPutIntoAPageStaysOneWholeAddress) {
    // Built the way the video pages are: the address, escaped, in place of a token.
    const QString templ = QStringLiteral(
        "<!DOCTYPE html>\n<html> <style>body {background-color: black}}</style><body>"
        "<video class=\"showVideo\" id=\"showVideo1\" controls><source src=\"STAGE_VIDEO_URL\" type=\"video/mp4\">"
        "Your browser does not support the video tag.</video></body>\n</html>");
    // These hold what would break an attribute if put in as it is: ampersands that look like
    // references, quotes that would end the value early, whole tags, and letters beyond ASCII.
    const QString addresses[] = {
        QStringLiteral("http://10.0.0.5/files/clip.mp4?id=7&size=2"),
        QStringLiteral("/var/mobile/Documents/offlines/my \"best\" clip.mp4"),
        QStringLiteral("http://x/a.mp4\"><img src=\"http://evil/x.png"),
        QString::fromUtf8("/data/\xd9\x81\xdb\x8c\xd9\x84\xd9\x85 <1>'s.mp4"),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(rt::HtmlText::unescape(rt::HtmlText::escape(address)), address);
        QString page = templ;
        // Escaping happens before the address enters the page, and the parser undoes it when it
        // reads the attribute. Unescaped, the third address would end the source at its first
        // quote and add an image of its own.
        page.replace(QStringLiteral("STAGE_VIDEO_URL"), rt::HtmlText::escape(address));
        view->loadString(page, QStringLiteral("text/html"));
        // Comparing the whole list checks two things: the address came back unchanged, and no
        // second one was made out of it.
        EXPECT_EQ(view->videoAddresses(), QStringList{address});
    }

    // The screen fills the view, black, with the play mark in its middle.
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    // The page from the last round is still loaded, and its video has not been started, so the
    // mark is to be seen.
    const QImage shot = stage->renderImage();
    EXPECT_TRUE(near(at(shot, 30, 30), 0x000000));
    EXPECT_TRUE(near(at(shot, 30, 570), 0x000000));
    EXPECT_TRUE(near(at(shot, 200, 300), 0xFFFFFF)) << "the play mark";
}

TEST(HtmlTextTest, ReferencesAreResolvedAndOddOnesLeftAlone) {
    // A reference counts only when it is complete and valid. One without its semicolon, an unknown
    // name and a number from the surrogate range stay as written, so odd text is shown rather than
    // lost. Numbers above 0xFFFF, such as 0x1F600, become a pair of UTF-16 units.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; &apos;f&apos;", "a & b <c> \"d\" 'e' 'f'"},
        {"&#x41;&#66;&#x1F600;", "AB\xF0\x9F\x98\x80"},
        {"&amp &unknown; &#xD800; & ;", "&amp &unknown; &#xD800; & ;"},
        {"&nbsp;", "\xC2\xA0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::HtmlText::unescape(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
    // The ampersand in the text is escaped once, and those that belong to new references are not.
    // Replacing it last would turn &lt; into &amp;lt; and spoil the round trip.
    EXPECT_EQ(rt::HtmlText::escape(QStringLiteral("<a href='x'>\"&\"</a>")),
              QStringLiteral("&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;"));
}

TEST_F(WebViewTest, AVideoInAPagePlaysInPlaceWhenTapped) {
    const QString clip = mediatest::writeFile(
        QStringLiteral("red.avi"), mediatest::mjpegAvi(160, 120, 10, 20, [](int) { return QColor(255, 0, 0); }));
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 200, 300));
    view->loadString(QStringLiteral("<body><video controls><source src=\"%1\" type=\"video/mp4\"></video></body>")
                         .arg(rt::HtmlText::escape(clip)));
    // Before the tap the middle shows the white play mark, so the red found there afterwards can
    // only come from the clip.
    EXPECT_TRUE(near(at(stage->renderImage(), 200, 300), 0xFFFFFF));
    stage->sendMouseDown(100, 150);
    stage->sendMouseUp(100, 150);
    // The picture, fitted to the width, covers the middle of the view; the mark is gone.
    ASSERT_TRUE(nettest::pumpUntil([&] { return near(at(stage->renderImage(), 200, 300), 0xFF0000, 40); }));
    // A picture of 160 × 120 fitted to 200 units is 150 high and leaves about 75 free above and
    // below. Pixel (30, 30) is unit (15, 15), well inside the upper bar.
    EXPECT_TRUE(near(at(stage->renderImage(), 30, 30), 0x000000)) << "bars above a wide picture";
}
