// The native editor: typing and its events, the keys it keeps from the application, the focus,
// line breaks, input limits, input-method text and its place above the display list.
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QWindow>

#include "../display/DisplayTestSupport.h"
#include "TextTestSupport.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/FocusEvent.h"
#include "runtime/text/SoftKeyboardEvent.h"
#include "runtime/text/StageText.h"
#include "runtime/text/StageTextInitOptions.h"
#include "runtime/text/TextConstants.h"
#include "runtime/time/Clock.h"

using displaytest::makeStage;
using rt::Keyboard;
using rt::make;
using rt::Ref;
using rt::StageText;

namespace {

// Waits for the next frame by advancing the clock in steps of 1 until the frame count changes, so
// the caller needn't know how long a frame lasts. The loop ends only because an advancing clock
// sooner or later counts a frame.
void tick() {
    const quint64 start = rt::Clock::frameCount();
    while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
}

// Googletest builds a new fixture for each test, so the stage and the journal start fresh every
// time. The journal is shared by the editors that editor() makes, which puts their events in one
// order across editors; tests clear it before the step they look at.
struct Editor : ::testing::Test {
    Ref<rt::Stage> stage = makeStage(400, 300);
    QStringList journal;

    // Makes an editor that is on the stage, 200 wide and 40 high from (10, y), and writes its
    // events to the journal as "name:type". The listeners hold the fixture's this and a copy of
    // the name, so the fixture must outlive the events.
    Ref<StageText> editor(bool multiline = false, const QString& name = u"e"_qs, double y = 10) {
        auto e = make<StageText>(make<rt::StageTextInitOptions>(multiline).get());
        e->setStage(stage.get());
        e->setViewPort(rt::Rectangle(10, y, 200, 40));
        e->setFontSize(20);
        for (const QString& type : {rt::Event::CHANGE, rt::FocusEvent::FOCUS_IN, rt::FocusEvent::FOCUS_OUT,
                                    rt::SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE,
                                    rt::SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE})
            e->addEventListener(type, [this, name](rt::Event& ev) { journal << name + u':' + ev.type(); });
        // Key events are registered apart from the others because their entries add the key code,
        // as in "e:keyDown#8". The cast below holds only for keyboard events, so no other type may
        // join this list.
        for (const QString& type : {rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::KEY_UP})
            e->addEventListener(type, [this, name](rt::Event& ev) {
                journal << name + u':' + ev.type() + u'#' +
                               QString::number(static_cast<rt::KeyboardEvent&>(ev).keyCode);
            });
        return e;
    }

    /// A key pressed and released on the stage, as the window sends it.
    void key(unsigned keyCode, const QString& text = QString()) {
        // A key without text, such as BACKSPACE, carries the character code 0. Otherwise the code
        // is the first UTF-16 unit of the text.
        const unsigned charCode = text.isEmpty() ? 0 : text[0].unicode();
        stage->sendKeyDown(keyCode, charCode, text);
        stage->sendKeyUp(keyCode, charCode, text);
    }
    // Letters go out under the code of their upper case with the text as written: "d" is key 68
    // with the text "d". Persian letters have no case, so U+0633 keeps its own code, 1587. Each
    // character is a full press and release, so one character can cause a keyDown, a change and a
    // keyUp.
    void type(const QString& text) {
        for (QChar c : text) key(c.isLetter() ? c.toUpper().unicode() : c.unicode(), QString(c));
    }
    void press(double x, double y) {
        stage->sendMouseDown(x, y);
        stage->sendMouseUp(x, y);
    }
};

}  // namespace

// Walks one editor through focus, typing, deleting, a replaced selection and a prevented key. Each
// step builds on the text and the caret left by the one before, so the steps can't be reordered.
TEST_F(Editor, TypingEditsLogicalTextAndEachEditDispatchesChange) {
    auto e = editor();
    e->setText(u"ab"_qs);
    EXPECT_TRUE(journal.isEmpty()) << "text set by code is no edit";
    e->assignFocus();
    EXPECT_EQ(journal, (QStringList{u"e:focusIn"_qs, u"e:softKeyboardActivate"_qs}));
    EXPECT_EQ(e->selectionActiveIndex(), 2) << "the caret starts after the text";
    journal.clear();

    type(u"\u0633\u0644"_qs);  // two Persian letters, in the order typed
    EXPECT_EQ(e->text(), u"ab\u0633\u0644"_qs);
    // The journal also holds the key events here, so the changes are counted instead of comparing
    // the whole list: two letters, two changes.
    EXPECT_EQ(journal.count(u"e:change"_qs), 2);
    EXPECT_TRUE(journal.contains(u"e:keyUp#1603"_qs) || journal.filter(u"keyUp"_qs).size() == 2);

    journal.clear();
    key(Keyboard::BACKSPACE);
    EXPECT_EQ(e->text(), u"ab\u0633"_qs);
    // The change stands between keyDown and keyUp: the edit is made on the press, after the
    // KEY_DOWN listeners were heard. That order is what lets a listener prevent the edit.
    EXPECT_EQ(journal, (QStringList{u"e:keyDown#8"_qs, u"e:change"_qs, u"e:keyUp#8"_qs}));

    e->selectRange(1, 1);
    type(u"X"_qs);
    EXPECT_EQ(e->text(), u"aXb\u0633"_qs);
    // The end of the range is not included. In "aXb" and the Persian letter, 0 to 2 covers "aX",
    // so typing Y leaves "Yb" and the letter.
    e->selectRange(0, 2);
    type(u"Y"_qs);
    EXPECT_EQ(e->text(), u"Yb\u0633"_qs) << "typing replaces the selection";

    // A listener that prevents the key's default keeps it from editing.
    e->addEventListener(rt::KeyboardEvent::KEY_DOWN, [](rt::Event& ev) { ev.preventDefault(); });
    type(u"Z"_qs);
    EXPECT_EQ(e->text(), u"Yb\u0633"_qs);
}

TEST_F(Editor, KeysTheEditorTakesNeverReachTheApplicationsKeyListeners) {
    QStringList heard;
    auto* app = rt::NativeApplication::nativeApplication();
    // The application object is reached through a static call and is not the fixture's own, and
    // this listener holds a reference to the local list. The handle is kept so that the listener
    // can be removed before the list goes away.
    const auto handle = app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& ev) {
        heard << QString::number(static_cast<rt::KeyboardEvent&>(ev).keyCode);
    });
    stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& ev) {
        heard << u"stage"_qs + QString::number(static_cast<rt::KeyboardEvent&>(ev).keyCode);
    });

    auto e = editor();
    e->setText(u"abc"_qs);
    e->assignFocus();
    // The text goes from "abc" to "ab" and then "abd". LEFT moves the caret without changing the
    // text, and ENTER adds nothing because the editor has a single line.
    key(Keyboard::BACKSPACE);
    type(u"d"_qs);
    key(Keyboard::LEFT);
    key(Keyboard::ENTER);
    EXPECT_TRUE(heard.isEmpty()) << heard.join(u' ').toStdString();
    EXPECT_EQ(e->text(), u"abd"_qs);

    key(Keyboard::MENU);  // the device keeps its menu key for the application
    // A key the editor leaves alone is heard by the application first and by the stage second,
    // once each.
    EXPECT_EQ(heard, (QStringList{QString::number(Keyboard::MENU), u"stage"_qs + QString::number(Keyboard::MENU)}));
    heard.clear();

    // The back key closes the keyboard and ends the editing; it does not step back.
    key(Keyboard::BACK);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_FALSE(e->hasFocus());
    // Checks just the last entry, because the journal still holds the events of all the keys
    // before it.
    EXPECT_TRUE(journal.endsWith(u"e:softKeyboardDeactivate"_qs));

    // Without the focus, keys go to the application again.
    key(Keyboard::BACKSPACE);
    EXPECT_EQ(heard, (QStringList{u"8"_qs, u"stage8"_qs}));
    EXPECT_EQ(e->text(), u"abd"_qs);
    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, handle);
}

TEST_F(Editor, DroppingTheStageFocusInAKeyListenerEndsTheEditingBeforeAnyTimerRuns) {
    // The Persian input editor ends on Enter: its KEY_UP listener drops the stage's focus and
    // defers its done call by 1 ms; the focus-out that writes the text back must come first.
    auto e = editor();
    e->assignFocus();
    e->addEventListener(
        rt::KeyboardEvent::KEY_UP,
        [&](rt::Event& ev) {
            // The "a" typed before Enter releases a key too; without this check that release would
            // already end the editing.
            if (static_cast<rt::KeyboardEvent&>(ev).keyCode != Keyboard::ENTER) return;
            stage->setFocus(nullptr);
            rt::setTimeout([&] { journal << u"done"_qs; }, 1);
        },
        false, 1000);
    type(u"a"_qs);
    journal.clear();
    key(Keyboard::ENTER);
    rt::Clock::advance(5);
    // The focusOut follows the keyUp and stands before "done". The timer of 1 ms can't fire until
    // advance(5) moves the clock, so the editing has to end within the handling of the key itself.
    EXPECT_EQ(journal, (QStringList{u"e:keyDown#13"_qs, u"e:keyUp#13"_qs, u"e:focusOut"_qs,
                                    u"e:softKeyboardDeactivate"_qs, u"done"_qs}));
    EXPECT_EQ(e->text(), u"a"_qs) << "Enter in a single-line editor adds nothing";

    // Code elsewhere that drops the focus is noticed at the next frame.
    e->assignFocus();
    journal.clear();
    // No key is being handled this time, so there is nothing but the next frame to notice the
    // drop; tick() runs up to it.
    stage->setFocus(nullptr);
    tick();
    EXPECT_EQ(journal, (QStringList{u"e:focusOut"_qs, u"e:softKeyboardDeactivate"_qs}));
}

TEST_F(Editor, LineBreaksAreOneBreakEachAndReadBackAsCr) {
    auto e = editor(true);
    for (const QString& written : {u"a\rb"_qs, u"a\nb"_qs, u"a\r\nb"_qs, u"a\n\rb"_qs})
    {
        e->setText(written);
        EXPECT_EQ(e->text(), u"a\rb"_qs);
    }
    // This has to be read as two pairs of "\n\r". Taking "\r\n" in the middle as the pair would
    // leave a lone "\n" and a lone "\r" around it and give three breaks.
    e->setText(u"a\n\r\n\rb"_qs);  // two breaks as the Persian input editor writes them
    EXPECT_EQ(e->text(), u"a\r\rb"_qs);

    e->setText(u"x"_qs);
    e->assignFocus();
    key(Keyboard::ENTER);
    type(u"y"_qs);
    EXPECT_EQ(e->text(), u"x\ry"_qs) << "Enter breaks the line of a multi-line editor";
}

// The two editors lie at y 10 to 50 and 100 to 140, both at x 10 to 210. The presses below depend
// on these places.
TEST_F(Editor, OneEditorHasTheFocusAndLosesItToPressesOutsideHidingAndDisposal) {
    auto a = editor(false, u"a"_qs, 10);
    auto b = editor(false, u"b"_qs, 100);
    a->assignFocus();
    b->assignFocus();
    // The old editor is told of its whole end, keyboard included, before the new one hears
    // focusIn. A listener of b can therefore count on a being finished.
    EXPECT_EQ(journal, (QStringList{u"a:focusIn"_qs, u"a:softKeyboardActivate"_qs, u"a:focusOut"_qs,
                                    u"a:softKeyboardDeactivate"_qs, u"b:focusIn"_qs, u"b:softKeyboardActivate"_qs}));
    journal.clear();

    press(300, 250);  // on the stage, outside both
    EXPECT_EQ(journal, (QStringList{u"b:focusOut"_qs, u"b:softKeyboardDeactivate"_qs}));
    journal.clear();
    press(50, 30);  // inside a's view port
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(journal.first(), u"a:focusIn"_qs);

    a->setVisible(false);
    EXPECT_FALSE(a->hasFocus());
    a->assignFocus();
    EXPECT_FALSE(a->hasFocus()) << "a hidden editor takes no focus";
    a->setVisible(true);

    b->assignFocus();
    // Taking an editor off its stage ends its editing, just as hiding it did above.
    b->setStage(nullptr);
    EXPECT_FALSE(b->hasFocus());
    auto loose = make<StageText>();
    loose->assignFocus();
    EXPECT_FALSE(loose->hasFocus()) << "an editor on no stage takes no focus";

    a->assignFocus();
    a->dispose();
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(a->stage(), nullptr);
    // Disposal has already cleared the stage and the focus; setting a stage again must not bring
    // the editor back.
    a->setStage(stage.get());
    EXPECT_EQ(a->stage(), nullptr) << "a disposed editor stays off the stage";
}

TEST_F(Editor, LimitsApplyToTyping) {
    auto e = editor();
    e->setMaxChars(4);
    e->setText(u"123456"_qs);
    EXPECT_EQ(e->text(), u"123456"_qs) << "text set by code is not cut";
    e->setText(u"12"_qs);
    e->assignFocus();
    // Two characters are there and the limit is 4, so "3" and "4" go in and "5" is refused.
    type(u"345"_qs);
    EXPECT_EQ(e->text(), u"1234"_qs);

    // A limit of 0 means no limit, without which the four characters already there would block the
    // digits typed next.
    e->setMaxChars(0);
    e->setSoftKeyboardType(rt::SoftKeyboardType::NUMBER);
    // Of the four characters typed, "a" and "-" are refused, while "5" and the Persian six are
    // kept.
    type(u"a5\u06F6-"_qs);
    EXPECT_EQ(e->text(), u"12345\u06F6"_qs) << "a number keyboard takes digits, Persian ones included";

    e->setEditable(false);
    journal.clear();
    key(Keyboard::BACKSPACE);
    type(u"7"_qs);
    EXPECT_EQ(e->text(), u"12345\u06F6"_qs);
    EXPECT_FALSE(journal.contains(u"e:change"_qs));
}

// The window is not linked to the stage or the editor anywhere in this test. Its events must find
// the editor through the application, and they do so only while the editor has the focus.
TEST_F(Editor, InputMethodTextArrivesThroughTheWindowWhileTheEditorHasTheFocus) {
    QWindow window;
    auto e = editor();
    e->setText(u"ab"_qs);
    QInputMethodEvent composing(u"\u0633"_qs, {});
    QCoreApplication::sendEvent(&window, &composing);
    EXPECT_EQ(e->text(), u"ab"_qs) << "no focus, no input";

    e->assignFocus();
    // An input method asks this before it sends text: ImEnabled says whether the focused object
    // takes any.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(&window, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());

    QCoreApplication::sendEvent(&window, &composing);
    EXPECT_EQ(e->text(), u"ab"_qs) << "text being composed is not yet text";
    QInputMethodEvent commit;
    commit.setCommitString(u"\u0633\u0644\u0627\u0645"_qs);
    QCoreApplication::sendEvent(&window, &commit);
    EXPECT_EQ(e->text(), u"ab\u0633\u0644\u0627\u0645"_qs);
    // Four characters committed together are one edit and one change, unlike typed keys, which
    // give a change for each character.
    EXPECT_EQ(journal.count(u"e:change"_qs), 1);

    QInputMethodEvent replace;
    // The start is counted from the caret, so -2 with a length of 2 removes the last two of the
    // four committed letters before Z goes in.
    replace.setCommitString(u"Z"_qs, -2, 2);  // the two characters before the caret
    QCoreApplication::sendEvent(&window, &replace);
    EXPECT_EQ(e->text(), u"ab\u0633\u0644Z"_qs);
}

TEST_F(Editor, IsDrawnAboveTheDisplayListInsideItsViewPortOnly) {
    // The box fills the stage with pure red, whose red part is 255. A pixel with little red can
    // then come only from something drawn over the box.
    auto under = displaytest::box(0, 0, 400, 300, 0xFF0000);
    stage->addChild(under.get());
    auto e = editor();
    e->setViewPort(rt::Rectangle(20, 20, 150, 50));
    e->setFontSize(30);
    e->setText(u"\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627 \u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627"_qs);
    // Counts the pixels whose red part is below 100. QRect's right() and bottom() lie inside the
    // rectangle, hence the <=: QRect(20, 20, 150, 50) covers x 20 to 169.
    const auto darkIn = [](const QImage& img, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qRed(img.pixel(x, y)) < 100) ++n;
        return n;
    };
    QImage image = stage->renderImage().convertToFormat(QImage::Format_RGB32);
    if (!qEnvironmentVariableIsEmpty("DELMORA_KEEP_PICTURES")) image.save(QDir::temp().filePath(u"stagetext.png"_qs));
    EXPECT_GT(darkIn(image, QRect(20, 20, 150, 50)), 100) << "the text lies over the red display list";
    EXPECT_EQ(darkIn(image, QRect(171, 0, 229, 300)), 0) << "nothing is drawn past the view port";
    EXPECT_GT(darkIn(image, QRect(150, 20, 20, 50)), 10) << "a Persian line too long to fit shows its start, at the right";

    e->setVisible(false);
    image = stage->renderImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(darkIn(image, QRect(20, 20, 150, 50)), 0);

    // A press on the editor reaches the display list below too: the editor is never hit-tested.
    e->setVisible(true);
    int pressed = 0;
    under->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::Event&) { ++pressed; });
    // The same press must do both: the box below hears its MOUSE_DOWN and the editor takes the
    // focus.
    press(50, 40);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(e->hasFocus());
}

TEST_F(Editor, APasswordEditorDrawsDotsForItsText) {
    auto plain = editor();
    plain->setText(u"secret"_qs);
    const QImage shown = stage->renderImage();
    plain->setDisplayAsPassword(true);
    const QImage masked = stage->renderImage();
    EXPECT_EQ(plain->text(), u"secret"_qs);
    EXPECT_NE(shown, masked);
    plain->setText(u"sesame"_qs);
    // "sesame" has as many letters as "secret" but different shapes, so equal pictures show that
    // the drawing depends on the length alone.
    EXPECT_EQ(stage->renderImage(), masked) << "every six-letter secret looks the same";
}

TEST_F(Editor, AnInputTextFieldTakesTypingUpToItsMaxCharsAfterAPressFocusesIt) {
    auto f = texttest::field(u""_qs, 200);
    f->setType(rt::TextFieldType::INPUT);
    f->setMaxChars(3);
    stage->addChild(f.get());
    int changes = 0;
    stage->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });  // the change bubbles
    type(u"ab"_qs);
    EXPECT_EQ(f->text(), u""_qs) << "no typing before the field has the focus";

    press(20, 20);
    type(u"abcd"_qs);
    EXPECT_EQ(f->text(), u"abc"_qs);
    // Four letters were typed but the fourth was refused by the limit, and a refused key gives no
    // change.
    EXPECT_EQ(changes, 3);
    key(Keyboard::BACKSPACE);
    key(Keyboard::LEFT);
    // BACKSPACE leaves "ab" and makes room under the limit of 3; LEFT puts the caret between the
    // two letters, where X goes in.
    type(u"X"_qs);
    EXPECT_EQ(f->text(), u"aXb"_qs);
    key(Keyboard::ENTER);
    EXPECT_EQ(f->text(), u"aXb"_qs) << "single-line fields take no Enter";
}

TEST_F(Editor, AMultilineEditorWrapsItsLinesWithinTheViewPort) {
    auto e = editor(true);
    e->setViewPort(rt::Rectangle(20, 20, 300, 150));
    e->setFontSize(24);
    e->setTextAlign(rt::TextFormatAlign::RIGHT);
    e->setText(u"\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627 \u0627\u06CC\u0646 \u06CC\u06A9 \u0645\u062A\u0646 "
               "\u0641\u0627\u0631\u0633\u06CC \u0627\u0633\u062A \u0628\u0627 \u0686\u0646\u062F \u0648\u0627\u0698\u0647\n"
               "with English 123 \u0648 \u06F1\u06F2\u06F3"_qs);
    e->assignFocus();
    const QImage image = stage->renderImage().convertToFormat(QImage::Format_RGB32);
    if (!qEnvironmentVariableIsEmpty("DELMORA_KEEP_PICTURES")) image.save(QDir::temp().filePath(u"stagetext-multiline.png"_qs));
    // Counts the pixel rows of the view port, y 20 to 169, with at least one dark pixel from x0 up
    // to but not including x1. Grey is measured here because no red box lies below the text. The
    // inner loop stops at the first dark pixel, and the bool adds 0 or 1.
    const auto inkRows = [&](int x0, int x1) {
        int rows = 0;
        for (int y = 20; y < 170; ++y) {
            bool dark = false;
            for (int x = x0; x < x1 && !dark; ++x) dark = qGray(image.pixel(x, y)) < 100;
            rows += dark;
        }
        return rows;
    };
    EXPECT_GT(inkRows(20, 320), 60) << "three lines or more of text";
    // Looks at the last 20 columns of the view port, 300 to 319.
    EXPECT_GT(inkRows(300, 320), 30) << "right-aligned lines reach the right edge";
    EXPECT_EQ(inkRows(321, 400), 0) << "nothing past the view port";
}
