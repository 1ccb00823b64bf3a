/*
 * Runs the content store with its language module on, against a small language file with three
 * languages. The language comes from the stored choice if there is one and otherwise from the
 * file, and each change is stored for the next start. Page texts and link ids serve as keys that
 * are replaced when a page is handed out, so the stored pages keep their keys. With a stage given,
 * a language change also moves named clips to a frame and switches fonts of text fields, including
 * fields added afterwards.
 */
#include <gtest/gtest.h>

#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "contents/multiLanguage/Language.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "support/ContentTestSupport.h"

namespace {

// Each part covers one feature: fr is the start language and has no font switch, fa has script,
// direction and font settings, and en is declared without attributes or texts.
const char* languages = R"(<language>
  <currentlang>fr</currentlang>
  <language_info><fa arabic="1" rtl="1"/><fr arabic="0" rtl=""/><en/></language_info>
  <texts>
    <hello><fa>salaam</fa><fr>bonjour</fr></hello>
    <page_title><fa>onvan</fa><fr>titre</fr></page_title>
    <target><fa>b</fa><fr>b</fr></target>
  </texts>
  <movieclips><flag_mc><fa>2</fa><fr>3</fr></flag_mc></movieclips>
  <fonts_switch>
    <font><fa><from name="Arial" bold="false"/><to name="B Yekan Regular" bold="true"/></fa></font>
  </fonts_switch>
</language>)";

struct LanguageTest : roottest::ContentTest {
    void SetUp() override {
        ContentTest::SetUp();
        // The chosen language persists beyond a test and outranks the one in the file, so a
        // leftover fa would make the tests that expect fr at the start fail.
        rt::SharedObject::getLocal(QStringLiteral("lastSavedLanguage"), QStringLiteral("/"))->clear();
        write(QStringLiteral("Data/language.xml"), QString::fromUtf8(languages));
        // The title, the link name and the link id are all keys of the texts section above. The id
        // has to be among them to show that a link's target can depend on the language.
        writeData(roottest::pageTable({R"(<page id="a"><title>page_title</title><links><link id="target" name="hello"/></links></page>)"}));
    }
    void TearDown() override {
        rt::SharedObject::getLocal(QStringLiteral("lastSavedLanguage"), QStringLiteral("/"))->clear();
        ContentTest::TearDown();
    }
};

// Builds a field whose font and alignment stand for what was authored, the starting point of a
// later switch.
rt::Ref<rt::TextField> field(const QString& font, const QString& align, const QString& text = QString()) {
    auto f = rt::make<rt::TextField>();
    auto format = rt::make<rt::TextFormat>(font, 20, 0);
    format->align = rt::Value(align);
    f->setDefaultTextFormat(format.get());
    f->setText(text);
    return f;
}

}  // namespace

TEST_F(LanguageTest, TheFileLanguageIsUsedAndStoredAndTheStoredOneWinsNextTime) {
    Contents::setUp(nullptr, true, true, nullptr, false);
    EXPECT_EQ(Contents::lang->id(), QStringLiteral("fr"));
    EXPECT_EQ(Contents::lang->t->get(QStringLiteral("hello")).toString(), QStringLiteral("bonjour"));
    EXPECT_FALSE(Contents::lang->isArabic());
    // This call both switches at once and stores fa, which the second set-up below depends on.
    Contents::changeLanguage(QStringLiteral("fa"));
    EXPECT_TRUE(Contents::lang->isArabic());
    EXPECT_TRUE(Contents::lang->rtl());
    EXPECT_TRUE(Contents::hasThisLanguage(QStringLiteral("en")));
    EXPECT_FALSE(Contents::hasThisLanguage(QStringLiteral("de")));

    // The reset drops the loaded language but not the stored one, so the next set-up behaves like
    // a new start of the application.
    Contents::reset();
    Contents::setUp(nullptr, true, true, nullptr, false);
    EXPECT_EQ(Contents::lang->id(), QStringLiteral("fa")) << "the stored language wins over the file's";
    Contents::changeLanguage(QStringLiteral("en"));
    EXPECT_FALSE(Contents::lang->isArabic()) << "a language without attributes is not Arabic script";
}

TEST_F(LanguageTest, PagesAreTranslatedWhenHandedOutUnlessAskedNotTo) {
    Contents::setUp(nullptr, true, true, nullptr, false);
    auto page = Contents::getPage(QStringLiteral("a"));
    EXPECT_EQ(page->title, QStringLiteral("titre"));
    EXPECT_EQ(page->links1->at(0).as<LinkData>()->name, QStringLiteral("bonjour"));
    EXPECT_EQ(page->links1->at(0).as<LinkData>()->id, QStringLiteral("b"));
    // The second argument asks for the untranslated record. It still holds page_title, which shows
    // that the earlier translation was made on a copy.
    EXPECT_EQ(Contents::getPage(QStringLiteral("a"), true)->title, QStringLiteral("page_title"));
}

TEST_F(LanguageTest, WithAStageClipsMoveToTheirFrameAndFontsSwitchFromTheAuthoredOne) {
    auto stage = rt::make<rt::Stage>();
    auto flag = rt::make<rt::MovieClip>();
    flag->setName(QStringLiteral("flag_mc"));
    // The clip needs at least three frames, since the language file sends it to frame 2 for fa and
    // frame 3 for fr.
    flag->setTimeline(5);
    stage->addChild(flag.get());
    auto label = field(QStringLiteral("Arial"), QStringLiteral("left"));
    stage->addChild(label.get());

    // Both the clip and the label are on the stage before set-up, yet they are left alone until a
    // language change.
    Contents::setUp(nullptr, true, true, stage.get(), false);
    EXPECT_EQ(flag->currentFrame(), 1) << "the display is relabelled from the next change on";
    // Choosing the language that is already current still does the relabelling: the clip goes from
    // frame 1 to 3.
    Contents::changeLanguage(QStringLiteral("fr"));
    EXPECT_EQ(flag->currentFrame(), 3);
    EXPECT_EQ(label->defaultTextFormat()->font.toString(), QStringLiteral("Arial")) << "no switch for fr";

    // The label matches the rule for Arial that isn't bold, so it gets the new font and becomes
    // bold, and its alignment turns from left to right.
    Contents::changeLanguage(QStringLiteral("fa"));
    EXPECT_EQ(flag->currentFrame(), 2);
    EXPECT_EQ(label->defaultTextFormat()->font.toString(), QStringLiteral("B Yekan Regular"));
    EXPECT_TRUE(label->defaultTextFormat()->bold.toBoolean());
    EXPECT_EQ(label->defaultTextFormat()->align.toString(), QStringLiteral("right"));
    EXPECT_EQ(label->text(), QString()) << "an empty field stays empty";

    // The rule names Arial as its source, so it has to be matched against the authored font, not
    // against the one the previous switch left in the field.
    Contents::changeLanguage(QStringLiteral("fr"));
    Contents::changeLanguage(QStringLiteral("fa"));
    EXPECT_EQ(label->defaultTextFormat()->font.toString(), QStringLiteral("B Yekan Regular"))
        << "the second switch starts again from the authored font";

    // Adding the field to the stage is enough while fa is current; no further language change is
    // made before the check.
    auto late = field(QStringLiteral("Arial"), QStringLiteral("left"), QStringLiteral("x"));
    stage->addChild(late.get());
    EXPECT_EQ(late->defaultTextFormat()->font.toString(), QStringLiteral("B Yekan Regular"))
        << "a field added later is handled on arrival";
}
