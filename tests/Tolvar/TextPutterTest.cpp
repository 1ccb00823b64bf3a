// Filling fields the way screens do: labels scaled to fit, areas sized to their text, and the
// pictures that stand in for live fields.
#include <gtest/gtest.h>

#include "Tolvar/CaptueBitmap.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "UtilsTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

using rt::make;
using rt::Ref;
using rt::TextField;

namespace {

// Salam in logical order and unshaped: seen, lam, alef, meem. The fills are handed this text, and
// what the field then holds is its shaped form.
const QString kSalam = QString::fromUtf16(u"\u0633\u0644\u0627\u0645");

// Each test gets its own stage and holder. Fields and the pictures that replace them are siblings
// in the holder, so the tests look for both among its children.
struct TextPutterTest : ::testing::Test {
    Ref<rt::Stage> stage = utilstest::makeStage(400, 600);
    Ref<rt::Sprite> holder = make<rt::Sprite>();

    // The holder has to be on the stage, because the snapshot test checks what happens to a
    // picture's pixels when it leaves the stage.
    void SetUp() override { stage->addChild(holder.get()); }
    // The text cache is static and outlives a fixture, so it is emptied here to keep one test's
    // texts out of the next.
    void TearDown() override { UnicodeStatic::resetTemp(); }

    // The default 150 by 30 is what the expected numbers below are worked out from, such as the
    // 300 by 60 snapshot. The colour 0x204060 is checked again in the text area test.
    Ref<TextField> field(const QString& name = QStringLiteral("txt"), double width = 150, double height = 30) {
        auto f = make<TextField>();
        f->setName(name);
        f->setDefaultTextFormat(make<rt::TextFormat>(QStringLiteral("B Yekan Regular"), 16, 0x204060).get());
        f->setEmbedFonts(true);
        f->setWidth(width);
        f->setHeight(height);
        holder->addChild(f.get());
        return f;
    }
    int countNamed(const QString& name) const {
        int n = 0;
        // The comparison is a bool and adds 1 for a match and 0 otherwise.
        for (int i = 0; i < holder->numChildren(); ++i) n += holder->getChildAt(i)->name() == name;
        return n;
    }
};

}  // namespace

TEST_F(TextPutterTest, ALabelThatFitsStaysAtScaleOneAndOneTooWideKeepsItsVisualWidth) {
    auto f = field();
    f->setX(30);
    f->setY(12);
    TextPutter::OnButton(f.get(), kSalam, true);
    EXPECT_EQ(f->text(), UnicodeStatic::convert(kSalam));
    EXPECT_DOUBLE_EQ(f->scaleX(), 1);
    EXPECT_DOUBLE_EQ(f->x(), 0);
    EXPECT_DOUBLE_EQ(f->y(), 0);
    // These are static values left by the last fill, so they have to be read before the next call
    // of OnButton.
    EXPECT_EQ(TextPutter::lastInfo_numLines, 1u);
    EXPECT_DOUBLE_EQ(TextPutter::lastInfo_textWidth, f->textWidth());

    const QString longTitle = QStringLiteral("A title much too long to fit into a label of this width at all");
    TextPutter::OnButton(f.get(), longTitle);
    EXPECT_EQ(f->text(), longTitle);
    EXPECT_LT(f->scaleX(), 1);
    EXPECT_DOUBLE_EQ(f->scaleX(), f->scaleY());
    EXPECT_NEAR(f->width(), 150, 0.01);
    // The shrunken label is centred in its old height of 30: at a height of 20, for example, y
    // would be 5.
    EXPECT_NEAR(f->y(), (30 - f->height()) * 0.5, 0.01);

    // Filled again, the label starts from scale 1 and its visual width; shortened, it loses its tail.
    TextPutter::OnButton(f.get(), longTitle, false, false, false, false, 0, true);
    EXPECT_LT(f->text().size(), longTitle.size());
    // Only the first five characters are compared, which leaves open how the shortened text ends.
    EXPECT_TRUE(longTitle.startsWith(f->text().left(5)));
    EXPECT_NEAR(f->width(), 150, 0.01);
}

TEST_F(TextPutterTest, ASnapshotReplacesTheFieldOnceAndGoesAtTheNextFillWithoutOne) {
    auto f = field();
    TextPutter::OnButton(f.get(), QStringLiteral("12"), false, true, false, true);
    // The same fill is repeated on purpose: if it did not clear away the first picture, the count
    // below would be 2.
    TextPutter::OnButton(f.get(), QStringLiteral("12"), false, true, false, true);
    EXPECT_EQ(f->text(), QString::fromUtf16(u"\u06F1\u06F2"));
    EXPECT_EQ(countNamed(TextPutter::mustRemove), 1);
    EXPECT_FALSE(f->visible());

    auto* shot = dynamic_cast<rt::Bitmap*>(holder->getChildByName(TextPutter::mustRemove));
    ASSERT_NE(shot, nullptr);
    // Twice the pixels of the area it covers (from the parent's origin), shown at half scale.
    EXPECT_EQ(shot->bitmapData()->width(), 300);
    EXPECT_EQ(shot->bitmapData()->height(), 60);
    EXPECT_DOUBLE_EQ(shot->scaleX(), 0.5);
    // This reference keeps the pixel data reachable after the next fill has removed the bitmap, so
    // that isDisposed can still be asked.
    const Ref<rt::BitmapData> pixels(shot->bitmapData());

    TextPutter::OnButton(f.get(), QStringLiteral("12"));
    EXPECT_EQ(countNamed(TextPutter::mustRemove), 0);
    EXPECT_TRUE(f->visible());
    EXPECT_TRUE(pixels->isDisposed()) << "a snapshot that left the stage frees its pixels";
}

TEST_F(TextPutterTest, TextAreaCountsTheRealHeightWithoutTrailingBreaksAndKeepsItsColour) {
    auto f = field(QStringLiteral("txt"), 200, 40);
    f->setMultiline(true);
    f->setWordWrap(true);
    TextPutter::onTextArea(f.get(), QStringLiteral("one\ntwo\n\n"));
    // Three breaks make four lines, of which the last two are empty; the real height below
    // therefore counts two lines only.
    EXPECT_EQ(f->numLines(), 4);
    EXPECT_DOUBLE_EQ(TextPutter::lastInfo_realTextHeight, f->getLineMetrics(0).height * 2);
    EXPECT_DOUBLE_EQ(f->height(), f->textHeight() + 20);

    // Shaped HTML keeps the field's colour unless the HTML sets one.
    TextPutter::onTextArea(f.get(), QStringLiteral("<b>") + kSalam + QStringLiteral("</b>"), true);
    EXPECT_EQ(f->getTextFormat(0, 1)->color.toNumber(), double(0x204060));
    TextPutter::onTextArea(f.get(), QStringLiteral("<font color=\"#ff0000\">") + kSalam + QStringLiteral("</font>"), true);
    EXPECT_EQ(f->getTextFormat(0, 1)->color.toNumber(), double(0xFF0000));
}

TEST_F(TextPutterTest, ATallAreaIsCapturedInStripsOfAtMost4000Pixels) {
    auto f = field(QStringLiteral("txt"), 100, 10000);
    f->setMultiline(true);
    auto neighbour = field(QStringLiteral("txt2"), 100, 50);
    // The name txt2 contains txt, which is what the deletion at the end of this test depends on.
    CaptueBitmap::captureBigTextFields(neighbour.get(), 1);

    // At scale 2 the height of 10000 becomes 20000 pixels, which makes five strips of 4000. Each
    // covers 2000 units of the field, hence the steps in y, and the call returns the last strip.
    auto last = CaptueBitmap::captureBigTextFields(f.get(), 2);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->name(), CaptueBitmap::addedImageName + QStringLiteral("txt5"));
    for (int n = 1; n <= 5; ++n) {
        auto* strip = dynamic_cast<rt::Bitmap*>(holder->getChildByName(CaptueBitmap::addedImageName + "txt" + QString::number(n)));
        ASSERT_NE(strip, nullptr) << n;
        EXPECT_EQ(strip->bitmapData()->height(), 4000) << n;
        EXPECT_DOUBLE_EQ(strip->y(), (n - 1) * 2000.0) << n;
    }
    EXPECT_FALSE(f->visible());

    // Deleting by contained name takes the neighbour's strip too.
    CaptueBitmap::deleteCapturedBigText(f.get());
    for (int i = 0; i < holder->numChildren(); ++i)
        EXPECT_FALSE(holder->getChildAt(i)->name().startsWith(CaptueBitmap::addedImageName));
    EXPECT_TRUE(f->visible());
}

TEST_F(TextPutterTest, FillersRefuseAFieldWithoutAParentWithoutFailing) {
    auto loose = make<TextField>();
    TextPutter::OnButton(loose.get(), QStringLiteral("x"), false, true);
    EXPECT_EQ(TextPutter::onTextArea(loose.get(), QStringLiteral("x"), false, true), 0);
    TextPutter::onStaticArea(nullptr, QStringLiteral("x"));
    EXPECT_EQ(CaptueBitmap::captureBigTextFields(loose.get()), nullptr);
    // The text is still empty, so the two fills above turned back before writing anything.
    EXPECT_EQ(loose->text(), QString());
}

TEST_F(TextPutterTest, AnInstanceFindsTheClipsFirstTextField) {
    auto clip = make<rt::MovieClip>();
    // A sprite goes in first, so the field is found by its type and not by being child 0.
    clip->addChild(make<rt::Sprite>().get());
    auto f = make<TextField>();
    clip->addChild(f.get());
    EXPECT_EQ(TextPutter(clip.get()).txt.get(), f.get());
    // A clip without a text field leaves txt null instead of failing.
    EXPECT_EQ(TextPutter(make<rt::MovieClip>().get()).txt.get(), nullptr);
}
