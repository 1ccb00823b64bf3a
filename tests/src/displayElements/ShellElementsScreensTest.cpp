// One sheet of the shell's elements at each device profile, to look at: entry boxes (normal,
// with a hint, typed password, wrong), a form row, the badges, the avatar header with its badge,
// the switch off and on, and the clock. Written to /tmp/delmora-entry-sheet-PROFILE.png.
#include <QPainter>

#include "ElementFixture.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "clock/Clock.h"
#include "delmora/displayElements/InputTexts.h"
#include "delmora/displayElements/InsertText.h"
#include "delmora/displayElements/PopNumber.h"
#include "delmora/displayElements/Switch.h"
#include "delmora/displayElements/UnReadLettersNumber.h"
#include "delmora/displayElements/UserImage.h"
#include "delmora/pages/profileInfo/AvatarAndNamePage.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "support/Pictures.h"
#include "webService/types/EmployeePositionModel.h"
#include "webServiceManager/WebManager.h"

using elementtest::ElementTest;
using elementtest::tick;
using rt::Ref;

namespace {

/// A round portrait: a coloured disc with a head and shoulders, as the demo server draws them.
Ref<rt::ByteArray> portrait() {
    QImage img(96, 96, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting; the corners outside
    // the disc stay transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x27, 0xae, 0x60));
    p.drawEllipse(0, 0, 96, 96);
    p.setBrush(Qt::white);
    p.drawEllipse(32, 18, 32, 32);
    p.drawEllipse(20, 54, 56, 40);
    // Painting has to be finished before the image is read for encoding.
    p.end();
    return rt::ByteArray::fromBytes(pictures::encoded(img));
}

struct SheetTest : ElementTest, ::testing::WithParamInterface<const char*> {
    // The name and the position are static in WebManager and would otherwise still be there for
    // the next test.
    void TearDown() override {
        WebManager::user_full_name.clear();
        WebManager::cashed_positiot = nullptr;
        ElementTest::TearDown();
    }
};

TEST_P(SheetTest, ElementsAreDrawnInFullAndReadable) {
    const QString profile = QString::fromLatin1(GetParam());
    // SetUp has already made an iPhone stage. This puts a new stage and page in its place, so it
    // has to come before anything is placed or drawn on the page.
    useProfile(profile == QLatin1String("ipad") ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone());
    page->graphics()->beginFill(0xF3F5F7);
    // Covers x from -400 to 1168 and y from -600 to 1624, so the background also reaches left of
    // and above the page's origin.
    page->graphics()->drawRect(-400, -600, 1568, 2224);

    auto plain = placed<InputTexts>(QStringLiteral("InputTexts1"), 84, 24);
    plain->setUp(false);
    plain->setText(QString::fromUtf16(u"علی رضایی"));
    auto hint = placed<InputTexts>(QStringLiteral("InputTexts1"), 84, 128);
    hint->setUp(true);
    hint->setText(QString::fromUtf16(u"رمز عبور"));
    // Turns the text just set into a hint, which a password box shows in clear; the next box shows
    // its masked counterpart.
    hint->clearAfterClick();
    auto typed = placed<InputTexts>(QStringLiteral("InputTexts1"), 84, 232);
    typed->setUp(true);
    typeInto(*typed->editor(), QStringLiteral("s3cret"));
    auto wrong = placed<InputTexts>(QStringLiteral("InputTexts1"), 84, 336);
    wrong->setUp(false);
    // This only asks for the wrong look. The frames are played by the ticks further down.
    wrong->setWrong(true);

    auto row = placed<InsertText>(QStringLiteral("delmora.displayElements.InsertText"), 84, 448);
    row->setUp(QString::fromUtf16(u"موضوع"), QString::fromUtf16(u"درخواست مرخصی استحقاقی"), 600);

    auto position = rt::make<EmployeePositionModel>();
    position->FullName = QString::fromUtf16(u"مریم رضایی-مدیر امور مالی");
    // Both statics are filled before the header is placed, so the name is there whenever the
    // header first reads it.
    WebManager::cashed_positiot = position;
    WebManager::user_full_name = position->FullName;
    auto header = placed<AvatarAndNamePage>(QStringLiteral("delmora.pages.profileInfo.AvatarAndNamePage"), 24, 560);
    dynamic_cast<UserImage*>(header->getChildByName(QStringLiteral("user_image_mc")))->lighImage->setUpBytes(portrait());
    auto* unread = dynamic_cast<UnReadLettersNumber*>(header->getChildByName(QStringLiteral("unread_mc")));
    unread->myNumber->setUp(12);

    std::vector<Ref<PopNumber>> badges;
    double x = 84;
    for (const char* name : {"PopNumber1", "PopNumber2", "PopNumber3"}) {
        badges.push_back(placed<PopNumber>(QString::fromLatin1(name), x, 724));
        // The size is taken after the push, so the second badge gets 7 and the other two 128: one
        // digit and three digits side by side.
        badges.back()->setUp(badges.size() == 2 ? 7 : 128);
        x += 120;
    }
    // The second badge stands at x = 84 + 120 = 204, inside the bar's span from 180 to 268.
    auto brandBar = rt::make<rt::Sprite>();  // the second badge stands on the brand colour
    brandBar->graphics()->beginFill(0x1f5c7a);
    brandBar->graphics()->drawRoundRect(180, 708, 88, 68, 24, 24);
    // Made after the badges but needed behind them. Index 1 puts it just above the first entry
    // box, which it does not overlap, and below everything placed later.
    page->addChildAt(brandBar.get(), 1);

    auto off = placed<Switch>(QStringLiteral("delmora.displayElements.Switch"), 500, 920);
    auto on = placed<Switch>(QStringLiteral("delmora.displayElements.Switch"), 620, 920);
    // Only this switch is tapped; the other keeps its starting state.
    roottest::tap(on.get());

    auto clock = placed<Clock>(QStringLiteral("clock.Clock"), 220, 920);
    const double at = rt::Date(2026, 11, 17, 14, 10, 30).time();
    // The moment is captured by value and stands still, so all the ticks see 14:10:30.
    rt::Date::setNowSource([at] { return at; });
    tick(70);  // badges past their random delays, the wrong look played, the knob settled
    // The source is static, so it is given back as soon as the ticking is over; the body ticks no
    // more after this.
    rt::Date::setNowSource({});

    // On the last frame the animations are over, so the picture shows badges and wrong box at
    // rest.
    for (auto& b : badges) EXPECT_EQ(b->currentFrame(), b->totalFrames());
    EXPECT_EQ(wrong->currentFrame(), wrong->totalFrames());
    // The profile is part of the file name, so the second run does not write over the first one's
    // picture.
    const QImage image = shot(QStringLiteral("sheet-") + profile);
    EXPECT_FALSE(image.isNull());
}

// The test compares these names itself: "ipad" picks that profile and any other name falls back to
// the iPhone.
INSTANTIATE_TEST_SUITE_P(Profiles, SheetTest, ::testing::Values("iphone", "ipad"));

}  // namespace
