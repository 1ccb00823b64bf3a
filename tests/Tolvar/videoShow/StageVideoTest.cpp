/*
 * Checks the view that plays a video in a web view laid over the stage: the address and rectangle
 * the web view gets, how it yields to a covering sprite, what the Android profile shows instead
 * and what unloading leaves behind. Each test loads an address into a view from the fixture and
 * turns the virtual clock by hand, so the checks fall between known steps.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "VideoShowTestSupport.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/NativeApplication.h"
#include "support/LiveObjectCheck.h"
#include "support/QStringPrinter.h"
#include "videoShow/StageVideo.h"

namespace {

struct StageVideoTest : testenv::LiveObjectCheck, ::testing::Test {
    rt::Ref<rt::Stage> stage = videotest::stage();

    // The profile and the recording are set through static calls, so a test that switches to
    // Android would otherwise change what later tests run on.
    void TearDown() override {
        stage->removeChildren();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        rt::Navigator::stopRecording();
    }
    rt::Ref<StageVideo> video(double w, double h) {
        auto v = rt::make<StageVideo>(w, h);
        v->setX(40);
        v->setY(120);
        stage->addChild(v.get());
        return v;
    }
};

}  // namespace

TEST_F(StageVideoTest, AnAddressPlaysInABlackPageOverTheViewAndFollowsItEveryFrame) {
    for (const QString& address : {u"http://office.example/files/clip.flv"_qs, u"/media/clip.flv"_qs}) {
        auto v = video(640, 360);
        v->loadThiwVideo(address, true, 400);  // a width alone keeps the height
        rt::Clock::advance(0);
        ASSERT_TRUE(v->stageVideo);
        EXPECT_EQ(v->stageVideo->stage(), stage.get()) << address.toStdString();
        // The width 400 comes from the load call and the height 360 from the constructor, while x
        // and y are the view's own place.
        EXPECT_EQ(v->stageVideo->viewPort(), rt::Rectangle(40, 120, 400, 360));
        EXPECT_EQ(v->stageVideo->videoAddresses(), QStringList{address}) << "a local address stays as it is";
        EXPECT_TRUE(v->videoHTML.contains(u"<style>body {background-color: black}}</style>"_qs));

        v->setX(0);
        rt::Clock::advance(40);
        EXPECT_EQ(v->stageVideo->viewPort().x, 0);
        auto popUp = videotest::cover(0, 0, 768, 1024);
        stage->addChild(popUp.get());
        rt::Clock::advance(40);
        EXPECT_EQ(v->stageVideo->stage(), nullptr);
        stage->removeChild(popUp.get());
        rt::Clock::advance(40);
        EXPECT_EQ(v->stageVideo->stage(), stage.get());
        stage->removeChild(v.get());
    }
}

TEST_F(StageVideoTest, OnAndroidALocalFileIsABlackAreaThatHandsTheFileToTheSystem) {
    rt::DeviceProfile android = rt::DeviceProfile::iphone();
    android.name = u"android"_qs;
    android.os = u"Linux 3.4.0-android"_qs;
    rt::DeviceProfile::setCurrent(android);
    rt::Navigator::startRecording();

    auto v = video(300, 200);
    v->loadThiwVideo(u"/media/clip.flv"_qs);
    rt::Clock::advance(40);
    EXPECT_EQ(v->stageVideo->stage(), nullptr) << "the web view is never shown";
    const QImage shot = stage->renderImage();
    // The point is the view's centre, 40 + 300 / 2 and 120 + 200 / 2, and the mask drops the alpha
    // bits.
    EXPECT_EQ(QColor(shot.pixel(190, 220)).rgb() & 0xFFFFFF, 0x000000u);

    stage->sendMouseDown(190, 220);
    stage->sendMouseUp(190, 220);
    EXPECT_EQ(rt::Navigator::recorded(), QStringList{u"file:///media/clip.flv"_qs});
}

TEST_F(StageVideoTest, UnloadingTwiceIsHarmlessAndLeavesNothingOnTheStage) {
    auto v = video(320, 180);
    v->loadThiwVideo(u"http://office.example/clip.flv"_qs);
    v->unLoad();
    v->unLoad();
    EXPECT_TRUE(v->stageVideo->isDisposed());
    // A frame has to pass before the last check, because a web view still being followed could
    // come back to the stage on it.
    rt::Clock::advance(40);
    EXPECT_EQ(v->stageVideo->stage(), nullptr);
}
