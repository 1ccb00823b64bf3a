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
#include "support/RootTestSupport.h"
#include "support/TestEnv.h"

namespace {

struct DelmoraMainTest : roottest::RootTest {
    void SetUp() override {
        RootTest::SetUp();
        QFile shipped(testenv::sourceDir() + QStringLiteral("/Data/data.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeData(QString::fromUtf8(shipped.readAll()));
        // The shipped version address never resolves; the tests keep the check off the network.
        writeConfig(QStringLiteral("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>"));
    }
    rt::Ref<DelmoraMain> start() {
        auto root = stage->createMainTimeline(QStringLiteral("DelmoraMain")).cast<DelmoraMain>();
        roottest::tick(40);
        return root;
    }
    static QString golden(const char* name) {
        return testenv::sourceDir() + QStringLiteral("/tests/src/golden/") + QLatin1String(name) + QStringLiteral(".png");
    }
    void compareWithGolden(const char* name) {
        const QImage image = screenshot();
        if (!qEnvironmentVariableIsEmpty("DELMORA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(stage->writePNG(golden(name)));
            GTEST_SKIP() << "picture written to " << golden(name).toStdString();
        }
        const QImage expected = pictures::readGolden(golden(name));
        ASSERT_FALSE(expected.isNull()) << "missing " << golden(name).toStdString();
        ASSERT_EQ(expected.size(), image.size());
        EXPECT_LT(pictures::differingPixels(image, expected, 24), image.width() * image.height() / 200);
    }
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
