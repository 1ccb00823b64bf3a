// The Persian input: the page's field, its shaped display copy and the native editor, driven
// through the editor's own events as a user typing would drive it.
#include <QStringList>
#include <gtest/gtest.h>

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/Unicode.h"
#include "Tolvar/UnicodeStatic.h"
#include "UtilsTestSupport.h"
#include "runtime/core/Function.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/text/FocusEvent.h"
#include "runtime/text/StageText.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/time/Clock.h"

using rt::Event;
using rt::make;
using rt::Ref;

namespace {

// Spells text as UTF-16 units in logical order, so a right-to-left word reads in the source
// exactly as it is stored.
QString u16(std::initializer_list<char16_t> units) {
    QString s;
    for (char16_t c : units) s.append(QChar(c));
    return s;
}

const QString kSalam = u16({0x0633, 0x0644, 0x0627, 0x0645});

// Each test gets its own stage with one input field on it. Every field made by pageField logs to
// the same heard list, as "type:text", and an entry does not say which field it came from.
struct InputTest : ::testing::Test {
    Ref<rt::Stage> stage = utilstest::makeStage(400, 600);
    Ref<rt::TextField> field;
    QStringList heard;  // events the page hears on its field, with the field's text then

    // Builds an input field the way a page would and puts it on the stage before any editor is set
    // up on it. The listener holds a raw pointer, because a Ref held by the field's own listener
    // would keep the field alive for good. Fields are 40 high, so tests that need two side by side
    // pass a different y.
    Ref<rt::TextField> pageField(bool multiline = false, double y = 20) {
        auto f = make<rt::TextField>();
        f->setDefaultTextFormat(make<rt::TextFormat>(QStringLiteral("B Yekan Regular"), 18, 0x000000).get());
        f->setType(rt::TextFieldType::INPUT);
        f->setMultiline(multiline);
        f->setWordWrap(multiline);
        f->setWidth(200);
        f->setHeight(40);
        f->setY(y);
        f->setEmbedFonts(true);
        for (const QString& type : {Event::CHANGE, Event::CLOSE})
            f->addEventListener(type, [this, f = f.get()](Event& e) { heard << e.type() + u':' + f->text(); });
        stage->addChild(f.get());
        return f;
    }
    void SetUp() override { field = pageField(); }
    // Both switches are static, so a value left by one test would carry over into the next one in
    // the same process.
    void TearDown() override {
        FarsiInputCorrection::preventConvertor = false;
        FarsiInputCorrection::detectArabic = false;
    }

    // Keys are sent to the stage and not to a chosen editor, so the text lands wherever the focus
    // is. That is what lets the tests prove which editor took the focus. A key without text, such
    // as Backspace, has character code 0.
    void key(unsigned keyCode, const QString& text = QString()) {
        const unsigned charCode = text.isEmpty() ? 0 : text[0].unicode();
        stage->sendKeyDown(keyCode, charCode, text);
        stage->sendKeyUp(keyCode, charCode, text);
    }
    void type(const QString& text) {
        // ASCII letters use the upper-case code as key code, so "a" is sent as key 65 with
        // character 97. Anything else uses its own code for both.
        for (QChar c : text) key(c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode(), QString(c));
    }
    // Moves the clock in single steps until a new frame has run, however far off that frame is, so
    // work left for the next frame is done when it returns.
    void tick() {
        const quint64 start = rt::Clock::frameCount();
        while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
    }
    // Dispatches the click on the display copy itself, with no hit test. It needs an attached
    // editor that has a copy: displayField() is null in only-native mode and while detached.
    void clickDisplay(FarsiInputCorrection& in) {
        in.displayField()->dispatchEvent(make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
};

}  // namespace

TEST_F(InputTest, TypedPersianIsWrittenBackInLogicalOrderAndShownShaped) {
    field->setText(QStringLiteral("x"));
    // With these flags the field is written only when the edit ends; the short setUp(field) used
    // further down writes at every keystroke.
    auto in = FarsiInputCorrection::setUp(field.get(), QString(), true, true, false, false, true, false);
    ASSERT_NE(in->displayField(), nullptr);
    EXPECT_EQ(field->alpha(), 0);
    EXPECT_EQ(in->displayField()->parent(), stage.get());
    EXPECT_FALSE(in->nativeEditor()->visible());

    clickDisplay(*in);
    ASSERT_TRUE(in->isEditing());
    EXPECT_TRUE(in->nativeEditor()->visible());
    EXPECT_TRUE(in->nativeEditor()->hasFocus());
    EXPECT_EQ(in->nativeEditor()->text(), QStringLiteral("x"));
    // The editor is placed in stage coordinates, so the field's bounds are taken relative to the
    // stage and not to its parent.
    EXPECT_EQ(in->nativeEditor()->viewPort(), field->getBounds(stage.get()));
    EXPECT_EQ(in->displayField()->text(), QString());  // the editor covers it while editing

    // The editor opened holding "x". Removing it leaves only what is typed next in the stored
    // text.
    key(8);  // Backspace
    // Ends in the Persian digits one and two, which must come back as ASCII "12".
    type(kSalam + u16({0x06F1, 0x06F2}));
    EXPECT_TRUE(heard.isEmpty()) << "without listening all the time, nothing is written while typing";

    stage->setFocus(nullptr);  // the user leaves the editor
    tick();
    EXPECT_FALSE(in->isEditing());
    EXPECT_FALSE(in->nativeEditor()->visible());
    // Logical order, digits made ASCII; the page hears a change and a close.
    const QString stored = kSalam + QStringLiteral("12");
    EXPECT_EQ(field->text(), stored);
    // The order matters to a page: change comes before close, and since heard reads the field
    // during each event, both already see the final text.
    EXPECT_EQ(heard, (QStringList{u"change:"_qs + stored, u"close:"_qs + stored}));
    EXPECT_EQ(in->displayField()->text(), Unicode(true).toUnicode(stored, 0));

    // A second focus loss writes nothing again.
    heard.clear();
    // The edit has already ended, so this stray event must not repeat the change and close.
    in->nativeEditor()->dispatchEvent(make<Event>(rt::FocusEvent::FOCUS_OUT));
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(InputTest, LatinTypedIntoAPersianBoxReadsAsTypedOnceTheEditEnds) {
    // The display copy shows what was typed once the editor goes: Latin and numbers in their own
    // order, a Latin word in a Persian line with one space on each side.
    struct Case {
        const char* what;
        QString typed, shown;
    };
    const QString file = QString::fromUtf16(u"فایل"), attached = QString::fromUtf16(u"پیوست");
    // In the mixed case the field keeps the typed order while the copy is in visual order: the
    // last Persian word stands at the left, then PDF, then the first word.
    const Case cases[] = {
        {"a hyphenated Latin name", QStringLiteral("Test-XJ"), QStringLiteral("Test-XJ")},
        {"Latin words and a number", QStringLiteral("Core i7, 2024"), QStringLiteral("Core i7, 2024")},
        {"a Latin word inside Persian", file + QStringLiteral(" PDF ") + attached,
         Unicode(true).toUnicode(attached) + QStringLiteral(" PDF ") + Unicode(true).toUnicode(file)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The field is shared by all the cases, and its text is loaded into the editor on opening,
        // so the previous case's text has to go first.
        field->setText(QString());
        auto in = FarsiInputCorrection::setUp(field.get(), QString(), true, true, false, false, true, false);
        clickDisplay(*in);
        type(c.typed);
        stage->setFocus(nullptr);
        tick();
        EXPECT_EQ(field->text(), c.typed);
        EXPECT_EQ(in->displayField()->text(), c.shown);
        in->unLoad();
    }
}

TEST_F(InputTest, AFieldSetUpAgainWhileItsTapIsHandledOpensItsNewEditor) {
    // A page that sets the second field up afresh whenever the first one's edit ends: the tap on
    // the second field ends that edit, and the editor it was opening is replaced meanwhile.
    auto second = pageField(false, 100);
    auto first = FarsiInputCorrection::setUp(field.get(), QString(), true, true, false, false, true, false);
    auto old = FarsiInputCorrection::setUp(second.get(), QString(), true, true, false, false, true, false);
    Ref<FarsiInputCorrection> fresh;
    // Runs while the click on the second field is still being handled, and setting up that field
    // again detaches the editor that took the click.
    field->addEventListener(Event::CLOSE, [&](Event&) {
        fresh = FarsiInputCorrection::setUp(second.get(), QString(), true, true, false, false, true, false);
    });
    clickDisplay(*first);
    type(QStringLiteral("a"));
    // One click sets off the whole chain: the first edit ends, its close event creates fresh, and
    // fresh must be left open with the focus although nobody clicked its own copy.
    clickDisplay(*old);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->isEditing());
    EXPECT_TRUE(fresh->nativeEditor()->hasFocus()) << "the keys go to the field tapped";
    type(QStringLiteral("b"));
    stage->setFocus(nullptr);
    tick();
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    // Had the focus stayed with the replaced editor, "b" would not have reached the field.
    EXPECT_EQ(second->text(), QStringLiteral("b"));
}

TEST_F(InputTest, ListeningAllTheTimeWritesEachKeystrokeWithArabicLettersForSearch) {
    auto in = FarsiInputCorrection::setUp(field.get());
    // The page can open the editor by sending this event to its field, without a click on the
    // copy.
    field->dispatchEvent(make<Event>(FarsiInputCorrection::FOCUS_IN));
    ASSERT_TRUE(in->isEditing());
    type(u16({0x06A9, 0x06CC, 0x06F3}));  // keheh, Farsi yeh, Persian three
    // Each key gives one change event holding the whole text so far. Keheh is written as Arabic
    // kaf, Farsi yeh as Arabic yeh and the Persian three as "3".
    EXPECT_EQ(heard, (QStringList{u"change:"_qs + u16({0x0643}), u"change:"_qs + u16({0x0643, 0x064A}),
                                  u"change:"_qs + u16({0x0643, 0x064A}) + u"3"_qs}));
    heard.clear();
    // Leaving stores the editor's text with the digits corrected only.
    stage->setFocus(nullptr);
    tick();
    // The letters are the typed ones again, so the last change a page hears differs from the one
    // sent at the last keystroke.
    const QString stored = u16({0x06A9, 0x06CC}) + QStringLiteral("3");
    EXPECT_EQ(heard, (QStringList{u"change:"_qs + stored, u"close:"_qs + stored}));
}

// The return key ends a one-line edit but only breaks the line in a multi-line one, where the
// separate done key ends it.
TEST_F(InputTest, ReturnKeyEndsEditingAndCallsDoneOneTickLater) {
    struct Case {
        const char* name;
        bool multiline;
        unsigned keyCode;
        bool ends;
    };
    const Case cases[] = {
        {"enter, one line", false, 13, true},
        {"enter, several lines", true, 13, false},
        {"done key, several lines", true, 16777230, true},
    };
    for (const Case& k : cases) {
        auto f = pageField(k.multiline, 300);
        rt::Value calledWith;
        int calls = 0;
        // The trailing 1 is the declared parameter count. It decides the call: with 1 the function
        // receives the page's field, with 0 it receives nothing.
        auto done = rt::Function::of([&](const std::vector<rt::Value>& args) {
            ++calls;
            calledWith = args.empty() ? rt::Value() : args[0];
            return rt::Value();
        }, 1);
        auto in = FarsiInputCorrection::setUp(f.get(), QString(), true, true, false, false, true, false,
                                              QString(), done);
        f->dispatchEvent(make<Event>(FarsiInputCorrection::FOCUS_IN));
        type(QStringLiteral("ab"));
        // Only the return key carries a character; the done key is recognised by its code alone.
        key(k.keyCode, k.keyCode == 13 ? QStringLiteral("\r") : QString());
        EXPECT_EQ(calls, 0) << k.name << ": done waits for the timer";
        rt::Clock::advance(2);
        tick();
        EXPECT_EQ(calls, k.ends ? 1 : 0) << k.name;
        EXPECT_EQ(in->isEditing(), !k.ends) << k.name;
        if (k.ends) {
            // (The multi-line editor keeps the break its own return key typed.)
            EXPECT_TRUE(f->text().startsWith(QStringLiteral("ab"))) << k.name;
            EXPECT_EQ(calledWith.ref<rt::TextField>().get(), f.get()) << k.name;
        }
        in->unLoad();
    }

    // A done function without parameters is called without arguments.
    int bare = -1;
    auto in = FarsiInputCorrection::setUp(field.get(), QString(), true, true, false, false, true, false, QString(),
                                          rt::Function::of([&](const std::vector<rt::Value>& a) {
                                              bare = int(a.size());
                                              return rt::Value();
                                          }, 0));
    field->dispatchEvent(make<Event>(FarsiInputCorrection::FOCUS_IN));
    key(13, QStringLiteral("\r"));
    rt::Clock::advance(2);
    EXPECT_EQ(bare, 0);
}

TEST_F(InputTest, OpeningOneEditorClosesTheOtherAndASecondEditorReplacesTheFirst) {
    auto other = pageField(false, 200);
    auto a = FarsiInputCorrection::setUp(field.get());
    auto b = FarsiInputCorrection::setUp(other.get());
    clickDisplay(*a);
    type(QStringLiteral("hi"));
    clickDisplay(*b);
    EXPECT_FALSE(a->isEditing());
    EXPECT_TRUE(b->isEditing());
    EXPECT_EQ(field->text(), QStringLiteral("hi"));

    // Another editor on the same field detaches the first: its display copy goes.
    const Ref<rt::TextField> firstCopy(a->displayField());
    auto again = FarsiInputCorrection::setUp(field.get());
    // The Ref taken above keeps the removed copy alive, so its parent can still be read.
    EXPECT_EQ(firstCopy->parent(), nullptr);
    EXPECT_EQ(a->nativeEditor(), nullptr);
    EXPECT_NE(again->displayField(), nullptr);

    // Taking the field off the stage detaches; putting it back attaches afresh.
    stage->removeChild(field.get());
    // Detaching also restores the field's alpha, or the page's text would stay invisible with no
    // copy drawn over it. The same object attaches again later, without another setUp.
    EXPECT_EQ(again->displayField(), nullptr);
    EXPECT_EQ(field->alpha(), 1);
    stage->addChild(field.get());
    EXPECT_NE(again->displayField(), nullptr);
    EXPECT_EQ(field->alpha(), 0);
}

TEST_F(InputTest, APlaceholderIsShownPaleAndTheValueStartsEmpty) {
    field->setText(QStringLiteral("hint"));
    field->setTextColor(0x000000);
    auto in = FarsiInputCorrection::setUp(field.get(), QString(), false, true, true);
    // The text present at setUp is taken as the hint: it moves to the copy, and the field's own
    // value becomes empty.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(in->displayField()->text(), QStringLiteral("hint"));
    EXPECT_EQ(in->displayField()->textColor(), 0x7F7F7Fu);
    // Each channel moves half way to white, rounded down: 00 gives 7F, FF stays FF, and 80 gives
    // BF, since (128 + 255) / 2 is 191.
    EXPECT_EQ(FarsiInputCorrection::grayScale(0x00FF80), 0x7FFFBFu);
}

TEST_F(InputTest, OnlyNativeModeFollowsTheFieldAndHidesWhileCovered) {
    field->setText(QStringLiteral("a\nb"));
    auto in = FarsiInputCorrection::setUp(field.get(), QString(), true, true, false, true);
    EXPECT_EQ(in->displayField(), nullptr);
    // Without a display copy the editor itself shows the text, so it is visible before any click.
    ASSERT_TRUE(in->nativeEditor()->visible());
    // The page changes its value: the editor shows it.
    field->setText(QStringLiteral("new"));
    field->dispatchEvent(make<Event>(Event::CHANGE));
    EXPECT_EQ(in->nativeEditor()->text(), QStringLiteral("new"));

    // A pop-up over the field hides the editor at the next frame; it comes back when it goes.
    auto popup = make<rt::Sprite>();
    popup->graphics()->beginFill(0xFFFFFF);
    // Covers the whole 400 by 600 stage and is added last, so it lies above the field.
    popup->graphics()->drawRect(0, 0, 400, 600);
    stage->addChild(popup.get());
    tick();
    EXPECT_FALSE(in->nativeEditor()->visible());
    stage->removeChild(popup.get());
    tick();
    EXPECT_TRUE(in->nativeEditor()->visible());
}

TEST(FarsiInputCorrectionText, NativeLineBreaksAndTheDebugForm) {
    // Either kind of break becomes the pair "\n\r", so the five characters here turn into seven.
    EXPECT_EQ(FarsiInputCorrection::correctNativeNewLines(QStringLiteral("a\nb\rc")), QStringLiteral("a\n\rb\n\rc"));
    EXPECT_EQ(FarsiInputCorrection::visualString(QStringLiteral("a b\t\r\n")),
              QStringLiteral("a[SPACE]b[TAB][NEWLINE R][NEWLINE N]"));
}
