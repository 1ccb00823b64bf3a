// The engine's version check at start-up, against a version file served on loopback.
#include <gtest/gtest.h>

#include "appManager/animatedPages/Intro.h"
#include "contents/Config.h"
#include "engine/netManager/FileServer.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/NativeApplication.h"
#include "support/RootTestSupport.h"
#include "support/StorageTestSupport.h"

namespace {

// Fixture that serves the version file over loopback and leaves persistent state as it found it.
// The base SetUp runs first and the base TearDown last, so the steps here work inside a prepared
// root environment.
struct VersionCheckTest : roottest::RootTest {
    FileServer server;
    void SetUp() override {
        RootTest::SetUp();
        // Shared objects outlive a single test, so a value stored by an earlier run could change
        // the outcome; clearing here and again in TearDown keeps the tests independent of their
        // order.
        rt::SharedObject::getLocal(QStringLiteral("versionControll"), QStringLiteral("/"))->clear();
        // The configured address ends at the directory, and the check adds the file name: a file
        // put as versionControl/Delmora.xml is requested as /files/versionControl/Delmora.xml.
        writeConfig(QStringLiteral("<config><version_controll_url>%1</version_controll_url></config>")
                        .arg(server.url(QStringLiteral("/files/versionControl/"))));
        rt::Navigator::startRecording();
    }
    void TearDown() override {
        rt::Navigator::stopRecording();
        rt::SharedObject::getLocal(QStringLiteral("versionControll"), QStringLiteral("/"))->clear();
        RootTest::TearDown();
    }
    // The two store addresses differ on purpose, so that a test can tell from the recorded one
    // which element was used.
    void publish(const QString& newest, const QString& file = QStringLiteral("Delmora.xml")) {
        // The application id ends in "Delmora": its version file is Delmora.xml.
        server.put(QStringLiteral("versionControl/") + file,
                   QStringLiteral("<version><id>%1</id><url_ios>http://store.example/delmora</url_ios>"
                                  "<url_android>http://store.example/android</url_android><text>new</text></version>")
                       .arg(newest)
                       .toUtf8());
    }
    rt::Ref<AppWithContent> startChecked() {
        return startRoot<AppWithContent>(roottest::mainArt(), false, true, false, false, false, false, true, true);
    }
};

}  // namespace

TEST_F(VersionCheckTest, ACurrentVersionRuns) {
    publish(QStringLiteral("2.4"));
    auto root = startChecked();
    // Waiting for the request comes first: without it, the empty recording below would also hold
    // if the check had not yet been made.
    ASSERT_TRUE(storagetest::waitUntil([&] { return server.count(QStringLiteral("/files/versionControl/Delmora.xml")) > 0; }));
    storagetest::settle(200);
    roottest::tick(40);
    EXPECT_TRUE(rt::Navigator::recorded().isEmpty());
    EXPECT_FALSE(root->introMC->parent()) << "the intro played and left";
}

// 2.4 is let through above while 3.0 is refused here, so the two tests bracket the running
// version.
TEST_F(VersionCheckTest, AnOutdatedVersionIsStoppedAndSentToTheStore) {
    publish(QStringLiteral("3.0"));
    auto root = startChecked();
    ASSERT_TRUE(storagetest::waitUntil([&] { return !rt::Navigator::recorded().isEmpty(); }));
    EXPECT_EQ(rt::Navigator::recorded().first(), QStringLiteral("http://store.example/delmora"));
    EXPECT_EQ(root->introMC->parent(), root.get()) << "the intro art covers the application again";
    roottest::tap(root->introMC.get());
    // One opening comes from the check itself and the second from the tap.
    EXPECT_EQ(rt::Navigator::recorded().size(), 2) << "every tap opens the store again";
}

TEST_F(VersionCheckTest, AnApplicationIdWithoutADotNamesItsVersionFileWhole) {
    auto* application = rt::NativeApplication::nativeApplication();
    const QString shipped = application->applicationDescriptorText();
    // The descriptor belongs to the one application object that later tests use as well; the
    // destructor puts the text back however the test body is left.
    struct Restore {
        rt::NativeApplication* application;
        QString text;
        ~Restore() { application->setApplicationDescriptorText(text); }
    } restore{application, shipped};
    // For ir.delmora.mobile.Delmora the file is named after the part behind the last dot. Pilot
    // has no dot, so the whole id gives Pilot.xml. The descriptor has to be changed before the
    // root starts.
    application->setApplicationDescriptorText(
        QString(shipped).replace(QStringLiteral("<id>ir.delmora.mobile.Delmora</id>"), QStringLiteral("<id>Pilot</id>")));
    publish(QStringLiteral("2.4"), QStringLiteral("Pilot.xml"));
    startChecked();
    EXPECT_TRUE(storagetest::waitUntil([&] { return server.count(QStringLiteral("/files/versionControl/Pilot.xml")) > 0; }));
}
