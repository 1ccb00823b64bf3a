// A pop-up window on the virtual clock: opening and closing by frames with one event each, the
// result callback and dispatch, contents replaced while open, auto-close, the back key, the
// background, the close mark, and two windows open at once.
#include <gtest/gtest.h>

#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuDispatcher.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/time/Clock.h"
#include "support/PopupTestSupport.h"

using poptest::backTitle;
using poptest::noTitle;

namespace {

struct PopWindowTest : poptest::PopupTest {
    void SetUp() override {
        PopupTest::SetUp();
        window = makeWindow(QStringLiteral("PopMenu3"));
        // A fatal failure in SetUp keeps the test body from running, and the next line already
        // dereferences the window.
        ASSERT_TRUE(window);
        heard.listen(window->popDispatcher.get());
    }
    // The list is taken by value, so a caller can pass a named vector several times, as the panel
    // test does with its long list, and each content gets its own copy.
    static rt::Ref<PopMenuContent> buttons(std::vector<rt::Value> list, const QString& text = QStringLiteral("متن")) {
        return rt::make<PopMenuContent>(text, nullptr, std::move(list));
    }
    static rt::Value data(const QString& title, uint32_t frame = 1, const rt::Value& id = rt::Value(),
                          bool selectable = true) {
        return rt::Value(rt::make<PopButtonData>(title, frame, id, selectable));
    }
    PopMenuContenDisplay& column() { return *window->myContent; }
    // Returns with the window fully open: one tick per frame is at least enough to reach the last
    // one. The callback comes before autoClose here, the reverse of popUp2, and the default 0
    // means no auto-close.
    void open(const rt::Ref<PopMenuContent>& content, PopMenu::OnButton onButton = nullptr, double autoClose = 0) {
        window->popUp2(QStringLiteral("عنوان"), nullptr, content, autoClose, std::move(onButton));
        roottest::tick(window->totalFrames());
    }

    rt::Ref<PopMenu> window;
    poptest::Heard heard;
};

}  // namespace

TEST_F(PopWindowTest, OpensInOneTickPerFrameAndClosesAtThreeFramesPerTickWithOneEventEach) {
    const int N = window->totalFrames();
    ASSERT_GE(N, 4);
    EXPECT_FALSE(window->visible());
    window->popUp2(QStringLiteral("عنوان"), nullptr, buttons({rt::Value(QStringLiteral("a"))}));
    EXPECT_TRUE(window->visible());
    EXPECT_TRUE(window->show);
    // Opening starts on frame 1, so the last frame is reached after N - 1 ticks. With N = 10,
    // eight ticks lead to frame 9 and the ninth to frame 10, where the event is due.
    roottest::tick(N - 2);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_SHOWS), 0);
    roottest::tick();
    EXPECT_EQ(window->currentFrame(), N);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_SHOWS), 1) << "the tick that reaches the last frame";
    roottest::tick(5);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_SHOWS), 1);

    window->close();
    EXPECT_FALSE(window->show);
    // The N - 1 frames back to frame 1 are divided by three and rounded up. With N = 10 this is 8
    // / 3 + 1 = 3 ticks, by frames 10, 7, 4, 1; with N = 11 it is 4, the last step being shorter.
    const int ticksToClose = (N - 2) / 3 + 1;
    roottest::tick(ticksToClose - 1);
    EXPECT_TRUE(window->visible());
    roottest::tick();
    EXPECT_FALSE(window->visible());
    EXPECT_EQ(heard.count(PopMenuEvent::POP_CLOSED), 1);
    EXPECT_TRUE(column().buttonList.empty()) << "the closed window empties its column";
    roottest::tick(5);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_CLOSED), 1);

    window->close();  // a closed window asked to close reports once more and empties again
    roottest::tick();
    EXPECT_EQ(heard.count(PopMenuEvent::POP_CLOSED), 2);
}

TEST_F(PopWindowTest, ATapReportsTheButtonToTheCallbackBeforeTheDispatchWithTheFieldMarker) {
    QStringList order;
    window->popDispatcher->addEventListener(PopMenuEvent::POP_BUTTON_SELECTED, [&](rt::Event&) { order << u"dispatch"_qs; });
    rt::Ref<PopMenuEvent> got;
    // The empty title makes a spacer: it shows no button but keeps its place in the list. The
    // second entry therefore reports 1 although it is the first button on screen.
    open(buttons({rt::Value(QStringLiteral("")), rt::Value(QStringLiteral("دوم")),
                  data(QStringLiteral("سوم"), 1, rt::Value(QStringLiteral("three")))}),
         [&](PopMenuEvent& e) {
             order << u"callback"_qs;
             // Holding a reference keeps the event alive after the callback returns, so that its
             // fields can be checked once the tap is over.
             got = rt::Ref<PopMenuEvent>(&e);
             EXPECT_FALSE(window->show) << "the window is already closing";
         });
    const auto shown = poptest::buttonsOf(column());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(column().buttonList.size(), 3u) << "a null entry for the spacer";
    roottest::tap(shown[0]);
    EXPECT_EQ(order, (QStringList{u"callback"_qs, u"dispatch"_qs}));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->buttonID.strictEquals(rt::Value(1))) << "a plain title reports its position, spacers counted";
    EXPECT_EQ(got->buttonTitle, QStringLiteral("دوم"));
    EXPECT_EQ(got->field->get(QStringLiteral("0")).toString(), PopMenuEvent::FIELD_MARKER);
    EXPECT_FALSE(got->bubbles());

    // These descriptions cover the other two identifier cases of a tap: an id that was given is
    // reported as it is, and a missing one is not replaced by position or title.
    open(buttons({data(QStringLiteral("چهارم"), 1, rt::Value(QStringLiteral("four"))), data(QStringLiteral("پنجم"))}),
         [&](PopMenuEvent& e) { got = rt::Ref<PopMenuEvent>(&e); });
    roottest::tap(poptest::buttonsOf(column())[0]);
    EXPECT_EQ(got->buttonID.toString(), QStringLiteral("four"));
    open(buttons({data(QStringLiteral("پنجم"))}), [&](PopMenuEvent& e) { got = rt::Ref<PopMenuEvent>(&e); });
    roottest::tap(poptest::buttonsOf(column())[0]);
    EXPECT_TRUE(got->buttonID.isUndefined()) << "a description without id reports undefined, not its title";
}

TEST_F(PopWindowTest, ACallbackThatOpensTheWindowAgainKeepsItOpenWithoutEvents) {
    // The callback runs when show is already false, so popUp2 is called here on a window that has
    // begun to close. It has to turn the closing round before the frames run back to the first
    // one.
    open(buttons({rt::Value(QStringLiteral("بله"))}), [&](PopMenuEvent&) {
        window->popUp2(QStringLiteral("صبر"), nullptr, buttons({}, QStringLiteral("لطفا صبر کنید")));
    });
    // Drops the POP_SHOWS of the first opening, so the zero counts below speak only of what
    // follows the tap.
    heard.events.clear();
    roottest::tap(poptest::buttonsOf(column())[0]);
    roottest::tick(10);
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(window->currentFrame(), window->totalFrames());
    EXPECT_EQ(heard.count(PopMenuEvent::POP_CLOSED), 0);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_SHOWS), 0);
}

TEST_F(PopWindowTest, ANewContentOnAnOpenWindowReplacesContentAndCallbackAndTheOldCallbackIsNeverCalled) {
    int first = 0, second = 0;
    open(buttons({rt::Value(QStringLiteral("a"))}), [&](PopMenuEvent&) { ++first; }, 3000);
    heard.events.clear();
    window->popUp2(QStringLiteral("دوم"), PopMenuTypes::CAUTION(), buttons({rt::Value(QStringLiteral("b"))}), 0,
                   [&](PopMenuEvent&) { ++second; });
    roottest::tick(3);
    EXPECT_EQ(heard.events, QStringList()) << "neither shown nor closed again";
    EXPECT_EQ(window->menuIconMC->currentFrame(), 2);
    // The first content asked to close after 3000 ms. Advancing by 5000 passes that moment, so a
    // timer left running from it would close the window here.
    rt::Clock::advance(5000);
    EXPECT_TRUE(window->show) << "the new content has no auto-close";
    roottest::tap(poptest::buttonsOf(column())[0]);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PopWindowTest, AutoCloseClosesWithoutAResultAndAClosedWindowIsNeverClosedTwice) {
    int results = 0;
    window->popUp2(QStringLiteral("عنوان"), nullptr, buttons({rt::Value(QStringLiteral("a"))}), 3000,
                   [&](PopMenuEvent&) { ++results; });
    // Stops 10 ms short of the 3000 ms limit; the next advance brings the total to 3010. At that
    // point show is already false, but POP_CLOSED comes only once the closing frames have run.
    rt::Clock::advance(2990);
    EXPECT_TRUE(window->show);
    rt::Clock::advance(20);
    EXPECT_FALSE(window->show);
    roottest::tick(4);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_CLOSED), 1);

    // A button closes the window before its auto-close: the timer is stopped with it.
    open(buttons({rt::Value(QStringLiteral("a"))}), [&](PopMenuEvent&) { ++results; }, 3000);
    // The tap gives the one result of the whole test, since the auto-closed opening above reported
    // none. The 5000 ms that follow would bring a third POP_CLOSED if the timer had outlived the
    // tap.
    roottest::tap(poptest::buttonsOf(column())[0]);
    rt::Clock::advance(5000);
    roottest::tick(4);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(heard.count(PopMenuEvent::POP_CLOSED), 2) << "one close per opening";
}

TEST_F(PopWindowTest, TheBackKeyChoosesTheBackTitledButtonEvenAnInvisibleOneOrIsSwallowed) {
    rt::Ref<PopMenuEvent> got;
    auto keep = [&](PopMenuEvent& e) { got = rt::Ref<PopMenuEvent>(&e); };
    open(buttons({rt::Value(QStringLiteral("a")), rt::Value(backTitle())}), keep);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK)) << "an open window takes the key";
    ASSERT_TRUE(got);
    EXPECT_EQ(got->buttonTitle, backTitle());
    // This differs from a tap: a tapped plain title reports its position, which would be 1 here,
    // while the back key reports the title text.
    EXPECT_EQ(got->buttonID.toString(), backTitle()) << "a plain title is its own identifier here";
    EXPECT_FALSE(window->show);

    // Cleared before each new opening, so that a result found afterwards cannot be the one left
    // from the step before.
    got = nullptr;
    // The button has frame 0, cannot be selected and has no id. The search for the back title must
    // therefore go through the content's entries and not the buttons on screen, and the missing id
    // arrives as null, where a tap would report undefined.
    open(buttons({data(backTitle(), 0, rt::Value(), false), rt::Value(QStringLiteral("a"))}), keep);
    EXPECT_EQ(poptest::buttonsOf(column()).size(), 1u) << "frame 0 shows no button";
    // PAGE_UP is handled like BACK, so both keys have to stay in step when the key handling is
    // changed.
    EXPECT_FALSE(roottest::key(rt::Keyboard::PAGE_UP));
    ASSERT_TRUE(got) << "the back key still finds it";
    EXPECT_TRUE(got->buttonID.isNull());

    got = nullptr;
    open(buttons({rt::Value(QStringLiteral("a"))}), keep);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK)) << "swallowed";
    EXPECT_FALSE(got);
    EXPECT_TRUE(window->show);
    window->close();
    roottest::tick(4);
    EXPECT_TRUE(roottest::key(rt::Keyboard::BACK)) << "a closed window leaves the key to the others";
}

TEST_F(PopWindowTest, ATapOnTheBackgroundActsAsTheBackKey) {
    rt::Ref<PopMenuEvent> got;
    open(buttons({rt::Value(backTitle())}), [&](PopMenuEvent& e) { got = rt::Ref<PopMenuEvent>(&e); });
    // The point lies on the background and not on the panel or a button, so the result can come
    // only from the background's own handling.
    stage->sendMouseDown(384, 20);
    stage->sendMouseUp(384, 20);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->buttonTitle, backTitle());
}

TEST_F(PopWindowTest, TheCloseMarkShowsForANoButtonAndReportsIt) {
    open(buttons({rt::Value(QStringLiteral("a"))}));
    EXPECT_FALSE(window->cancelButton->visible());
    rt::Ref<PopMenuEvent> got;
    // The mark stands in for the button with the no title: a tap on it reports that button's title
    // and its id 9, and closes the window like a tap on the button.
    open(buttons({rt::Value(QStringLiteral("بله")), data(noTitle(), 1, rt::Value(9))}),
         [&](PopMenuEvent& e) { got = rt::Ref<PopMenuEvent>(&e); });
    ASSERT_TRUE(window->cancelButton->visible());
    roottest::tap(window->cancelButton.get());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->buttonTitle, noTitle());
    EXPECT_EQ(got->buttonID.toString(), QStringLiteral("9"));
    EXPECT_FALSE(window->show);
}

TEST_F(PopWindowTest, ThePanelFollowsWhatTheColumnShowsBetweenItsDrawnHeightAnd600) {
    ASSERT_TRUE(window->backMC);
    EXPECT_EQ(window->backMinH, 300);
    std::vector<rt::Value> many;
    for (int i = 0; i < 20; ++i) many.emplace_back(QStringLiteral("مورد %1").arg(i));
    struct Case {
        const char* what;
        rt::Ref<PopMenuContent> content;
        double fixedVisibleHeight;  // NaN: the column's own
        double panel;
    };
    // The panel is 50 higher than the part of the column that shows, kept between 300 and 600. A
    // column of 400 gives 450; one of 800 would give 850 and is cut to 600.
    const Case cases[] = {
        {"a short text keeps the panel as drawn", buttons({}, QStringLiteral("کوتاه")), NAN, 300},
        {"a long list in the column as drawn shows its visible part only", buttons(many), NAN, 300},
        {"a column 400 high shows 400 of the list", buttons(many), 400, 450},
        {"a column 800 high is cut at 600", buttons(many), 800, 600},
    };
    for (const Case& c : cases) {
        // The height is set before the content is opened, because the panel is measured from the
        // column when the content is laid out. NaN goes back to the column's own height, which
        // also undoes the case before.
        column().setHeight(c.fixedVisibleHeight);
        open(c.content);
        EXPECT_EQ(window->backMC->height(), c.panel) << c.what;
    }
    column().setHeight(NAN);
}

TEST_F(PopWindowTest, WithTwoWindowsOpenEachKeepsItsCallbackAndCloseMarkAndTheBackKeyGoesToTheTopOne) {
    auto other = makeWindow(QStringLiteral("PopMenu3"));
    QStringList got;
    // The no buttons carry id 1 in this window and 2 in the other, and each callback adds its own
    // prefix, so a result sent to the wrong callback or taken from the wrong close mark shows in
    // the list.
    open(buttons({rt::Value(QStringLiteral("a")), rt::Value(backTitle()), data(noTitle(), 1, rt::Value(1))}),
         [&](PopMenuEvent& e) { got << u"first:"_qs + e.buttonID.toString(); });
    other->popUp2(QStringLiteral("دوم"), nullptr, buttons({rt::Value(backTitle()), data(noTitle(), 1, rt::Value(2))}), 0,
                  [&](PopMenuEvent& e) { got << u"second:"_qs + e.buttonID.toString(); });
    roottest::tick(10);
    // The window opened last is on top and takes the back key.
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(got, (QStringList{u"second:"_qs + backTitle()}));
    EXPECT_TRUE(window->show);
    roottest::tick(4);

    // Opened again, the second window records its own close mark; the first keeps its own.
    other->popUp2(QStringLiteral("دوم"), nullptr, buttons({data(noTitle(), 1, rt::Value(2))}), 0,
                  [&](PopMenuEvent& e) { got << u"second:"_qs + e.buttonID.toString(); });
    roottest::tick(10);
    roottest::tap(other->cancelButton.get());
    roottest::tick(4);
    // The first window has stayed open through both closings of the second. Its mark must still
    // report id 1 to its own callback, although the second window has set its mark twice since.
    roottest::tap(window->cancelButton.get());
    EXPECT_EQ(got, (QStringList{u"second:"_qs + backTitle(), u"second:2"_qs, u"first:1"_qs}));
}

TEST_F(PopWindowTest, AWindowTakenOffItsStageAndLetGoOfIsFreed) {
    rt::Ref<PopMenu> other = rt::ClassRegistry::create(QStringLiteral("PopMenu3")).cast<PopMenu>();
    ASSERT_TRUE(other);
    stage->addChild(other.get());
    // The window goes through a full opening and closing first, so that whatever it registers
    // while in use must also have let go of it by the end.
    other->popUp2(QStringLiteral("عنوان"), nullptr, buttons({rt::Value(backTitle())}), 0, nullptr);
    roottest::tick(other->totalFrames());
    EXPECT_EQ(other->currentFrame(), other->totalFrames()) << "it opens while on the stage";
    other->close();
    roottest::tick(4);
    stage->removeChild(other.get());
    // The weak reference is taken while the window is still held. Once the stage has dropped it,
    // `other` is the last strong reference in this test, and clearing that must free the window.
    rt::WeakRef<PopMenu> gone(other.get());
    other = nullptr;
    roottest::tick(1);
    EXPECT_TRUE(gone.expired());
}
