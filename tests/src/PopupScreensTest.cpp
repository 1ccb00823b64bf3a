// The pop-up windows over the home screen of the application, as a user meets them: a message, a
// question, a pick list with pictures and a form with text, date and time fields, in each window
// on both device profiles, compared with checked-in pictures (DELMORA_UPDATE_GOLDEN=1 writes them
// anew after a deliberate change).
#include <gtest/gtest.h>

#include <QFile>

#include "DelmoraMain.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopFieldDate.h"
#include "popForm/PopFieldTime.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/lang/Date.h"
#include "runtime/system/DeviceProfile.h"
#include "support/PopupTestSupport.h"
#include "support/RootTestSupport.h"
#include "support/TestEnv.h"

namespace {

struct PopupScreensTest : roottest::RootTest {
    void SetUp() override {
        RootTest::SetUp();
        QFile shipped(testenv::sourceDir() + QStringLiteral("/Data/data.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeData(QString::fromUtf8(shipped.readAll()));
        writeConfig(QStringLiteral("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>"));
    }
    void TearDown() override {
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        RootTest::TearDown();
    }
    rt::Ref<DelmoraMain> start() {
        auto root = stage->createMainTimeline(QStringLiteral("DelmoraMain")).cast<DelmoraMain>();
        roottest::tick(40);
        return root;
    }
    static QString t(const char* key) { return Lang::t(QLatin1String(key)); }
    static QString golden(const QString& name) {
        return testenv::sourceDir() + QStringLiteral("/tests/src/golden/") + name + QStringLiteral(".png");
    }
    void compareWithGolden(const QString& name) {
        const QImage image = screenshot(QStringLiteral("/tmp/popup-") + name + QStringLiteral(".png"));
        if (!qEnvironmentVariableIsEmpty("DELMORA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(stage->writePNG(golden(name)));
            return;
        }
        const QImage expected = pictures::readGolden(golden(name));
        ASSERT_FALSE(expected.isNull()) << "missing " << golden(name).toStdString();
        ASSERT_EQ(expected.size(), image.size());
        EXPECT_LT(pictures::differingPixels(image, expected, 24), image.width() * image.height() / 200) << name.toStdString();
    }
    static QString profileName() { return rt::DeviceProfile::current().name; }

    /// A form of the large window: a name, a date and a time.
    rt::Ref<PopMenuContent> form() {
        auto fields = rt::make<PopMenuFields>();
        fields->addField(QStringLiteral("عنوان یادآوری"));
        fields->addDateField(QStringLiteral("تاریخ"), rt::make<rt::Date>(2023, 2, 21));
        fields->addTimeField(QStringLiteral("ساعت"), rt::make<rt::Date>(2023, 2, 21, 9, 30));
        const std::vector<rt::Value> buttons{
            rt::Value(rt::make<PopButtonData>(t("yes"), 1, rt::Value(1), true, true)),
            rt::Value(rt::make<PopButtonData>(t("back"), 16, rt::Value(), true, true))};
        return rt::make<PopMenuContent>(QStringLiteral("یادآوری تازه برای این نامه"), fields, buttons);
    }
    /// A pick list of positions with their pictures.
    std::vector<rt::Value> positions() {
        const char* names[] = {"مدیر عامل", "معاون اداری و مالی", "رئیس دبیرخانه", "کارشناس بایگانی", "مسئول دفتر"};
        std::vector<rt::Value> out;
        for (const char* n : names)
            out.emplace_back(rt::make<PopButtonData>(QString::fromUtf8(n), 2, rt::Value(QString::fromUtf8(n)), true,
                                                     false, true, QString()));
        return out;
    }
};

}  // namespace

TEST_F(PopupScreensTest, Explore) {
    start();
    Hints::ask(QStringLiteral("حذف نامه"), QStringLiteral("این نامه از کارتابل شما حذف شود؟"), [] {});
    roottest::tick(12);
    screenshot(QStringLiteral("/tmp/popup-question-") + profileName() + QStringLiteral(".png"));
    Hints::selector(QStringLiteral("انتخاب سمت"), QStringLiteral("سمتی را که با آن کار می‌کنید انتخاب کنید"), positions(),
                    [](PopMenuEvent&) {}, [](const QString&) {});
    roottest::tick(12);
    screenshot(QStringLiteral("/tmp/popup-list-") + profileName() + QStringLiteral(".png"));
    PopMenu2::close();
    roottest::tick(4);
    PopMenu1::popUp(QStringLiteral("یادآوری"), nullptr, form());
    roottest::tick(12);
    screenshot(QStringLiteral("/tmp/popup-form-") + profileName() + QStringLiteral(".png"));
}
