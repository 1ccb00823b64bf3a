// The image viewer as a user meets it: a pen-drawn referral tapped in a letter's referral history
// opens its drawing in the large window, two fingers zoom it about the point between them, one
// finger moves it, and the back key closes it; a drawing that cannot be fetched yet keeps the
// busy mark while it is tried again. The viewer is written to /tmp to look at, on both profiles.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "delmora/dialogs/ImageManager.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/RefersLinkItem2.h"
#include "netManager/ImageLoader.h"
#include "popForm/PopMenuContent.h"
#include "runtime/display/Bitmap.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/time/Clock.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "webService/types/LetterReferDetailModel.h"

using lettertest::runUntil;

namespace {

struct ImageViewerTest : lettertest::PanelScreenTest {
    void TearDown() override {
        for (int id : {1, 2}) stage->sendTouchEnd(id, 0, 0);
        history = nullptr;
        PanelScreenTest::TearDown();
    }
    /// Signed in on the profile, the referral history of a letter with a pen referral shown; taps
    /// the pen row and waits for its drawing in the viewer.
    void openDrawing(const rt::DeviceProfile& profile) {
        startSignedIn(profile);
        history = addPanel<MailReffers2>(QStringLiteral("delmora.pages.MailReffers2"));
        history->setUp(rt::Rectangle(0, 0, area.width, area.height));
        history->setUp2(lettertest::letterWithPenReferral());
        history->setVisible(true);
        RefersLinkItem2* pen = nullptr;
        ASSERT_TRUE(runUntil([&] {
            for (const auto& item : history->listMC->linksInterfaceStorage)
                if (auto* row = dynamic_cast<RefersLinkItem2*>(item.get()))
                    if (!row->selectedrefer->PenImageUrl.isEmpty() && row->myPenImage && !row->preLoaderMC) pen = row;
            return pen != nullptr;
        }));
        roottest::tick(5);
        title = pen->selectedrefer->LetterReferTypeName;
        roottest::tap(pen);
        ASSERT_TRUE(PopMenu1::isOpen()) << "the viewer opens at once, before its picture";
        ASSERT_TRUE(runUntil([] { return shownPicture() != nullptr; }));
        roottest::tick(20);
    }
    /// The decoded picture in the viewer; null while it is on its way.
    static rt::Bitmap* shownPicture() {
        return ImageManager::imageLoader ? Obj::findThisClass<rt::Bitmap>(ImageManager::imageLoader.get(), true) : nullptr;
    }
    rt::Ref<MailReffers2> history;
    QString title;
};

}  // namespace

TEST_F(ImageViewerTest, ATappedPenDrawingZoomsUnderTheFingersAndTheBackKeyClosesIt) {
    openDrawing(rt::DeviceProfile::iphone());
    auto window = PopMenu1::ME1.lock();
    EXPECT_EQ(window->cashedContents->displayObject.get(), ImageManager::imageContainer.get());
    ImageLoader& picture = *ImageManager::imageLoader;
    const rt::Rectangle area = picture.getBounds(stage.get());
    EXPECT_GT(area.width, 300);
    EXPECT_LE(area.width, stage->stageWidth()) << "the picture area stays on the screen";

    // Two fingers spread from 100 to 300 apart about the area's centre: three times as large,
    // the point between them staying where it was.
    const double cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    const rt::Point before = picture.globalToLocal(rt::Point(cx, cy));
    stage->sendTouchBegin(1, cx - 50, cy);
    roottest::tick();
    stage->sendTouchBegin(2, cx + 50, cy);
    roottest::tick();
    for (double d = 120; d <= 300; d += 20) {
        stage->sendTouchMove(1, cx - d / 2, cy);
        stage->sendTouchMove(2, cx + d / 2, cy);
        roottest::tick();
    }
    stage->sendTouchEnd(2, cx + 150, cy);
    stage->sendTouchEnd(1, cx - 150, cy);
    roottest::tick(30);
    EXPECT_NEAR(picture.scaleX(), 3, 0.01);
    EXPECT_NEAR(picture.scaleY(), 3, 0.01);
    const rt::Point after = picture.globalToLocal(rt::Point(cx, cy));
    EXPECT_NEAR(after.x, before.x, 2);
    EXPECT_NEAR(after.y, before.y, 2);
    look(QStringLiteral("image-viewer-zoomed"));

    // One finger drags the zoomed drawing to the right; it moves, and never uncovers its area.
    const double xBefore = picture.x();
    stage->sendTouchBegin(1, cx, cy);
    for (int i = 1; i <= 6; ++i) {
        stage->sendTouchMove(1, cx + 20 * i, cy);
        roottest::tick();
    }
    stage->sendTouchEnd(1, cx + 120, cy);
    roottest::tick(30);
    EXPECT_GT(picture.x(), xBefore + 40);
    const rt::Rectangle zoomed = picture.getBounds(stage.get());
    EXPECT_LE(zoomed.x, area.x + 1);
    EXPECT_GE(zoomed.x + zoomed.width, area.x + area.width - 1);

    roottest::key(rt::Keyboard::BACK);
    roottest::tick(20);
    EXPECT_FALSE(PopMenu1::isOpen());
}

TEST_F(ImageViewerTest, ADrawingThatCannotBeFetchedYetKeepsItsBusyMarkUntilTheBackKey) {
    startSignedIn(rt::DeviceProfile::iphone());
    ImageManager::show(QStringLiteral("http://127.0.0.1:9/pen.png"), QString::fromUtf8("جهت اقدام"));
    roottest::tick(3);
    EXPECT_TRUE(PopMenu1::isOpen()) << "the viewer opens while the drawing is on its way";
    // The attempts fail; the download cache tries again every ten seconds meanwhile.
    apptest::settle(60);
    rt::Clock::advance(20000);
    apptest::settle(30);
    EXPECT_TRUE(PopMenu1::isOpen());
    EXPECT_FALSE(PopMenu2::isOpen()) << "no hint while the drawing may still come";
    EXPECT_TRUE(Obj::findThisClass<PreLoaderDM>(ImageManager::imageLoader.get(), true)) << "the busy mark stays";

    roottest::key(rt::Keyboard::BACK);
    roottest::tick(20);
    EXPECT_FALSE(PopMenu1::isOpen());
}

TEST_F(ImageViewerTest, TheViewerOnBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        openDrawing(profile);
        EXPECT_EQ(PopMenu1::ME1.lock()->cashedContents->mainTXT, QString());
        look(QStringLiteral("image-viewer"));
        PopMenu1::close();
        roottest::tick(4);
    }
}
