// The drawing pad over a letter template and the text pad with a long Persian text, on the
// application's own screen, on both device profiles. The drawing is compared with checked-in
// pictures (DELMORA_UPDATE_GOLDEN=1 writes them anew after a deliberate change); the screens are
// also written to /tmp for a look.
#include <gtest/gtest.h>

#include <QFile>

#include "DelmoraMain.h"
#include "FullScreenDrawPad.h"
#include "drawPad/DrawPad.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/StageText.h"
#include "runtime/time/Clock.h"
#include "textPad/TextPad.h"
#include "support/PadTestSupport.h"
#include "support/TestEnv.h"

namespace {

struct PadScreensTest : padtest::PadTest, ::testing::WithParamInterface<const char*> {
    void SetUp() override {
        PadTest::SetUp();
        if (QLatin1String(GetParam()) == QLatin1String("ipad")) useProfile(rt::DeviceProfile::ipad());
        QFile shipped(testenv::sourceDir() + QStringLiteral("/Data/data.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeData(QString::fromUtf8(shipped.readAll()));
        writeConfig(QStringLiteral("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>"));
        root = stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        roottest::tick(40);
        TextPad::myCash()->clear();
        TextPad::mySize = 30;
        TextPad::myAlign = QStringLiteral("right");
    }
    // A letterhead: a white page, the brand's band with a mark, and ruled lines.
    static rt::Ref<rt::BitmapData> letterTemplate() {
        auto page = padtest::solidPicture(640, 560, 0xFFFFFFFF);
        page->fillRect(rt::Rectangle(0, 0, 640, 72), 0xFF1F5C7A);
        page->fillRect(rt::Rectangle(560, 16, 40, 40), 0xFFE0A526);
        for (int y = 130; y < 540; y += 48) page->fillRect(rt::Rectangle(40, y, 560, 2), 0xFFDCE2E6);
        return page;
    }
    QString file(const char* what) const { return QStringLiteral("/tmp/pads-%1-%2.png").arg(QLatin1String(what), QLatin1String(GetParam())); }
    rt::Ref<rt::DisplayObject> root;
};

}  // namespace

TEST_P(PadScreensTest, ADrawingOverALetterTemplate) {
    auto pad = rt::make<DrawPad>(0xFFFFFF, rt::Rectangle(24, 352, 720, 640), rt::Value(letterTemplate()));
    static_cast<DelmoraMain*>(root.get())->addChild(pad.get());
    auto at = [&](double x, double y) { return pad->localToGlobal(rt::Point(x, y)); };
    // A signature, a line under it and a tick.
    stroke(at(200, 380), at(260, 310), 6);
    stroke(at(260, 310), at(330, 410), 6);
    stroke(at(330, 410), at(420, 320), 6);
    stroke(at(160, 450), at(520, 450), 6);
    stroke(at(560, 210), at(590, 250), 3);
    stroke(at(590, 250), at(650, 170), 3);
    rt::Clock::advance(200);
    roottest::tick();
    const QImage image = screenshot(file("drawing"));

    const QString golden = testenv::sourceDir() + QStringLiteral("/tests/src/golden/drawpad-%1.png").arg(QLatin1String(GetParam()));
    pictures::expectLikeGolden(image, golden, 200);
}

TEST_P(PadScreensTest, ALongPersianTextInTheTextPad) {
    // The form's white field behind the pad, as its owner draws it.
    auto field = rt::make<rt::Sprite>();
    field->graphics()->beginFill(0xFFFFFF);
    field->graphics()->drawRoundRect(24, 352, 720, 640, 24);
    field->graphics()->endFill();
    auto pad = rt::make<TextPad>(rt::Rectangle(0, 0, 720, 640), QStringLiteral("متن‌های آماده"));
    pad->setX(24);
    pad->setY(352);
    static_cast<DelmoraMain*>(root.get())->addChild(field.get());
    static_cast<DelmoraMain*>(root.get())->addChild(pad.get());
    pad->setText(QStringLiteral(
        "با سلام و احترام،\r"
        "بازگشت به نامه شماره ۱۴۰۵/۱۱/۳۷ درباره گزارش بایگانی اسناد سال گذشته، خواهشمند است دستور فرمایید "
        "نسخه‌ای از فهرست پرونده‌های تکمیل‌شده همراه با صورت‌جلسه تحویل به واحد مالی ارسال شود تا بررسی "
        "نهایی پیش از پایان ماه انجام گیرد. پیوست‌های نامه شامل جدول هزینه‌ها و گزارش کارشناسی است.\r"
        "پیشاپیش از همکاری شما سپاسگزارم."));
    roottest::tick();
    ASSERT_EQ(pad->textArea->stage(), stage.get());
    const QImage image = screenshot(file("text"));
    // The editor draws the text over the pad: dark ink below the bar, in the right half first.
    const rt::Rectangle port = pad->textArea->viewPort();
    const rt::Matrix m = stage->screenMatrix();
    int ink = 0;
    for (int y = int(m.d * port.y + m.ty); y < int(m.d * (port.y + 60) + m.ty); ++y)
        for (int x = int(m.a * (port.x + port.width / 2) + m.tx); x < int(m.a * (port.x + port.width) + m.tx); ++x)
            if (qGray(image.pixel(x, y)) < 96) ++ink;
    EXPECT_GT(ink, 50);
}

TEST_P(PadScreensTest, TheFullScreenEditorOverTheWholeScreen) {
    FullScreenDrawPad::edit(0xFFFFFF, rt::Value(letterTemplate()));
    FullScreenDrawPad* layer = FullScreenDrawPad::instance();
    ASSERT_TRUE(layer && layer->myDrawPad && layer->myDrawPad->isSetUp());
    auto at = [&](double x, double y) { return layer->myDrawPad->localToGlobal(rt::Point(x, y)); };
    stroke(at(200, 400), at(420, 330), 6);
    rt::Clock::advance(200);
    roottest::tick();
    screenshot(file("fullscreen"));
    // The done button lies whole inside the visible screen, under the pad.
    const rt::Rectangle done = layer->doneMC->getBounds(stage.get());
    const rt::Rectangle visible = layer->backMC->getBounds(stage.get());
    EXPECT_TRUE(visible.containsRect(done));
    EXPECT_GE(done.y, layer->myDrawPad->getBounds(stage.get()).bottom() - 1);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PadScreensTest, ::testing::Values("iphone", "ipad"));
