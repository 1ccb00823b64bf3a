// Labels and paragraphs bound to the art library: which field they fill, what the fill looks
// like (shaped, a picture or a live field), when a paragraph scrolls and what size it reports.
#include <gtest/gtest.h>

#include <QImage>

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "Tolvar/UtilsTestSupport.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/StageText.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "support/QStringPrinter.h"

using rt::make;
using rt::Ref;

namespace {

const QString kTitle = QString::fromUtf16(u"کارتابل نامه‌های رسیده");
// One short word, so a line made of it does not wrap and the line count of a text is the number of
// words joined.
const QString kWord = QString::fromUtf16(u"نامه");

// Loads the art before asking the registry, since the element's fields come from its symbol. Gives
// null when the object made is not a T.
template <class T>
Ref<T> made(const QString& className) {
    rt::ArtLibrary::loadDefault();
    Ref<rt::Object> o = rt::ClassRegistry::create(className);
    return Ref<T>(dynamic_cast<T*>(o.get()));
}

/// The art problems of the files these elements come from.
QStringList problemsOfTextArt() {
    // Filtered by file name, so a problem in some other art file does not fail the text tests.
    rt::ArtLibrary::loadDefault();
    return rt::ArtLibrary::errors().filter(QStringLiteral("text.xml"));
}

// Every test gets its own stage and page. An art problem stops it in SetUp, before a missing field
// could show up as a less clear failure.
struct TextElementsTest : ::testing::Test {
    Ref<rt::Stage> stage = utilstest::makeStage(768, 1024);
    Ref<rt::Sprite> page = make<rt::Sprite>();

    void SetUp() override {
        stage->addChild(page.get());
        const QStringList problems = problemsOfTextArt();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
    }
    void TearDown() override { UnicodeStatic::resetTemp(); }

    // Elements go on the page rather than straight on the stage because a paragraph's scroller
    // parts become children of the page too; tests count the page's children to see them come and
    // go.
    template <class T>
    Ref<T> placed(const QString& className, double x = 0, double y = 0) {
        Ref<T> element = made<T>(className);
        if (!element) return element;
        element->setX(x);
        element->setY(y);
        page->addChild(element.get());
        return element;
    }
    /// The rows of the stage's picture inside the box that hold anything but the background.
    std::pair<int, int> inkRows(const QRect& box) {
        // Takes the top left pixel of the box as background and leaves a row at its first
        // differing pixel, so the result is the first and last row with ink, or -1 and -1 for an
        // empty box.
        const QImage image = stage->renderImage();
        const QRgb background = image.pixel(box.left(), box.top());
        int first = -1, last = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixel(x, y) != background) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }
    // Counts direct children that are bitmaps, the form a label takes when shown as a picture.
    // Bitmaps deeper down are not counted.
    static int snapshotsIn(const rt::DisplayObjectContainer* c) {
        int n = 0;
        for (int i = 0; i < c->numChildren(); ++i) n += dynamic_cast<rt::Bitmap*>(c->getChildAt(i)) != nullptr;
        return n;
    }
};

// The break stands between words and not after the last one, so lines(2) has one break and fills
// exactly two lines.
QString lines(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << kWord;
    return l.join(u'\n');
}

}  // namespace

// ---- labels ------------------------------------------------------------------------------------

TEST_F(TextElementsTest, ALabelFillsItsFieldShapedAndShowsItAsAPicture) {
    auto title = placed<TitleText>(QStringLiteral("appManager.displayContentElemets.TitleText"));
    ASSERT_TRUE(title);
    ASSERT_TRUE(title->myText);
    // The field named text_txt is chosen when the art has one; the test of the plain label covers
    // the other case.
    EXPECT_EQ(title->myText, title->text_txt);
    EXPECT_FALSE(title->myText->multiline());
    EXPECT_EQ(title->text(), QString());

    title->setText(kTitle);
    // The getter returns the shaped text held by the field, not the string passed in. The next
    // check makes sure that shaping really changed this title, or the comparison would prove
    // little.
    EXPECT_EQ(title->text(), UnicodeStatic::convert(kTitle, true));
    EXPECT_NE(title->text(), kTitle);
    // The field still holds the text but is hidden, and one bitmap is shown in its place.
    EXPECT_FALSE(title->myText->visible());
    EXPECT_EQ(snapshotsIn(title.get()), 1);

    // Filled again as a live field: the picture goes, the field shows.
    title->setUp(kWord, true, false, 0, false);
    // The last argument of setUp, false here, asks for the live field. Finding no bitmap shows
    // that the earlier picture was removed and not just covered.
    EXPECT_TRUE(title->myText->visible());
    EXPECT_EQ(snapshotsIn(title.get()), 0);
}

TEST_F(TextElementsTest, ALabelFitsALongTextToTheWidthItWasGivenByShrinkingOrCutting) {
    auto title = placed<TitleText>(QStringLiteral("appManager.displayContentElemets.TitleText"));
    const QString longTitle = kTitle + QStringLiteral(" ") + kTitle + QStringLiteral(" ") + kTitle;

    // The width goes to the field and not into the scale of the label, which stays at 1. Later
    // fills fit their text to these 200 units.
    title->setWidth(200);
    EXPECT_DOUBLE_EQ(title->scaleX(), 1);
    title->setUp(longTitle, true, false, 0, false);
    // With the third argument false the whole text is kept and the field is scaled down until it
    // shows 200 wide.
    EXPECT_LT(title->myText->scaleX(), 1);
    EXPECT_NEAR(title->myText->width(), 200, 0.5);
    EXPECT_NEAR(title->width(), 200, 0.5);  // the getter is the displayed width

    title->setUp(longTitle, true, true, 0, false);
    // With the third argument true the text is cut, so fewer characters are left than in the full
    // converted title.
    EXPECT_LT(title->text().size(), UnicodeStatic::convert(longTitle).size());
    EXPECT_NEAR(title->myText->width(), 200, 0.5);
}

TEST_F(TextElementsTest, ALabelWithoutATextTxtFieldFillsItsFirstFieldAndTakesAColour) {
    rt::ArtLibrary::loadText(QStringLiteral(R"(<library>
        <symbol class="tests.PlainLabel" base="appManager.displayContentElemets.TitleText">
          <rect width="10" height="10" fill="#dce2e6"/>
          <text name="value_txt" width="300" height="40" size="22"/>
          <text name="other_txt" y="40" width="300" height="40" size="22"/>
        </symbol></library>)"));
    auto label = placed<TitleText>(QStringLiteral("tests.PlainLabel"));
    ASSERT_TRUE(label && label->myText);
    // Neither field is called text_txt, so the first in the art's order is taken and the member
    // text_txt stays null.
    EXPECT_EQ(label->myText->name(), QStringLiteral("value_txt"));
    EXPECT_FALSE(label->text_txt);

    // The colour is set before the fill and has to survive it.
    label->color(0xd64541);
    label->setUp(kWord, true, false, 0, false);
    EXPECT_EQ(label->myText->textColor(), 0xd64541u);
    EXPECT_EQ(label->text(), UnicodeStatic::convert(kWord, true));
}

TEST_F(TextElementsTest, AMultiLineLabelWrapsAndIsAPicture) {
    auto label = placed<TitleText>(QStringLiteral("TitleText_2"));
    ASSERT_TRUE(label);
    // Four copies of the title are too long for one line of this label. The line count is a static
    // of TextPutter that tells of the latest fill, so it must be read before anything else is
    // filled.
    label->setUpMultiline(kTitle + QStringLiteral(" ") + kTitle + QStringLiteral(" ") + kTitle + QStringLiteral(" ") + kTitle);
    EXPECT_GE(TextPutter::lastInfo_numLines, 2u);
    EXPECT_FALSE(label->myText->visible());
}

TEST_F(TextElementsTest, EveryVariantIsMadeByNameWithItsFieldAndHoldsATypicalTextAtFullSize) {
    // These names are keys of the art library and have to match it letter for letter, odd
    // spellings included.
    const char* titles[] = {"TitleText12", "TitleText13", "TitleText14", "TitleText15", "TitleText20",
                            "TitleText21", "TitleText30", "TitleText31", "TitleText40", "TitleTextDarkBox",
                            "TitleText_1", "TitleText_2", "dateTitleText", "newsDate", "newsDatecopy",
                            "newsDatecopy2", "newsTitleText", "newstitlecopy", "newstitlecopy2",
                            "refetextTitletext", "rowTitltetext"};
    for (const char* name : titles) {
        SCOPED_TRACE(name);
        auto label = placed<TitleText>(QString::fromUtf8(name));
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->myText);
        // Checks that the element carries the symbol asked for and not merely that of a shared
        // base class.
        EXPECT_EQ(rt::ArtLibrary::classNameOf(label.get()), QString::fromUtf8(name));
        // A counter or a date fits; the other labels fit a short title.
        const bool small = label->myText->width() < 260;
        label->setUp(small ? QString::fromUtf16(u"۱۴۰۲/۵/۱۲") : kTitle, true, false, 0, false);
        // A scale of 1 means the sample fitted without shrinking, so the field in the art is wide
        // enough for its usual content.
        EXPECT_DOUBLE_EQ(label->myText->scaleX(), 1);
        EXPECT_LE(label->myText->textHeight(), label->myText->height());
    }
    const char* paragraphs[] = {"Symbol109copy", "Symbol109copy2", "TextParag1", "TextParag6", "newsTextParag",
                                "newsTextParagcopy", "newsTextParagcopy2", "newsTextParagcopy3"};
    for (const char* name : paragraphs) {
        SCOPED_TRACE(name);
        auto paragraph = placed<TextParag>(QString::fromUtf8(name));
        ASSERT_TRUE(paragraph);
        ASSERT_TRUE(paragraph->myTextTF);
        EXPECT_TRUE(paragraph->myTextTF->multiline());
        // Before any fill, the paragraph takes its width from the field in its art.
        EXPECT_DOUBLE_EQ(paragraph->W, paragraph->myTextTF->width());
        // Two lines always fit the box.
        paragraph->setUp(lines(2));
        EXPECT_LE(TextPutter::lastInfo_realTextHeight, paragraph->H);
    }
}

// ---- paragraphs --------------------------------------------------------------------------------

TEST_F(TextElementsTest, AParagraphScrollsFromThreeLinesOnAndThenKeepsReportingItsBox) {
    auto p = placed<TextParag>(QStringLiteral("TextParag1"), 24, 100);
    ASSERT_TRUE(p);
    // The height of the box is noted before the first fill, because a fill without a scroller
    // makes the reported height follow the text.
    const double H = p->H;

    p->setUp(lines(2));
    EXPECT_EQ(TextPutter::lastInfo_numLines, 2u);
    EXPECT_FALSE(p->scrollMC);
    // Two lines make no scroller, and the height is that of the field shrunk to its text, less
    // than the box.
    EXPECT_DOUBLE_EQ(p->height(), p->myTextTF->height());
    EXPECT_LT(p->height(), H);

    // Three lines scroll although they fit the box.
    p->setUp(lines(3));
    EXPECT_EQ(TextPutter::lastInfo_numLines, 3u);
    ASSERT_TRUE(p->scrollMC);
    // With a scroller the visible box is what counts for layout, so the height goes back to H.
    EXPECT_DOUBLE_EQ(p->height(), H);

    // Two lines again: the scroller is gone from the screen, the box is still reported.
    const int partsWithScroller = page->numChildren();
    p->setUp(lines(2));
    EXPECT_LT(page->numChildren(), partsWithScroller);
    // The same two lines as in the first fill, but a different answer: once the paragraph has
    // scrolled it goes on reporting H instead of the text's height.
    EXPECT_DOUBLE_EQ(p->height(), H);

    // Without addScroller, three lines make none.
    auto q = placed<TextParag>(QStringLiteral("TextParag1"));
    // The seventh argument is the scroller switch; without it the line count no longer matters.
    q->setUp(lines(3), true, true, false, false, false, false);
    EXPECT_FALSE(q->scrollMC);
}

TEST_F(TextElementsTest, ASecondFillUnloadsTheFirstScrollerBeforeMakingItsOwn) {
    auto p = placed<TextParag>(QStringLiteral("TextParag1"));
    p->setUp(lines(4));
    // Holding a reference keeps the first scroller alive, so the second cannot be created at the
    // same address and the comparison below is sound.
    const Ref<ScrollQV> first = p->scrollMC;
    const int parts = page->numChildren();
    p->setUp(lines(5));
    EXPECT_NE(p->scrollMC, first);
    EXPECT_EQ(page->numChildren(), parts);  // one mask, not two
}

TEST_F(TextElementsTest, ANativeFillAfterAScrolledOneDropsTheScrollerAndMakesNone) {
    auto p = placed<TextParag>(QStringLiteral("TextParag1"));
    // The count without scroller parts, to which the page must return after the native fill.
    const int bare = page->numChildren();
    p->setUp(lines(4));
    ASSERT_GT(page->numChildren(), bare);

    const QString persian = QString::fromUtf16(u"یک کتاب");
    // The sixth argument asks for the native field.
    p->setUp(persian, true, true, false, false, true);
    EXPECT_EQ(page->numChildren(), bare);
    ASSERT_TRUE(p->nativeText);
    // Native text is not shaped; just two letters are swapped. The Persian yeh U+06CC becomes
    // U+064A and the kaf U+06A9 becomes U+0643, as the literal in the next check spells out.
    EXPECT_EQ(p->myTextTF->text(), UnicodeStatic::KaafYe(persian));
    EXPECT_EQ(p->myTextTF->text(), QString::fromUtf16(u"\u064A\u0643 \u0643\u062A\u0627\u0628"));

    // The next fill detaches the native view.
    p->setUp(kWord);
    // The nativeText object outlives the fill, so the test asks whether its editor is still on a
    // stage; having no editor at all passes as well.
    EXPECT_FALSE(p->nativeText->nativeEditor() && p->nativeText->nativeEditor()->stage());
}

TEST_F(TextElementsTest, ServerHtmlStaysALiveFieldUnlessCentred) {
    auto p = placed<TextParag>(QStringLiteral("appManager.displayContentElemets.TextParag"));
    // The centring argument, the eleventh, is left at its default here; the next test passes it as
    // true.
    p->setUp(QStringLiteral("<b>") + kWord + QStringLiteral("</b>"), true, true, false, true, false, true, false,
             true, true);
    EXPECT_TRUE(p->myTextTF->visible());
    EXPECT_EQ(snapshotsIn(p.get()), 0);

    // A plain word in the same paragraph is shown as a picture again, so the live field of the
    // previous fill does not stick.
    p->setUp(kWord);
    EXPECT_FALSE(p->myTextTF->visible());
}

TEST_F(TextElementsTest, ACentredLineSitsInTheMiddleOfItsBox) {
    auto p = placed<TextParag>(QStringLiteral("appManager.displayContentElemets.TextParag"), 64, 200);
    // The box runs from 200 to 500 on the stage, which puts its middle at 350.
    p->setHeight(300);
    p->setUp(kWord, true, true, false, false, false, true, false, true, true, true);
    const auto [first, last] = inkRows(QRect(64, 200, int(p->W), 300));
    ASSERT_GE(first, 0);
    // The filler centres the line box raised by the line's descent; the ink sits about there.
    EXPECT_NEAR((first + last) / 2.0, 200 + 150, 20);
    // Together these keep the ink between 300 and 400, the middle third of the box; a line at the
    // top or bottom would fail.
    EXPECT_GT(first, 200 + 100);
    EXPECT_LT(last, 200 + 200);
}

TEST_F(TextElementsTest, AParagraphReportsTheWidthItWasGivenWhateverItsScale) {
    auto p = placed<TextParag>(QStringLiteral("appManager.displayContentElemets.TextParag"));
    // A scale of 2 would double or halve the result if the width were worked out from it; the
    // paragraph gives back the 250 it was set to, and the field has the same width in its own
    // units.
    p->setScaleX(2);
    p->setWidth(250);
    EXPECT_DOUBLE_EQ(p->width(), 250);
    EXPECT_DOUBLE_EQ(p->myTextTF->width(), 250);
    p->setHeight(90);
    // Setting the height changes the box itself, with no fill needed.
    EXPECT_DOUBLE_EQ(p->H, 90);
}
