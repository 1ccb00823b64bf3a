// The media viewer inside the whole application on both device profiles: a photograph, a PDF, a
// file that cannot be shown and a sphere, each compared with a checked-in picture, and the video
// player with its controls (it plays in real time, so it is only written out), each written to
// /tmp/delmora-viewer-*.png to look at. Also the viewer's place on the main timeline, the device
// keys reaching the pages once it is closed, and its save button.
#include <QDir>
#include <QImage>
#include <QPainter>

#include "darkBox/DarkBox.h"
#include "darkBox/ImageFile.h"
#include "Tolvar/stageManager/StageManager.h"
#include "darkBox/FlatImage.h"
#include "darkBox/SphereImage.h"
#include "darkBox/VideoImage.h"
#include "darkBox/WebOpener.h"
#include "runtime/display/StageWindow.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/StageWebView.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/MediaFixtures.h"
#include "videoPlayer/myVideoPlayer.h"

namespace {

// A fixed photograph: sky, a hill and a sun, drawn the same on every run.
QString photo() {
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 1200, 800, QColor(120, 180, 230));
    p.setBrush(QColor(70, 140, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(-200, 450, 1600, 700));
    p.setBrush(QColor(250, 210, 80));
    p.drawEllipse(QRectF(860, 120, 160, 160));
    p.end();
    const QString path = testenv::storageRoot() + QStringLiteral("/viewer-photo.png");
    image.save(path);
    return path;
}

QString letterPdf() {
    return mediatest::writeFile(QStringLiteral("viewer-letter.pdf"), mediatest::pdf(2, 595, 842, [](QPainter& p, int page) {
        p.fillRect(QRectF(40, 40, 515, 70), QColor(31, 92, 122));
        p.setPen(QColor(30, 42, 50));
        for (int line = 0; line < 14; ++line) p.drawLine(QPointF(60, 160 + line * 36), QPointF(535 - (line % 3) * 60, 160 + line * 36));
        p.drawText(QPointF(60, 780), QStringLiteral("%1 / 2").arg(page + 1));
    }));
}

struct MediaViewerScreensTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        rt::MediaBackend::setAudioOutputAllowed(false);
    }
    void TearDown() override {
        DarkBox::hide();
        roottest::tick(25);
        rt::MediaBackend::setAudioOutputAllowed(true);
        AppScreenTest::TearDown();
    }
    static rt::Ref<ImageFile> item(const QString& path, int type, const QString& title) {
        return rt::make<ImageFile>(path, title, type, false);
    }
    void open(const rt::Ref<ImageFile>& shown) {
        DarkBox::show({item(photo(), ImageFile::TYPE_FLAT, QStringLiteral("پیش")), shown,
                       item(photo(), ImageFile::TYPE_FLAT, QStringLiteral("پس"))}, 1);
    }
    bool settle(const std::function<bool()>& done) {
        return testenv::pumpUntil([&] {
            roottest::tick();
            return done();
        }, 8000);
    }
    /// Every screen of the viewer on the current profile.
    void everyScreen(const QString& device) {
        start();
        auto* box = DarkBox::ME.unsafeGet();
        ASSERT_TRUE(box);

        open(item(photo(), ImageFile::TYPE_FLAT, QStringLiteral("عکس جلسهٔ هماهنگی")));
        ASSERT_TRUE(settle([&] { return box->alpha() == 1 && box->box_flat->imageMC->numChildren() == 1; }));
        compareWithGolden(QStringLiteral("viewer-photo-") + device);

        open(rt::make<ImageFile>(letterPdf(), QStringLiteral("نامهٔ شمارهٔ ۱۴۰۵/۱۱/۳۷"), ImageFile::TYPE_PDF));
        // The page in sight is drawn away from the frames: the busy mark turns, above the blank
        // page, until it shows; the picture is of it shown.
        ASSERT_TRUE(settle([&] {
            const auto& view = box->box_stageWeb->myStageWeb;
            return view->preparing() || view->pdfPageCount() == 2;
        }));
        if (box->box_stageWeb->myStageWeb->preparing()) {
            EXPECT_TRUE(box->preLoderMC->visible());
            const auto under = stage->getObjectsUnderPoint(box->preLoderMC->localToGlobal(rt::Point(0, 0)));
            ASSERT_FALSE(under.empty());
            EXPECT_TRUE(box->preLoderMC->contains(under.back().get())) << "the busy mark is on top";
            screenshot(QStringLiteral("/tmp/delmora-viewer-pdf-busy-") + device + QStringLiteral(".png"));
        }
        ASSERT_TRUE(settle([&] {
            const auto& view = box->box_stageWeb->myStageWeb;
            return view->pdfPageCount() == 2 && !view->preparing();
        }));
        EXPECT_FALSE(box->preLoderMC->visible());
        roottest::tick(2);
        compareWithGolden(QStringLiteral("viewer-pdf-") + device);

        open(item(QStringLiteral("/files/budget.xlsx"), ImageFile::TYPE_BINARY, QStringLiteral("بودجهٔ سال ۱۴۰۵.xlsx")));
        roottest::tick(2);
        compareWithGolden(QStringLiteral("viewer-file-") + device);

        const QString clip = mediatest::writeFile(QStringLiteral("viewer-clip.avi"),
                                                  mediatest::mjpegAvi(640, 360, 2, 8, [](int f) {
                                                      return f < 4 ? QColor(60, 120, 170) : QColor(90, 150, 90);
                                                  }));
        open(item(clip, ImageFile::TYPE_VIDEO, QStringLiteral("فیلم بازدید")));
        ASSERT_TRUE(settle([&] { return box->box_vid->videoPlayerMC && box->box_vid->videoPlayerMC->playBTN->visible(); }));
        roottest::tick(2);
        screenshot(QStringLiteral("/tmp/delmora-viewer-video-") + device + QStringLiteral(".png"));

        open(item(photo(), ImageFile::TYPE_SPHERE, QStringLiteral("نمای ۳۶۰ درجه")));
        ASSERT_TRUE(settle([&] { return bool(box->box_shp->sphere); }));
        roottest::tick(2);
        compareWithGolden(QStringLiteral("viewer-sphere-") + device);
    }
};

}  // namespace

TEST_F(MediaViewerScreensTest, EveryScreenOnAPhone) { everyScreen(QStringLiteral("iphone")); }

TEST_F(MediaViewerScreensTest, EveryScreenOnATablet) {
    useProfile(rt::DeviceProfile::ipad());
    everyScreen(QStringLiteral("ipad"));
}

TEST_F(MediaViewerScreensTest, TheViewerLiesAboveThePagesAndBelowThePopUpsAndCoversTheVisibleArea) {
    auto root = start();
    auto* box = DarkBox::ME.unsafeGet();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parent(), root.get());
    EXPECT_GT(root->getChildIndex(box), root->getChildIndex(root->getChildByName(QStringLiteral("page_manager_css"))));
    EXPECT_LT(root->getChildIndex(box), root->getChildIndex(root->getChildByName(QStringLiteral("popMenu_interface2_mc"))));
    EXPECT_FALSE(box->visible()) << "hidden until something is shown";
    const rt::Rectangle visible = StageManager::stageVisibleArea();
    EXPECT_EQ(box->x(), visible.x);
    EXPECT_EQ(box->y(), visible.y);
    EXPECT_EQ(box->backMC->height(), visible.height);
    EXPECT_TRUE(box->downloadMC->visible()) << "the shell saves the item shown";

    // Closed by the back key, the next back key reaches the pages again.
    DarkBox::show({item(photo(), ImageFile::TYPE_FLAT, QStringLiteral("عکس"))});
    roottest::tick(25);
    const unsigned escape = rt::StageWindow::keyCodeFor(Qt::Key_Escape);
    EXPECT_FALSE(roottest::key(escape));
    roottest::tick(25);
    EXPECT_FALSE(box->visible());
}
