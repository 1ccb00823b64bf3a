// The entry box, the titled form row and the code-made text line, driven as a user drives them:
// taps on the shown text, typing into the native editor, leaving it.
#include <QColor>

#include "ElementFixture.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/UnicodeStatic.h"
#include "QVTextField.h"
#include "delmora/displayElements/InputTexts.h"
#include "delmora/displayElements/InsertText.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextFormat.h"
#include "support/Pictures.h"

using elementtest::ElementTest;
using elementtest::tick;
using rt::Event;
using rt::Ref;

namespace {

const QString kHint = QString::fromUtf16(u"رمز عبور");
const QString kSecret = QStringLiteral("s3cret");

struct InputTextsTest : ElementTest {
    Ref<InputTexts> box;
    int changes = 0;
    void SetUp() override {
        ElementTest::SetUp();
        box = placed<InputTexts>(QStringLiteral("InputTexts1"), 84, 200);
        ASSERT_TRUE(box && box->tf);
        // The fixture counts CHANGE events over the whole test. Tests that check the count rely on
        // setUp() and setText() adding nothing to it.
        box->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
    }
    // Three fields are in play: this one is drawn and tapped, native() takes the keys during an
    // edit, and box->tf is the art's own field, whose colour the tests compare against.
    rt::TextField* shown() { return box->editor()->displayField(); }
    rt::StageText* native() { return box->editor()->nativeEditor(); }
};

// What a password box shows at each step, with and without a hint put in first (the login form
// puts one in every empty box): the hint reads plainly, typing is masked from its first key, and
// the typed password is never shown in clear.
TEST_F(InputTextsTest, PasswordIsMaskedWhileTypedAndAfterwardsWhetherOrNotAHintWasShown) {
    // Both rounds use the same box, so the second also shows that setUp() and a hint can follow a
    // password typed before.
    for (bool withHint : {false, true}) {
        SCOPED_TRACE(withHint ? "with a hint" : "without a hint");
        box->setUp(true);
        if (withHint) {
            box->setText(kHint);
            // Comes after setText(): it turns the text already in the box into the hint.
            box->clearAfterClick();
            EXPECT_EQ(box->text(), QString()) << "the box counts as empty under its hint";
            EXPECT_FALSE(shown()->displayAsPassword()) << "the hint reads";
            // The field shows the converted form of the text, while text() gives it back as it was
            // typed, so the two are compared with different strings.
            EXPECT_EQ(shown()->text(), UnicodeStatic::convert(kHint));
            EXPECT_NE(shown()->textColor(), box->tf->textColor()) << "the hint is greyed";
            // An update on a later frame could put the mask back over the hint.
            tick(3);
            EXPECT_FALSE(shown()->displayAsPassword()) << "and keeps reading over frames";
        }
        roottest::tap(shown());
        ASSERT_TRUE(box->editor()->isEditing());
        // Checked before any key is sent, since a mask set only after the first key would show
        // that character.
        EXPECT_TRUE(native()->displayAsPassword()) << "the first keystroke is already masked";
        type(kSecret);
        EXPECT_TRUE(native()->displayAsPassword());
        // Taking the focus away ends the edit, and the tick gives the box a frame to take the text
        // over before it is read.
        stage->setFocus(nullptr);
        tick();
        // The hint is not part of the text: typing after it gives the secret alone.
        EXPECT_EQ(box->text(), kSecret);
        EXPECT_TRUE(shown()->displayAsPassword()) << "the typed password is shown masked";
        EXPECT_TRUE(box->tf->displayAsPassword());
        tick(3);
        EXPECT_TRUE(shown()->displayAsPassword());
    }
}

TEST_F(InputTextsTest, PlainBoxShowsItsHintGreyedThenTheTypedTextInItsOwnColour) {
    // The null string stands for a keyboard type that was not given.
    box->setUp(false, QString(), true);
    EXPECT_EQ(native()->softKeyboardType(), rt::SoftKeyboardType::DEFAULT) << "a null keyboard type is the default";
    box->setText(QString::fromUtf16(u"نام کاربری"));
    box->clearAfterClick();
    EXPECT_EQ(box->text(), QString());
    EXPECT_NE(shown()->textColor(), box->tf->textColor());
    typeInto(*box->editor(), QString::fromUtf16(u"علی"));
    EXPECT_EQ(box->text(), QString::fromUtf16(u"علی"));
    EXPECT_FALSE(shown()->displayAsPassword());
    // The grey belongs to the hint only and has to go once real text is in.
    EXPECT_EQ(shown()->textColor(), box->tf->textColor());
    EXPECT_EQ(shown()->text(), UnicodeStatic::convert(QString::fromUtf16(u"علی")));
}

TEST_F(InputTextsTest, ReportsOneChangePerFinishedEditAndNoneForTextSetByItsOwner) {
    box->setUp(false, QStringLiteral("url"), false);
    box->setText(QStringLiteral("10.0.0.1"));
    // The owner already knows the text it sets, so setText() raises no event here. The form row
    // further down behaves differently.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box->text(), QStringLiteral("10.0.0.1"));

    roottest::tap(shown());
    EXPECT_EQ(native()->text(), QStringLiteral("10.0.0.1")) << "the editor took the owner's text up";
    type(QStringLiteral(":80"));
    EXPECT_EQ(changes, 0) << "single keystrokes are not reported";
    stage->setFocus(nullptr);
    tick();
    // Three keystrokes and one departure make one event.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->text(), QStringLiteral("10.0.0.1:80"));
}

TEST_F(InputTextsTest, WrongLookPlaysForwardToTheLastFrameAndBackToTheFirst) {
    box->setUp();
    // With more than two frames, the single step to frame 2 can be told from the end of the
    // animation.
    ASSERT_GT(box->totalFrames(), 2);
    EXPECT_EQ(box->currentFrame(), 1);
    box->setWrong(true);
    EXPECT_EQ(box->currentFrame(), 1) << "the request alone moves nothing";
    tick();
    EXPECT_EQ(box->currentFrame(), 2);
    // More ticks than there are frames left, so standing on the last frame shows that the
    // animation stops there and does not start over.
    tick(box->totalFrames() + 3);
    EXPECT_EQ(box->currentFrame(), box->totalFrames());
    box->setWrong(false);
    tick(box->totalFrames() + 3);
    EXPECT_EQ(box->currentFrame(), 1);
}

TEST_F(InputTextsTest, LeavingTheStageStopsTheAnimation) {
    box->setUp();
    page->removeChild(box.get());
    // On the stage the first tick would already take the box to frame 2. Here the request comes
    // after removal, so no frame moves.
    box->setWrong(true);
    tick(3);
    EXPECT_EQ(box->currentFrame(), 1);
}

// ---- the titled form row ------------------------------------------------------------------------

struct InsertTextTest : ElementTest {
    Ref<InsertText> row;
    int changes = 0;
    void SetUp() override {
        ElementTest::SetUp();
        row = placed<InsertText>(QStringLiteral("delmora.displayElements.InsertText"), 84, 200);
        ASSERT_TRUE(row && row->contentTF && row->titleTF);
        row->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
    }
    // The default height of 40 is the one the layout test uses when it checks the vertical
    // centring.
    static Ref<rt::Sprite> button(double w, double h = 40) {
        auto b = rt::make<rt::Sprite>();
        b->graphics()->beginFill(0x1f5c7a);
        b->graphics()->drawRect(0, 0, w, h);
        return b;
    }
};

// Where the parts of a row end up for each set of buttons (the title's own width decides the
// content's width).
TEST_F(InsertTextTest, LaysButtonsContentAndTitleOutFromBothEnds) {
    struct Case {
        const char* name;
        std::vector<double> left, right;
        double contentX, rightOffset;
        std::vector<double> leftX, rightX;
    };
    // Each button takes its width plus a gap of 2. On the left, 40 + 2 + 20 + 2 = 64 is where the
    // content starts. On the right, the buttons stand at 600 - 30 - 2 = 568 and 568 - 10 - 2 =
    // 556, which leaves an offset of 44.
    const Case cases[] = {
        {"no buttons", {}, {}, 0, 0, {}, {}},
        {"one each side", {40}, {30}, 42, 32, {0}, {568}},
        {"two each side", {40, 20}, {30, 10}, 64, 44, {0, 42}, {568, 556}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsertText::Buttons left, right;
        for (double w : c.left) left.push_back(button(w));
        for (double w : c.right) right.push_back(button(w));
        row->setUp(QString::fromUtf16(u"موضوع"), QString(), 600, false, left, true, false, right);
        // Measured after setUp(), because the text of the title decides it.
        const double titleWidth = row->titleTF->textWidth();
        EXPECT_DOUBLE_EQ(row->contentTF->x(), c.contentX);
        // The content gets what the buttons and the title leave, less a margin of 10. With one
        // button each side that is 600 - 42 - 10 - 32 = 516 less the title's width.
        EXPECT_NEAR(row->contentTF->width(), 600 - c.contentX - titleWidth - 10 - c.rightOffset, 0.01);
        // The title's right edge stands 5 short of the right buttons: at 563 with one button each
        // side.
        EXPECT_NEAR(row->titleMC->x(), 600 - row->titleMC->width() - c.rightOffset - 5, 0.01);
        for (size_t i = 0; i < left.size(); ++i) EXPECT_DOUBLE_EQ(left[i]->x(), c.leftX[i]);
        for (size_t i = 0; i < right.size(); ++i) EXPECT_DOUBLE_EQ(right[i]->x(), c.rightX[i]);
        for (auto& b : left) EXPECT_DOUBLE_EQ(b->y(), (row->titleMC->height() - 40) / 2);
        // The row is used again for the next case, so these buttons are taken off and do not stand
        // among the new ones.
        for (auto& b : left) row->removeChild(b.get());
        for (auto& b : right) row->removeChild(b.get());
    }
}

TEST_F(InsertTextTest, HiddenRowIsCollapsedAtOnceAndShowsOverElevenFrames) {
    // The last argument starts the row hidden. No tick follows before the checks, so the collapse
    // does not wait for a frame.
    row->setUp(QString::fromUtf16(u"گیرنده"), QString(), 600, false, {}, true, true);
    EXPECT_EQ(row->height(), 0);
    EXPECT_FALSE(row->visible());
    EXPECT_EQ(row->alpha(), 0);

    row->show();
    double last = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        tick();
        // Strictly greater, so the row has to gain height on every one of the ten frames, the
        // first included.
        EXPECT_GT(row->height(), last) << "frame " << frame;
        last = row->height();
        EXPECT_TRUE(row->visible());
    }
    // In doubles, ten times 0.1 adds up to 0.9999999999999999, so an eleventh frame is needed, and
    // it has to stop at exactly 1.
    EXPECT_LT(row->sinVal, 1) << "ten steps of 0.1 leave a remainder";
    tick();
    EXPECT_EQ(row->sinVal, 1);
    EXPECT_NEAR(row->height(), row->myHeight, 0.001);
    EXPECT_EQ(row->alpha(), 1);

    row->hide();
    // Well over the eleven frames that opening took.
    tick(25);
    EXPECT_EQ(row->height(), 0);
    EXPECT_FALSE(row->visible());
    EXPECT_FALSE(row->mouseChildren()) << "a hidden row takes no taps";
}

TEST_F(InsertTextTest, InputRowReportsEveryChangeTypedOrSet) {
    row->setUp(QString::fromUtf16(u"موضوع"), QStringLiteral("x"), 600, true);
    EXPECT_EQ(row->text(), QStringLiteral("x"));
    // setUp() puts a text in and may count as a change itself, so counting starts after it.
    changes = 0;
    row->setText(QString());
    EXPECT_EQ(row->text(), QString());
    // Unlike the entry box, an input row also reports text that its owner sets.
    EXPECT_EQ(changes, 1);

    row->activeKeyBoard();
    ASSERT_TRUE(row->myKeyBoard->isEditing()) << "the keyboard opens on the row's editor";
    type(QString::fromUtf16(u"سلام"));
    // One change from setText() and four from the letters typed.
    EXPECT_EQ(changes, 5) << "one change per keystroke";
    EXPECT_EQ(row->text(), QString::fromUtf16(u"سلام"));
    stage->setFocus(nullptr);
    tick();
    // Leaving the editor must neither drop nor alter what the keystrokes already reported.
    EXPECT_EQ(row->text(), QString::fromUtf16(u"سلام"));
}

TEST_F(InsertTextTest, DisplayRowGrowsWithItsTextWhenItDoesNotScroll) {
    const QString line = QString::fromUtf16(u"متن یک سطر");
    row->setUp(QString::fromUtf16(u"شرح"), line, 600, false, {}, false);
    const double oneLine = row->myHeight;
    // A single line fits the row's base height, so this is the height that growth is measured
    // from.
    EXPECT_EQ(oneLine, row->myHeight0);
    row->setText(line + u'\n' + line + u'\n' + line);
    // The text now has three lines, so a third of its height is one line. The row should have
    // grown by two; a quarter of a line of slack still tells that from one or three.
    const double lineHeight = row->contentTF->textHeight() / 3;
    EXPECT_NEAR(row->myHeight - oneLine, 2 * lineHeight, lineHeight * 0.25);
    EXPECT_EQ(row->devider->y(), row->myHeight) << "the divider follows";
    EXPECT_EQ(row->contentScrollerQV, nullptr);
}

// A row whose owner listens for presses keeps its text still; a row listened to for taps only
// does not. The row's own scroller, which listens for presses too, must not lock it.
TEST_F(InsertTextTest, PressListenersLockTheTextAndTapListenersDoNot) {
    QString longText;
    // Twelve lines are more than the row can show, so setUp() makes a scroller. Without one there
    // would be nothing to lock.
    for (int i = 0; i < 12; ++i) longText += QString::fromUtf16(u"سطر بلند متن نامه ") + QString::number(i) + u'\n';
    struct Case {
        const char* name;
        QString type;
        bool beforeSetUp;
        bool locked;
    };
    // A press or move listener locks the text and a tap listener does not. The fourth case adds
    // its listener before the scroller adds its own, so the outcome must not depend on which came
    // first.
    const Case cases[] = {
        {"no listener", QString(), false, false},
        {"tap listener", rt::MouseEvent::CLICK, false, false},
        {"press listener", rt::MouseEvent::MOUSE_DOWN, false, true},
        {"press listener before the scroller", rt::MouseEvent::MOUSE_DOWN, true, true},
        {"move listener", rt::MouseEvent::MOUSE_MOVE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new row, so that listeners from an earlier case cannot decide this one.
        auto r = placed<InsertText>(QStringLiteral("delmora.displayElements.InsertText"), 84, 300);
        if (c.beforeSetUp) r->addEventListener(c.type, [](Event&) {});
        r->setUp(QString::fromUtf16(u"متن"), longText, 600);
        ASSERT_NE(r->contentScrollerQV, nullptr);
        if (!c.beforeSetUp && !c.type.isEmpty()) r->addEventListener(c.type, [](Event&) {});
        // The lock is read only after a frame has passed, which gives the row time to notice its
        // listeners.
        tick();
        EXPECT_EQ(r->lockTheScroll, c.locked);
        page->removeChild(r.get());
    }
}

TEST_F(InsertTextTest, MarginAddsAboveAndBelowTheContent) {
    // setUp() is not called here, so these are the measures the row has from its construction.
    const double height0 = row->myHeight0, titleY = row->titleMC->y();
    row->acitavateMargine();
    // The 50 is split in two: 25 above, which moves the title down, and 25 below, with the divider
    // at the new bottom edge.
    EXPECT_EQ(row->myHeight0, height0 + 50);
    EXPECT_EQ(row->myHeight, row->myHeight0);
    EXPECT_EQ(row->titleMC->y(), titleY + 25);
    EXPECT_EQ(row->devider->y(), row->myHeight0);
}

// ---- the code-made line -------------------------------------------------------------------------

TEST(QVTextFieldTest, OneLineOfItsOwnFormatInItsColour) {
    // Black is the number zero, and must count as a given colour and not as a missing one.
    for (uint32_t color : {0x000000u, 0xD64541u}) {
        auto line = rt::make<QVTextField>(color, 30, QStringLiteral("B Yekan Regular"), QStringLiteral("center"));
        EXPECT_EQ(line->text(), QString());
        EXPECT_FALSE(line->multiline());
        EXPECT_FALSE(line->selectable());
        EXPECT_TRUE(line->embedFonts());
        // Measured while the text is still empty: the line has its height before it holds
        // anything. At size 30, a height under 60 leaves no room for a second line.
        EXPECT_GT(line->height(), 30);
        EXPECT_LT(line->height(), 60) << "one line high";
        line->setText(QStringLiteral("1234"));
        // The format is read after the text was replaced, so the colour, alignment and size have
        // to outlast a new text.
        EXPECT_EQ(line->getTextFormat()->color.toUint(), color) << "the colour survives the format";
        EXPECT_EQ(line->getTextFormat()->align.toString(), QStringLiteral("center"));
        EXPECT_EQ(line->getTextFormat()->size.toNumber(), 30);
    }
}

}  // namespace
