// The application's main class on the shipped art and page table: its start-up order, the sizes
// it derives from the stage, the side menu it keeps locked at home, and the home screen on both
// device profiles compared with checked-in pictures (DELMORA_UPDATE_GOLDEN=1 writes them anew
// after a deliberate change).
#include <gtest/gtest.h>

#include <QFile>

#include "Constants.h"
#include "DelmoraMain.h"
#include "Tolvar/stageManager/StageManager.h"
#include "appManager/animatedPages/PageManager.h"
#include "runtime/core/Error.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/TestEnv.h"

namespace {

struct DelmoraMainTest : apptest::AppScreenTest {
    void compareWithGolden(const char* name) { AppScreenTest::compareWithGolden(QLatin1String(name)); }
};

}  // namespace

TEST_F(DelmoraMainTest, StartsOnTheHomeStateWithThePageAreaUnderTheTopBar) {
    auto root = start();
    ASSERT_TRUE(root);
    EXPECT_TRUE(App::isInHome());
    ASSERT_TRUE(root->topMenuAreaMC);
    ASSERT_TRUE(root->pageContanierMC);
    EXPECT_EQ(root->pageContanierMC->y(), root->topMenuAreaMC->height());
    EXPECT_EQ(Constants::pagesSize().height, Constants::stageSize.height - root->topMenuAreaMC->height());
    EXPECT_EQ(Constants::stageSize.width, StageManager::stageRect().width);
    EXPECT_FALSE(SliderManager::isOpen()) << "the side menu is closed at home";
}

TEST_F(DelmoraMainTest, TheHomeScreenOnAPhone) {
    start();
    compareWithGolden("home-iphone");
}

TEST_F(DelmoraMainTest, TheHomeScreenOnATablet) {
    useProfile(rt::DeviceProfile::ipad());
    start();
    compareWithGolden("home-ipad");
}

TEST_F(DelmoraMainTest, ABrokenPageTableStopsStartUpWithAMessage) {
    writeData(QStringLiteral("<pages>"));
    try {
        stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        FAIL() << "start-up must stop";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Data/data.xml")));
    }
}

TEST_F(DelmoraMainTest, ADescriptorWithoutArbitraryLoadsStopsStartUp) {
    auto* application = rt::NativeApplication::nativeApplication();
    const QString descriptor = application->applicationDescriptorText();
    application->setApplicationDescriptorText(QStringLiteral("<application><id>x</id></application>"));
    EXPECT_THROW(stage->createMainTimeline(QStringLiteral("DelmoraMain")), rt::Error);
    application->setApplicationDescriptorText(descriptor);
}
