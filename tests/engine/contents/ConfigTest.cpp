/*
 * Turns small XML fragments into a configuration and checks what each setting becomes. A name that
 * matches a field is converted to the type of that field, an unknown name becomes an extra setting
 * whose type follows from its text. The stage rectangles stay outside this: they are set in code,
 * and the moved, delta and page rectangles are derived from them, the page also from the menu
 * sizes read from XML.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "contents/Config.h"
#include "runtime/core/Value.h"
#include "support/QStringPrinter.h"

namespace {

// Applies the fragment to a fresh object, so a field not named in it still holds its default.
rt::Ref<Config> configOf(const QString& settings) {
    auto c = rt::make<Config>();
    c->apply(QStringLiteral("<config>") + settings + QStringLiteral("</config>"));
    return c;
}

}  // namespace

TEST(Config, FieldsTakeTheTypeOfTheirDefault) {
    // Empty text and the word false in any of the tried cases give false; other text gives true,
    // so even 0 switches the setting on.
    struct Case {
        const char* xml;
        bool skip;
    } cases[] = {
        {"<skipAnimations>FALSE</skipAnimations>", false},
        {"<skipAnimations>0</skipAnimations>", true},
        {"<skipAnimations></skipAnimations>", false},
        {"<skipAnimations>true</skipAnimations>", true},
    };
    for (const auto& c : cases) EXPECT_EQ(configOf(QString::fromUtf8(c.xml))->skipAnimations, c.skip) << c.xml;

    // Text that is no number gives 0 for the debug width but NaN for the other width. Hexadecimal
    // text is accepted: 0x10 is 16.
    auto c = configOf(QStringLiteral("<debugStageWidth>wide</debugStageWidth><maximomStageWidth>wide</maximomStageWidth>"
                                     "<maximomStageHeight>0x10</maximomStageHeight><domain>a</domain><domain>b</domain>"));
    EXPECT_EQ(c->debugStageWidth, 0) << "the debug sizes fall back to 0";
    EXPECT_TRUE(std::isnan(c->maximomStageWidth));
    EXPECT_EQ(c->maximomStageHeight, 16);
    EXPECT_EQ(c->domain, QStringLiteral("b")) << "a later element overrides an earlier one";
}

TEST(Config, UnknownNamesBecomeExtraSettingsByTheLookOfTheirText) {
    // 0xFF8800 is 255 * 65536 + 136 * 256 = 16746496. Empty text counts as the number 0, and 0x1G
    // is read up to the first character that is not a hexadecimal digit, which leaves 1.
    auto c = configOf(QStringLiteral("<colour>0xFF8800</colour><name>blue</name><on>True</on><none></none>"
                                     "<odd>0x1G</odd>"));
    EXPECT_EQ(c->get(QStringLiteral("colour")).toNumber(), 16746496);
    EXPECT_EQ(c->get(QStringLiteral("name")).toString(), QStringLiteral("blue"));
    EXPECT_TRUE(c->get(QStringLiteral("on")).isBoolean() && c->get(QStringLiteral("on")).toBoolean());
    EXPECT_EQ(c->get(QStringLiteral("none")).toNumber(), 0);
    EXPECT_EQ(c->get(QStringLiteral("odd")).toNumber(), 1);
}

TEST(Config, RectanglesAreNotSettingsAndTheDesignStageIsSetOnce) {
    // The element is dropped altogether: it neither changes the rectangle nor turns up among the
    // extra settings.
    auto c = configOf(QStringLiteral("<stageRect>1</stageRect>"));
    EXPECT_EQ(c->stageRect().width, 0);
    EXPECT_FALSE(c->hasOwnProperty(QStringLiteral("stageRect")));

    c->setStageOrgRect(rt::Rectangle(0, 0, 768, 1024));
    c->setStageOrgRect(rt::Rectangle(0, 0, 1, 1));
    c->setStageRect(rt::Rectangle(0, 0, 1024, 768));
    EXPECT_EQ(c->stageOrgRect().width, 768) << "the second design size is ignored";
    // The real stage is centred on the design stage: x is (768 - 1024) / 2 = -128 and y is (1024 -
    // 768) / 2 = 128. The delta is real minus design, 256 wide and -256 high.
    const rt::Rectangle moved = c->stageMovedRect();
    EXPECT_EQ(moved.x, -128);
    EXPECT_EQ(moved.y, 128);
    EXPECT_EQ(moved.width, 1024);
    EXPECT_EQ(moved.height, 768);
    const rt::Rectangle delta = c->deltaStageRect();
    EXPECT_EQ(delta.width, 256);
    EXPECT_EQ(delta.height, -256);
    const rt::Rectangle page = c->pageRect();
    EXPECT_EQ(page.width, 1024) << "with no menu room the page is the whole stage";
    EXPECT_EQ(page.height, 768);
}

TEST(Config, MenuRoomIsTakenFromThePage) {
    auto c = configOf(QStringLiteral("<internal_menu_height_top>96</internal_menu_height_top>"
                                     "<internal_menu_width_right>600</internal_menu_width_right>"));
    c->setStageRect(rt::Rectangle(0, 0, 768, 1024));
    const rt::Rectangle page = c->pageRect();
    EXPECT_EQ(page.y, 96);
    // The right menu leaves 768 - 600 = 168 in width. The top menu both moves the page down by 96
    // and shortens it to 1024 - 96 = 928.
    EXPECT_EQ(page.width, 168);
    EXPECT_EQ(page.height, 928);
}
