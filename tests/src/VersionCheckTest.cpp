// The application's own version check at start-up, against a version document that the stand-in
// office server publishes: a newer version stops start-up with the update prompt, which opens the
// store address and comes back; the same or an older version lets the login form show.
#include <gtest/gtest.h>

#include <QFile>

#include "Constants.h"
#include "Lang.h"
#include "Tolvar/DevicePrefrence.h"
#include "appManager/animatedPages/Intro.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "src/support/ServedAppTestSupport.h"

namespace {

const QString kStoreIos = QStringLiteral("https://store.example/ios/delmora");
const QString kStoreAndroid = QStringLiteral("https://store.example/android/delmora");
const QString kHint = QString::fromUtf8("نسخه تازه دلمورا آماده است؛ برای ادامه آن را نصب کنید.");

struct VersionCheckTest : apptest::ServedAppTest {
    void SetUp() override {
        ServedAppTest::SetUp();
        forgetPublished();
        rt::Navigator::startRecording();
        Constants::debug_activate_version_control = true;
    }
    void TearDown() override {
        Constants::debug_activate_version_control = false;
        rt::Navigator::stopRecording();
        ServedAppTest::TearDown();
        forgetPublished();
    }
    /// The check keeps the last document it received, for starts without a connection.
    static void forgetPublished() { rt::SharedObject::getLocal(QStringLiteral("versionControll"), QStringLiteral("/"))->clear(); }

    /// The server publishes `newest` as the current version, and the language file of this start
    /// points the check at it.
    void publish(const QString& newest) {
        const QString doc = QStringLiteral("<version><id>%1</id><url_ios>%2</url_ios><url_android>%3</url_android>"
                                           "<text>%4</text></version>")
                                .arg(newest, kStoreIos, kStoreAndroid, kHint);
        const QString url = server->serveFile(QStringLiteral("delmora-version.xml"), doc.toUtf8());
        QFile shipped(rt::Paths::applicationDirectory() + QStringLiteral("/Data/language.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QString language = QString::fromUtf8(shipped.readAll());
        shipped.close();
        const QString key = QStringLiteral("<version_control_url><fa>");
        const int from = language.indexOf(key) + key.size();
        ASSERT_GT(from, key.size());
        language.replace(from, language.indexOf(QLatin1Char('<'), from) - from, url);
        write(QStringLiteral("Data/language.xml"), language);
    }

    static PopMenu2& prompt() { return *PopMenu2::ME2.lock(); }
};

}  // namespace

TEST_F(VersionCheckTest, ANewerVersionStopsStartUpWithThePromptThatOpensTheStoreAndComesBack) {
    publish(QStringLiteral("3.1"));
    start();
    ASSERT_TRUE(apptest::settleUntil([] { return PopMenu2::isOpen(); })) << "the update prompt opens";
    apptest::settle(12);
    PopMenu2& window = prompt();
    EXPECT_EQ(window.cashedContents->mainTXT, kHint);
    const auto buttons = poptest::buttonsOf(*window.myContent);
    ASSERT_EQ(buttons.size(), 1u) << "no way past the prompt but the download";
    EXPECT_EQ(buttons[0]->title, Lang::t(QStringLiteral("download_button")));
    screenshot(QStringLiteral("/tmp/delmora-version-prompt-iphone.png"));

    apptest::settle(40);
    EXPECT_EQ(page(), nullptr) << "start-up does not go on to the login form";

    // The tap opens the store; the same tap, reaching the stage, brings the prompt back.
    roottest::tap(buttons[0]);
    apptest::settle(12);
    EXPECT_EQ(rt::Navigator::recorded(), QStringList{DevicePrefrence::isIOS() ? kStoreIos : kStoreAndroid});
    EXPECT_TRUE(PopMenu2::isOpen()) << "the prompt is back";
    EXPECT_EQ(prompt().cashedContents->mainTXT, kHint);
    EXPECT_EQ(page(), nullptr);
}

TEST_F(VersionCheckTest, TheSameOrAnOlderPublishedVersionLetsStartUpGoOnToTheForm) {
    for (const char* newest : {"2.4", "2.3.9"}) {
        SCOPED_TRACE(newest);
        publish(QString::fromLatin1(newest));
        start();
        EXPECT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
        EXPECT_FALSE(PopMenu2::isOpen());
        App::ME->unLoad();
        resetEngine();
        forgetPublished();
    }
}

// The engine's own check, of the version file under the configured address: when its answer
// comes while the intro still plays, the intro stays over the application for good, as when it
// comes later; the form it covers is out of reach and every tap opens the store.
TEST_F(VersionCheckTest, AnOutdatedVersionHeardDuringTheIntroKeepsTheIntroOverTheApplication) {
    Constants::debug_activate_version_control = false;  // the engine's check only
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        forgetPublished();
        rt::Navigator::startRecording();
        // The application id ends in "Delmora": the engine asks for Delmora.xml.
        const QString file = server->serveFile(
            QStringLiteral("Delmora.xml"),
            QStringLiteral("<version><id>9.0</id><url_ios>%1</url_ios><url_android>%2</url_android><text>%3</text></version>")
                .arg(kStoreIos, kStoreAndroid, kHint)
                .toUtf8());
        writeConfig(QStringLiteral("<config><version_controll_url>%1</version_controll_url></config>")
                        .arg(file.left(file.size() - int(qstrlen("Delmora.xml")))));

        if (App::ME) App::ME->unLoad();
        auto root = stage->createMainTimeline(QStringLiteral("DelmoraMain")).cast<DelmoraMain>();
        ASSERT_TRUE(testenv::pumpUntil([] { return !rt::Navigator::recorded().isEmpty(); }, 15000))
            << "the check answers while the intro stands at its first frame";
        EXPECT_EQ(rt::Navigator::recorded().first(), DevicePrefrence::isIOS() ? kStoreIos : kStoreAndroid);
        ASSERT_LT(root->introMC->currentFrame(), root->introMC->totalFrames());

        apptest::settle(90);  // the intro plays to its end, and well past it
        EXPECT_EQ(root->introMC->parent(), root.get()) << "the intro is not taken away";
        EXPECT_EQ(root->getChildIndex(root->introMC.get()), root->numChildren() - 1) << "over everything";
        EXPECT_EQ(root->introMC->currentFrame(), root->introMC->totalFrames());
        EXPECT_EQ(root->introMC->alpha(), 1);
        screenshot(QStringLiteral("/tmp/delmora-version-blocked-") + profile.name + QStringLiteral(".png"));

        // A tap on the user box of the form made under the intro opens the store again, and what
        // is typed then goes nowhere.
        LogInPage* form = page();
        ASSERT_TRUE(form);
        rt::TextField* box = form->user_field->tf.get();
        const rt::Point at = roottest::centreOf(box);
        const int before = int(rt::Navigator::recorded().size());
        stage->sendMouseDown(at.x, at.y);
        stage->sendMouseUp(at.x, at.y);
        poptest::key(stage.get(), poptest::keyCodeOf(QLatin1Char('a')), QStringLiteral("a"));
        apptest::settle(2);
        EXPECT_EQ(rt::Navigator::recorded().size(), before + 1);
        EXPECT_TRUE(form->user_field->text().isEmpty()) << form->user_field->text().toStdString();

        App::ME->unLoad();
        rt::Navigator::stopRecording();
        resetEngine();
    }
}
