// The viewer's displays with the pictures, clips and documents the tests make: where each puts
// what it shows, how a panorama drags, the mirrored sphere texture, a load abandoned by the next,
// the video player fitted into the area, and a PDF that steps aside for a pop-up.
#include "ViewerTestSupport.h"

#include "bitmapMapping/BitmapSphere.h"
#include "darkBox/BinaryFile.h"
#include "darkBox/FlatImage.h"
#include "darkBox/PanoramaImage.h"
#include "darkBox/SphereImage.h"
#include "darkBox/VideoImage.h"
#include "darkBox/WebOpener.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/media/NetStream.h"
#include "runtime/media/StageWebView.h"
#include "support/Pictures.h"
#include "videoPlayer/myVideoPlayer.h"

using viewertest::local;
using viewertest::picture;
using viewertest::settle;

namespace {

// Runs each of the viewer's displays on a real stage and checks the geometry it ends up with. A
// test makes its own file, shows it through the fixture, pumps frames until the display holds its
// content, then reads positions, sizes or pixels. Loading finishes some frames after the show, so
// a result is read only once the wait has succeeded. Positions are measured inside the 640 × 800
// content area, while stage pixels also count the 104 units of banner above it.
struct DisplaysTest : viewertest::ViewerTest {
    rt::Bitmap* shownBitmap(rt::DisplayObjectContainer* holder) {
        return holder && holder->numChildren() ? dynamic_cast<rt::Bitmap*>(holder->getChildAt(0)) : nullptr;
    }
};

}  // namespace

// 2000 × 1000 into 640 × 800 takes the smaller scale, 640 / 2000 = 0.32, giving 640 × 320. The 480
// units of height left over are split evenly, hence y 240.
TEST_F(DisplaysTest, AFlatPictureIsFittedWholeAndCentred) {
    show({local(picture(u"flat.png"_qs, 2000, 1000), ImageFile::TYPE_FLAT)});
    ASSERT_TRUE(settle([&] { return shownBitmap(box->box_flat->imageMC.get()); }));
    rt::Bitmap* bitmap = shownBitmap(box->box_flat->imageMC.get());
    EXPECT_DOUBLE_EQ(bitmap->width(), 640);
    EXPECT_DOUBLE_EQ(bitmap->height(), 320);
    EXPECT_DOUBLE_EQ(bitmap->x(), 0);
    EXPECT_DOUBLE_EQ(bitmap->y(), 240);
    EXPECT_TRUE(bitmap->smoothing());
}

// The height alone sets the scale: 800 / 500 = 1.6, so 3000 becomes 4800 wide. With its right edge
// at the area's right edge the picture stands at 640 - 4800 = -4160, the lowest x a drag may
// reach; the highest is 0.
TEST_F(DisplaysTest, APanoramaStandsAtFullHeightAndDragsSidewaysBetweenItsEnds) {
    show({local(picture(u"pano.png"_qs, 3000, 500), ImageFile::TYPE_PANORAMA)});
    PanoramaImage& pano = *box->box_pano;
    ASSERT_TRUE(settle([&] { return shownBitmap(pano.dragableImage.get()); }));
    EXPECT_DOUBLE_EQ(pano.dragableImage->width(), 4800);
    EXPECT_DOUBLE_EQ(pano.dragableImage->height(), 800);
    EXPECT_DOUBLE_EQ(pano.dragableImage->x(), 0);

    // Both moves go far past the ends, so the x read after them is the limit and not the distance
    // dragged. The position is read after a tick, once the frame has run.
    stage->sendMouseDown(500, 500);
    stage->sendMouseMove(-9000, 900);
    roottest::tick();
    EXPECT_DOUBLE_EQ(pano.dragableImage->x(), -4160);
    EXPECT_DOUBLE_EQ(pano.dragableImage->y(), 0) << "never vertically";
    stage->sendMouseMove(9000, 100);
    roottest::tick();
    EXPECT_DOUBLE_EQ(pano.dragableImage->x(), 0);
    stage->sendMouseUp(9000, 100);
}

TEST_F(DisplaysTest, ASphereTextureIsFourTimesTheLargerSideWideAndMirrored) {
    // The left half red: from inside the sphere it must show at the right of the texture.
    show({local(picture(u"sphere.png"_qs, 800, 400, QColor(220, 20, 20), QColor(20, 20, 220)), ImageFile::TYPE_SPHERE)});
    ASSERT_TRUE(settle([&] { return bool(box->box_shp->sphere); }));
    BitmapSphere& sphere = *box->box_shp->sphere;
    EXPECT_EQ(sphere.picWidth, 3200) << "4 × 800";
    EXPECT_EQ(sphere.picHeight, 1600);
    // Three quarters across the mirrored texture is one quarter across the picture, in its red
    // half; 800 is the matching point in the blue half. The tolerance of 8 leaves room for
    // rounding in the stretching.
    EXPECT_TRUE(pictures::near(sphere.bdPic->getPixel(2400, 800), 0xDC1414, 8)) << pictures::hex(sphere.bdPic->getPixel(2400, 800));
    EXPECT_TRUE(pictures::near(sphere.bdPic->getPixel(800, 800), 0x1414DC, 8));
    EXPECT_DOUBLE_EQ(sphere.x(), 320);
    EXPECT_DOUBLE_EQ(sphere.y(), 400);
}

TEST_F(DisplaysTest, TheNextItemAbandonsAPictureStillLoading) {
    const QString first = picture(u"first.png"_qs, 3000, 2000);
    const QString second = picture(u"second.png"_qs, 300, 200, QColor(20, 160, 60), QColor(20, 160, 60));
    // Called directly because the fixture's show runs 25 frames, in which the first picture could
    // finish loading and leave nothing to abandon.
    DarkBox::show({local(first, ImageFile::TYPE_FLAT), local(second, ImageFile::TYPE_FLAT)});
    // This reference keeps the old holder alive after the display drops it, so that it can still
    // be examined below.
    rt::Ref<rt::MovieClip> abandoned = box->box_flat->imageMC;
    roottest::tap(box->nextMC.get());  // at once, while the first picture is still being read
    ASSERT_TRUE(settle([&] { return shownBitmap(box->box_flat->imageMC.get()); }));
    // The second picture is already up; the extra time lets a late result of the first load
    // arrive, which must not add a child to either holder.
    testenv::pumpFor(200);
    roottest::tick(3);
    EXPECT_EQ(abandoned->parent(), nullptr);
    EXPECT_EQ(abandoned->numChildren(), 0);
    EXPECT_EQ(box->box_flat->numChildren(), 1);
    EXPECT_DOUBLE_EQ(shownBitmap(box->box_flat->imageMC.get())->width(), 640);
}

TEST_F(DisplaysTest, AFileThatCannotBeShownShowsItsHintInTheMiddle) {
    BinaryFile& binary = *box->box_binary;
    // The hint gets its size before setUp, which places it by that size: (640 - 300) / 2 = 170 and
    // (900 - 100) / 2 = 400. The area's own top of 104 is not added to the hint's y.
    binary.hintMC->setWidth(300);
    binary.hintMC->setHeight(100);
    binary.setUp(rt::Rectangle(0, 104, 640, 900));
    EXPECT_DOUBLE_EQ(binary.hintMC->x(), 170);
    EXPECT_DOUBLE_EQ(binary.hintMC->y(), 400);

    show({local(u"/files/budget.xlsx"_qs, ImageFile::TYPE_BINARY)});
    EXPECT_TRUE(binary.visible());
    EXPECT_FALSE(box->box_flat->visible());
}

TEST_F(DisplaysTest, AVideoPlaysInAPlayerFittedIntoTheArea) {
    const QString clip = mediatest::writeFile(u"viewer.avi"_qs, mediatest::mjpegAvi(320, 180, 2, 6, [](int) { return QColor(40, 160, 90); }));
    show({local(clip, ImageFile::TYPE_VIDEO)});
    VideoImage& video = *box->box_vid;
    ASSERT_TRUE(video.videoPlayerMC);
    // 320 × 180 doubles to fill the width of 640, and the 360 high player is centred in 800: (800
    // - 360) / 2 = 220.
    EXPECT_DOUBLE_EQ(video.videoPlayerMC->width(), 640);
    EXPECT_DOUBLE_EQ(video.videoPlayerMC->height(), 360);
    EXPECT_DOUBLE_EQ(video.videoPlayerMC->y(), 220);
    EXPECT_EQ(myVideoPlayer::vid_target, clip);
    ASSERT_TRUE(settle([&] { return video.videoPlayerMC->playBTN->visible(); }));
    EXPECT_EQ(video.videoPlayerMC->playBTN->currentFrame(), 2) << "playing";

    // Paging away closes the stream and removes the player.
    rt::Ref<myVideoPlayer> player = video.videoPlayerMC;
    // Hiding takes the player off the display, so the test holds its own reference to look at the
    // parent afterwards.
    DarkBox::hide();
    EXPECT_EQ(player->parent(), nullptr);
    EXPECT_EQ(myVideoPlayer::ns->time(), 0);
}

TEST_F(DisplaysTest, APdfShowsAsAPictureAndStepsAsideForAPopUp) {
    const QString pdf = mediatest::writeFile(u"viewer.pdf"_qs, mediatest::pdf(1, 400, 500, [](QPainter& p, int) {
        p.fillRect(QRectF(0, 0, 400, 250), QColor(30, 90, 160));
    }));
    show({rt::make<ImageFile>(pdf, u"نامه"_qs, ImageFile::TYPE_PDF)});
    WebOpener& opener = *box->box_stageWeb;
    // The page is drawn away from the frames, and shown once it is.
    ASSERT_TRUE(settle([&] {
        stage->renderImage();
        return opener.myStageWeb->pdfPageCount() == 1 && !opener.myStageWeb->preparing();
    }));
    // The 400 × 500 page scales by 1.6 to exactly 640 × 800. Its blue upper half then covers stage
    // y 104 to 504, and the sample at 150 falls well inside. The mask drops the alpha bits before
    // the colours are compared.
    const QImage shot = stage->renderImage();
    EXPECT_TRUE(pictures::near(pictures::pixel(shot, 320, 150) & 0xFFFFFF, 0x1E5AA0, 24))
        << pictures::hex(pictures::pixel(shot, 320, 150)) << " the page's blue band under the banner";

    // The pop-up spans 120 to 520 across and 300 to 600 down, which overlaps the document. While
    // it is there the document's view must be off the stage, and one frame after it is removed the
    // view must be back.
    auto popUp = rt::make<rt::Sprite>();
    popUp->graphics()->beginFill(0xFFFFFF);
    popUp->graphics()->drawRect(120, 300, 400, 300);
    popUp->graphics()->endFill();
    stage->addChild(popUp.get());
    roottest::tick();
    EXPECT_EQ(opener.myStageWeb->stage(), nullptr) << "within one frame";
    stage->removeChild(popUp.get());
    roottest::tick();
    EXPECT_EQ(opener.myStageWeb->stage(), stage.get());

    // Paging to a picture drops the document with a fresh, detached view.
    rt::Ref<rt::StageWebView> shown = opener.myStageWeb;
    // The opener replaces its view here, so the old one is reached through the reference kept
    // above and the new one is read afresh from the opener.
    DarkBox::show({local(picture(u"after.png"_qs, 100, 100), ImageFile::TYPE_FLAT)});
    EXPECT_TRUE(shown->isDisposed());
    EXPECT_EQ(opener.myStageWeb->stage(), nullptr);
    EXPECT_EQ(opener.myStageWeb->pdfPageCount(), 0);
}
