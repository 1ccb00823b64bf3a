// The text pad through its native editor: the remembered size and alignment, typing Persian,
// line breaks, the editor hiding under whatever covers the pad, the owner's option button, and
// the text surviving a trip off the stage.
#include <gtest/gtest.h>

#include "Tolvar/Obj.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/StageText.h"
#include "textPad/TextPad.h"
#include "textPad/TextPadTopMenu.h"
#include "support/PadTestSupport.h"

namespace {

// Puts text pads on a test stage, taps their tool bar buttons and feeds their native editor, then
// reads the outcome from the editor, the pad's static settings and the store. The store and the
// two statics outlive a pad, so set-up resets both before each test. The editor hangs on the
// stage: textArea is set while the pad is on it and empty after removal, so tests add the pad
// before they touch it. Hiding, showing and drawing are settled by a frame, which is why such
// checks follow roottest::tick().
struct TextPadTest : padtest::PadTest {
    void SetUp() override {
        PadTest::SetUp();
        // A stored size wins over the static one, so a value left by an earlier test would defeat
        // the 30 set below if only the statics were reset.
        TextPad::myCash()->clear();
        TextPad::mySize = 30;
        TextPad::myAlign = QStringLiteral("right");
    }
    // The viewport and margin tests count on these numbers: a pad 600 wide and 500 high whose top
    // lies at 200. The returned reference keeps the pad alive after a test takes it off the stage.
    rt::Ref<TextPad> padOnStage(const QString& option = QString()) {
        auto pad = rt::make<TextPad>(rt::Rectangle(0, 0, 600, 500), option);
        pad->setX(84);
        pad->setY(200);
        stage->addChild(pad.get());
        return pad;
    }
    // The button is found by its instance name under the pad's tool bar, so the names passed in
    // must match those in the art.
    static void press(const TextPad* pad, const char* button) {
        roottest::tap(Obj::get<rt::MovieClip>(QLatin1String(button), pad->topMenu.get()));
    }
    static rt::Value stored(const char* key) { return TextPad::myCash()->data()->get(QLatin1String(key)); }
};

}  // namespace

TEST_F(TextPadTest, TheSizeStartsAtThirtyAndIsRememberedForTheNextPad) {
    auto pad = padOnStage();
    ASSERT_TRUE(pad->textArea);
    EXPECT_EQ(pad->textArea->fontSize(), 30);
    EXPECT_EQ(pad->textArea->textAlign(), QStringLiteral("right"));
    // One step per tap: 30, 31, 32, 33.
    for (int i = 0; i < 3; ++i) press(pad.get(), "size_p_mc");
    EXPECT_EQ(pad->textArea->fontSize(), 33);
    EXPECT_EQ(stored("mySize").toNumber(), 33);
    stage->removeChild(pad.get());
    TextPad::mySize = 30;  // as on the next run: the store decides
    auto next = padOnStage();
    EXPECT_EQ(next->textArea->fontSize(), 33);
}

// The limits belong to the buttons and not to loading: a stored 200 is shown as 200 until a button
// is tapped.
TEST_F(TextPadTest, TheSizeStaysWithinTenAndEightyButAStoredSizeIsTakenAsItIs) {
    struct Case {
        double stored;
        const char* button;
        double after;
    };
    // Each button holds only its own limit. From 200, plus is cut down to 80 but minus gives 199,
    // still above 80; from 4, plus gives 5, still below 10.
    for (const Case c : {Case{80, "size_p_mc", 80}, Case{10, "size_n_mc", 10}, Case{200, "size_p_mc", 80},
                         Case{200, "size_n_mc", 199}, Case{4, "size_p_mc", 5}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.button);
        // The size has to be in the store before the pad is made, since the new pad takes it from
        // there.
        TextPad::myCash()->data()->set(QStringLiteral("mySize"), c.stored);
        auto pad = padOnStage();
        EXPECT_EQ(pad->textArea->fontSize(), int(c.stored));
        press(pad.get(), c.button);
        EXPECT_EQ(TextPad::mySize, c.after);
        EXPECT_EQ(stored("mySize").toNumber(), c.after);
        // Without this the next round's pad would lie on top of this one at the same place.
        stage->removeChild(pad.get());
    }
}

TEST_F(TextPadTest, TheAlignmentSwitchesBetweenRightAndLeft) {
    auto pad = padOnStage();
    // Set-up leaves the alignment at right, so the first tap gives left.
    for (const char* expected : {"left", "right", "left"}) {
        press(pad.get(), "align_mc");
        EXPECT_EQ(pad->textArea->textAlign(), QLatin1String(expected));
        EXPECT_EQ(stored("myAlign").toString(), QLatin1String(expected));
    }
    stage->removeChild(pad.get());
    // A stored alignment that is neither left nor right is also taken as it is, and the first tap
    // then leads to left, just as from right.
    TextPad::myCash()->data()->set(QStringLiteral("myAlign"), QStringLiteral("center"));
    auto other = padOnStage();
    EXPECT_EQ(other->textArea->textAlign(), QStringLiteral("center"));
    press(other.get(), "align_mc");
    EXPECT_EQ(other->textArea->textAlign(), QStringLiteral("left"));
}

TEST_F(TextPadTest, TypedPersianReachesTheOwnerWithEveryChange) {
    auto pad = padOnStage();
    int changes = 0;
    // The listener sits on the pad and not on the editor, so it counts what an owner would hear:
    // one change for each committed piece of input, two in all before setText.
    pad->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    pad->textArea->assignFocus();
    ASSERT_TRUE(pad->textArea->hasFocus());
    pad->textArea->inputMethodText(QStringLiteral("سلام"));
    pad->textArea->inputMethodText(QStringLiteral(" دنیا"));
    EXPECT_EQ(pad->text(), QStringLiteral("سلام دنیا"));
    EXPECT_EQ(changes, 2);
    pad->setText(pad->text());
    EXPECT_EQ(changes, 3) << "writing the text reports a change even when it stays the same";
}

TEST_F(TextPadTest, CarriageReturnsReadAsLineFeeds) {
    auto pad = padOnStage();
    // A carriage return with its line feed is one break: "a\r\nb" reads as "a\nb", with no empty
    // line between.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a\rb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
    };
    for (const auto& [written, read] : cases) {
        pad->setText(written);
        EXPECT_EQ(pad->text(), read) << written.toStdString();
    }
}

TEST_F(TextPadTest, TheEditorHidesWithinAFrameWhileSomethingCoversThePad) {
    auto pad = padOnStage();
    roottest::tick();
    EXPECT_EQ(pad->textArea->stage(), stage.get());
    // The viewport is in stage coordinates: it starts at 288 and is 412 high, so it ends at 700,
    // the pad's own bottom edge.
    EXPECT_EQ(pad->textArea->viewPort().y, 200 + 88) << "below the tool bar";
    EXPECT_EQ(pad->textArea->viewPort().height, 500 - 88);

    auto cover = rt::make<rt::Sprite>();
    // Half transparent on purpose of the check: a cover that lets the pad show through still
    // counts as covering it.
    cover->graphics()->beginFill(0xFFFFFF, 0.5);
    cover->graphics()->drawRect(0, 0, 768, 1024);
    stage->addChild(cover.get());
    roottest::tick();
    // A covered editor is taken off its stage, and its object stays in textArea ready to be put
    // back.
    EXPECT_EQ(pad->textArea->stage(), nullptr);
    stage->removeChild(cover.get());
    roottest::tick();
    EXPECT_EQ(pad->textArea->stage(), stage.get());

    // The editor's visible flag follows the pad at once, while leaving the stage waits for the
    // next frame.
    pad->setVisible(false);
    EXPECT_FALSE(pad->textArea->visible());
    roottest::tick();
    EXPECT_EQ(pad->textArea->stage(), nullptr);
    pad->setVisible(true);
    roottest::tick();
    EXPECT_EQ(pad->textArea->stage(), stage.get());
    EXPECT_TRUE(pad->textArea->visible());
}

// The text keeps the form fields' inner margin from the pad's sides, whichever way it is aligned:
// its first line is drawn no nearer the side it starts from than that margin, and not far off it.
TEST_F(TextPadTest, TheTextKeepsTheFieldsInnerMarginFromEitherSide) {
    auto pad = padOnStage();
    pad->setText(QStringLiteral("سلام دنیا"));
    roottest::tick();
    const rt::Matrix toScreen = stage->screenMatrix();
    // Screen pixels per stage unit. Subtracting the mapped origin removes the stage's offset,
    // leaving the scale alone.
    const double unit = toScreen.transformPoint(rt::Point(1, 0)).x - toScreen.transformPoint(rt::Point(0, 0)).x;
    const rt::Point top = toScreen.transformPoint(pad->localToGlobal(rt::Point(0, pad->topMenu->height())));
    const double left = toScreen.transformPoint(pad->localToGlobal(rt::Point(0, 0))).x;
    const double right = toScreen.transformPoint(pad->localToGlobal(rt::Point(600, 0))).x;
    // The columns of the first line that hold ink.
    auto inked = [&] {
        const QImage shot = screenshot();
        // Both stay at -1 when nothing dark is found, which the assertion on r1 turns into a
        // failure instead of a false pass.
        int first = -1, last = -1;
        for (int x = int(left); x < int(right); ++x)
            for (int y = int(top.y); y < int(top.y + 50 * unit); ++y)
                if (qGray(shot.pixel(x, y)) < 96) {
                    // The first inked column is kept and the last one moves on. One dark pixel
                    // settles a column, hence the break.
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return std::make_pair(first, last);
    };
    const double margin = TextPad::innerMargin * unit;
    // Only the edge the text starts from is checked; the other depends on how long the text is.
    const auto [l1, r1] = inked();
    ASSERT_GE(r1, 0) << "the text is drawn";
    EXPECT_LE(r1, right - margin) << "right aligned: the margin on the right";
    // The ink may stop up to 8 units short of the margin, which leaves room for the blank space a
    // glyph carries at its side.
    EXPECT_GE(r1, right - margin - 8 * unit);
    press(pad.get(), "align_mc");
    // The new alignment must be drawn before the second screenshot is taken.
    roottest::tick();
    const auto [l2, r2] = inked();
    EXPECT_GE(l2, left + margin) << "left aligned: the margin on the left";
    EXPECT_LE(l2, left + margin + 8 * unit);
}

TEST_F(TextPadTest, TheOptionTapReachesTheOwnerTheSizeButtonsStayInTheBar) {
    auto owner = rt::make<rt::Sprite>();
    stage->addChild(owner.get());
    auto pad = rt::make<TextPad>(rt::Rectangle(0, 0, 600, 500), QStringLiteral("متن‌های آماده"));
    owner->addChild(pad.get());
    // The listeners are on the pad's parent, so they hear only what bubbles out of the bar and
    // past the pad. Comparing the whole list also shows that the option arrived exactly once.
    QStringList heard;
    for (const QString& type : {TextPadTopMenu::EVENT_USER_OPTION, TextPadTopMenu::EVENT_SIZE_INCREASE,
                                TextPadTopMenu::EVENT_SIZE_DECREASE, TextPadTopMenu::EVENT_CHANGE_ALIGNMENT})
        owner->addEventListener(type, [&heard](rt::Event& e) { heard << e.type(); });
    press(pad.get(), "size_p_mc");
    press(pad.get(), "size_n_mc");
    press(pad.get(), "align_mc");
    press(pad.get(), "add_mc");
    EXPECT_EQ(heard, QStringList{TextPadTopMenu::EVENT_USER_OPTION});
    rt::MovieClip* option = pad->topMenu->button_user_optionMC.get();
    EXPECT_DOUBLE_EQ(option->x() + option->width(), 600) << "at the right of the bar";
    EXPECT_TRUE(option->visible());

    // With an empty title the button still exists in the bar and is merely hidden.
    auto untitled = rt::make<TextPad>(rt::Rectangle(0, 0, 600, 500), QString());
    owner->addChild(untitled.get());
    EXPECT_FALSE(untitled->topMenu->button_user_optionMC->visible()) << "no option offered, no empty button";
}

TEST_F(TextPadTest, ThePadKeepsItsTextWhenItLeavesTheStageAndComesBack) {
    auto pad = padOnStage();
    pad->setText(QStringLiteral("نامه\rدوم"));
    stage->removeChild(pad.get());
    // The editor is gone here, so text() has to answer from what the pad itself keeps, with the
    // line break already turned into a line feed.
    EXPECT_FALSE(pad->textArea);
    EXPECT_EQ(pad->text(), QStringLiteral("نامه\nدوم"));
    stage->addChild(pad.get());
    ASSERT_TRUE(pad->textArea);
    EXPECT_EQ(pad->text(), QStringLiteral("نامه\nدوم"));
}

TEST_F(TextPadTest, EscapeFirstEndsTheTypingAndOnlyThenReachesTheApplicationAsBack) {
    auto pad = padOnStage();
    int heard = 0;
    auto* application = rt::NativeApplication::nativeApplication();
    // The application object outlives the test and the listener refers to a local counter, so the
    // handle is kept to remove it at the end.
    const auto handle = application->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event&) { ++heard; });
    pad->textArea->assignFocus();
    pad->textArea->inputMethodText(QStringLiteral("پیش‌نویس"));
    stage->sendKeyDown(rt::Keyboard::BACK);  // Escape on the desktop
    EXPECT_FALSE(pad->textArea->hasFocus());
    EXPECT_EQ(heard, 0) << "the editor keeps the key that closes it";
    EXPECT_EQ(pad->text(), QStringLiteral("پیش‌نویس"));
    // With the focus gone, the same key now passes the editor by and reaches the application.
    stage->sendKeyDown(rt::Keyboard::BACK);
    EXPECT_EQ(heard, 1);
    application->removeEventListener(rt::KeyboardEvent::KEY_DOWN, handle);
}
