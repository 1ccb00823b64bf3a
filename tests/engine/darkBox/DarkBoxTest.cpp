// The media viewer driven as a user drives it: the paging buttons, taps on the background, the
// device keys, swipes, the save button, an item downloading with its progress bar, and what the
// viewer lets go of when it leaves an item.
#include "ViewerTestSupport.h"

#include "appManager/displayContentElemets/TitleText.h"
#include "darkBox/FlatImage.h"
#include "darkBox/WebOpener.h"
#include "engine/netManager/FileServer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/StageWindow.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "videoShow/StageVideo.h"

using viewertest::local;
using viewertest::picture;
using viewertest::settle;

namespace {

struct DarkBoxTest : viewertest::ViewerTest {
    DarkBox::Items three() {
        return {local(picture(u"one.png"_qs, 200, 100), ImageFile::TYPE_FLAT, u"یک"_qs),
                local(picture(u"two.png"_qs, 200, 100), ImageFile::TYPE_FLAT, u"دو"_qs),
                local(picture(u"three.png"_qs, 200, 100), ImageFile::TYPE_FLAT, u"سه"_qs)};
    }
    /// A press on the background's lower corner, released `ms` later.
    void backgroundTap(int ms) {
        stage->sendMouseDown(20, 890);
        rt::Clock::advance(ms);
        stage->sendMouseUp(20, 890);
    }
};

}  // namespace

TEST_F(DarkBoxTest, ThePagingButtonsShowOnlyWhereThereIsAnItemToGoTo) {
    auto items = three();
    show(items, 2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(DarkBox::currentMedia(), items[2]);
    EXPECT_FALSE(box->nextMC->visible());
    EXPECT_TRUE(box->prevMC->visible());
    EXPECT_EQ(box->nextMC->name(), u"next_mc"_qs) << "right to left: the next item lies to the left";

    roottest::tap(box->prevMC.get());
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u);
    EXPECT_TRUE(box->nextMC->visible());
    roottest::tap(box->prevMC.get());
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 0u);
    EXPECT_FALSE(box->prevMC->visible());
    EXPECT_TRUE(settle([&] { return box->box_flat->imageMC->numChildren() == 1; })) << "the first picture shows";
    roottest::tap(box->nextMC.get());
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u);

    // An empty list says so and pages nowhere; an index beyond the list loads nothing.
    show({});
    EXPECT_EQ(DarkBox::currentMedia(), nullptr);
    EXPECT_FALSE(box->nextMC->visible());
    EXPECT_FALSE(box->prevMC->visible());
    show(items, 7);
    EXPECT_EQ(DarkBox::currentMedia(), nullptr);
    EXPECT_FALSE(box->box_flat->visible());
    EXPECT_FALSE(box->nextMC->visible());
}

// Art that places the viewer gives it full opacity after it was made; where it is put it hides
// again at once, and no frame of the start shows its banner over the screen.
TEST_F(DarkBoxTest, PlacedByArtItStaysHiddenUntilShown) {
    stage->removeChild(box.get());
    box = rt::make<DarkBox>();
    box->setAlpha(1);
    box->setVisible(true);
    auto holder = rt::make<rt::Sprite>();
    stage->addChild(holder.get());
    holder->addChild(box.get());
    DarkBox::setUp(area, QStringLiteral("no net"), QStringLiteral("nothing here"));
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_FALSE(box->visible() && box->alpha() > 0) << "frame " << frame;
        roottest::tick();
    }
    show({local(picture(u"one.png"_qs, 200, 100), ImageFile::TYPE_FLAT, u"یک"_qs)});
    EXPECT_TRUE(shown()) << "shown when asked";
    // Put elsewhere while shown, it stays shown.
    stage->addChild(box.get());
    EXPECT_TRUE(shown());
}

TEST_F(DarkBoxTest, OnlyAShortTapOnTheBackgroundCloses) {
    show(three());
    backgroundTap(100);
    EXPECT_TRUE(shown()) << "100 ms is a press, not a tap";
    stage->sendMouseUp(20, 890);
    EXPECT_TRUE(shown()) << "a release without a press";
    backgroundTap(99);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(box->mouseEnabled());
    roottest::tick(25);
    EXPECT_FALSE(box->visible()) << "faded out";

    // The close button; every close calls the close function again.
    show(three());
    roottest::tap(box->closeMC.get());
    DarkBox::hide();
    EXPECT_EQ(closed, 3);
}

TEST_F(DarkBoxTest, WhileShownTheViewerTakesTheBackAndHomeKeysBeforeAnyoneElse) {
    int heardByOthers = 0;
    auto app = rt::NativeApplication::nativeApplication();
    const auto handle = app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event&) { ++heardByOthers; });
    const unsigned escape = rt::StageWindow::keyCodeFor(Qt::Key_Escape);
    for (unsigned key : {escape, rt::Keyboard::HOME}) {
        show(three());
        EXPECT_FALSE(roottest::key(key)) << "taken";
        EXPECT_EQ(heardByOthers, 0);
        EXPECT_EQ(box->mouseEnabled(), false);
        roottest::tick(25);
    }
    EXPECT_EQ(closed, 2);
    // Hidden, the keys go on to the pages.
    EXPECT_TRUE(roottest::key(escape));
    EXPECT_EQ(heardByOthers, 1);
    EXPECT_EQ(closed, 2);
    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, handle);
}

TEST_F(DarkBoxTest, QuickSwipesPageByTheDirectionOfTheText) {
    struct Case {
        bool rtf;
        double dx;
        unsigned expected;
    } cases[] = {
        {true, 300, 2},    // right to left: a swipe to the right brings the next item
        {true, -300, 0},
        {false, 300, 0},
        {false, -300, 2},
        {true, 120, 1},    // too slow: 0.45 px/ms
    };
    for (const Case& c : cases) {
        DarkBox::setUp(area, u"no net"_qs, QString(), {}, false, c.rtf);
        show(three(), 1);
        swipe(c.dx);
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), c.expected) << "rtf " << c.rtf << ", " << c.dx << " px";
        EXPECT_TRUE(shown()) << "a swipe is no tap on the background";
    }

    // A panorama or a sphere takes horizontal drags for itself.
    DarkBox::setUp(area, u"no net"_qs);
    const QString wide = picture(u"wide.png"_qs, 1200, 200);
    for (int type : {ImageFile::TYPE_PANORAMA, ImageFile::TYPE_SPHERE}) {
        show({local(wide, ImageFile::TYPE_FLAT), local(wide, type), local(wide, ImageFile::TYPE_FLAT)}, 1);
        swipe(300);
        swipe(-300);
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u) << "type " << type;
    }
}

TEST_F(DarkBoxTest, TheSaveButtonShowsOnlyWithASaveFunctionAndCallsIt) {
    EXPECT_FALSE(box->downloadMC->visible());
    int saves = 0;
    DarkBox::setUp(area, u"no net"_qs, QString(), [&] { ++saves; });
    EXPECT_TRUE(box->downloadMC->visible());
    show(three());
    roottest::tap(box->downloadMC.get());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(shown());
}

TEST_F(DarkBoxTest, APdfDownloadsUnderAProgressBarAndShowsOverTheViewer) {
    FileServer server;
    server.put(u"letters/report.pdf"_qs, mediatest::pdf(2, 595, 842, [](QPainter& p, int page) {
        p.fillRect(QRectF(40, 40, 300, 60), QColor(30, 90, 160));
        p.drawText(QPointF(60, 140), QStringLiteral("page %1").arg(page + 1));
    }));
    server.pieces = 6;
    server.pieceDelayMs = 120;
    auto item = rt::make<ImageFile>(server.url(u"/files/letters/report.pdf"_qs), u"گزارش"_qs, ImageFile::TYPE_PDF);
    show({item});
    EXPECT_TRUE(box->preLoderMC->visible());
    EXPECT_TRUE(box->precentMC->visible());
    EXPECT_DOUBLE_EQ(box->precentMC->width(), 0);

    double seen = 0;
    ASSERT_TRUE(settle([&] {
        if (box->precentMC->visible()) seen = std::max(seen, box->precentMC->width());
        return box->box_stageWeb->stageVewIsOpened;
    }));
    EXPECT_GT(seen, 0);
    EXPECT_LE(seen, 640);
    EXPECT_FALSE(box->precentMC->visible());
    // Downloaded, its page in sight is drawn away from the frames, the busy mark turning meanwhile.
    ASSERT_TRUE(settle([&] { return box->box_stageWeb->myStageWeb->pdfPageCount() == 2 && !box->box_stageWeb->myStageWeb->preparing(); }));
    EXPECT_FALSE(box->preLoderMC->visible());
    EXPECT_EQ(box->box_stageWeb->myStageWeb->stage(), stage.get());
    EXPECT_EQ(box->box_stageWeb->myStageWeb->viewPort(), rt::Rectangle(0, 104, 640, 800));

    // Closed, the viewer no longer hears the item: saving it later downloads it again, and the
    // hidden viewer puts nothing over the application.
    roottest::tap(box->closeMC.get());
    roottest::tick(25);
    item->download();
    roottest::tick(3);
    EXPECT_FALSE(box->box_stageWeb->stageVewIsOpened);
    EXPECT_EQ(box->box_stageWeb->myStageWeb->stage(), nullptr);
}

TEST_F(DarkBoxTest, NoConnectionPutsTheNoNetTitleUp) {
    FileServer server;
    server.goOffline();
    show({rt::make<ImageFile>(server.url(u"/files/a.png"_qs), u"عکس"_qs, ImageFile::TYPE_FLAT)});
    const QString itemTitle = box->titleMC->text();
    ASSERT_TRUE(settle([&] { return box->titleMC->text() != itemTitle; }));
    EXPECT_TRUE(box->preLoderMC->visible()) << "still waiting for the cache's own retry";
}

TEST_F(DarkBoxTest, AStageVideoGoesWhenTheUserPagesAwayOrAnotherVideoShows) {
    const QString still = picture(u"still.png"_qs, 200, 100);
    show({local(u"http://office.example/files/a.flv"_qs, ImageFile::TYPE_VIDEO),
          local(u"http://office.example/files/b.flv"_qs, ImageFile::TYPE_VIDEO), local(still, ImageFile::TYPE_FLAT)});
    ASSERT_TRUE(box->stageVideo);
    rt::Ref<StageVideo> first = box->stageVideo;
    EXPECT_EQ(first->parent(), box.get());
    EXPECT_EQ(first->stageVideo->stage(), stage.get());

    roottest::tap(box->nextMC.get());
    ASSERT_TRUE(box->stageVideo);
    EXPECT_NE(box->stageVideo, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(first->stageVideo->isDisposed()) << "the first video no longer plays under the second";

    rt::Ref<StageVideo> second = box->stageVideo;
    roottest::tap(box->nextMC.get());
    EXPECT_FALSE(box->stageVideo);
    EXPECT_TRUE(second->stageVideo->isDisposed());
}
