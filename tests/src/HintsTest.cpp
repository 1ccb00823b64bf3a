// The application's dialogs in the small window: a message that closes itself, a question whose
// yes alone answers, and a pick list with a search field.
#include <gtest/gtest.h>

#include "Hints.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "src/support/SoapTestSupport.h"
#include "src/support/WindowsTestSupport.h"
#include "support/PopupTestSupport.h"

using namespace soaptest;

namespace {
// Gives each case its own application windows and log capture. Both members outlive TearDown, as
// they are destroyed only after it returns, so hiding the dialog still finds its window, and the
// four frames after it let the closing run on while the window exists.
class HintsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Hints::hide();
        roottest::tick(4);
    }
    // Looks the content up at each call, so a case reads what its latest dialog put into the small
    // window. The content must exist, as the pointer is followed unchecked.
    PopMenuContenDisplay& column() { return *windows.small->myContent; }
    QString t(const char* key) { return Lang::t(QLatin1String(key)); }
    popuptest::AppWindows windows;
    LogCapture log;
};
}  // namespace

TEST_F(HintsTest, AHintShowsItsTextWithABackButtonAndClosesItselfAfterTwentySeconds) {
    Hints::show(QStringLiteral("سرور در دسترس نیست"));
    EXPECT_TRUE(Hints::isOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: سرور در دسترس نیست")));
    ASSERT_EQ(poptest::buttonsOf(column()).size(), 1u);
    EXPECT_EQ(poptest::buttonsOf(column())[0]->title, t("back"));
    // The limit is pinned from both sides: after 19999 milliseconds the hint must still be open,
    // and the one that completes 20000 must close it.
    rt::Clock::advance(19999);
    EXPECT_TRUE(Hints::isOpen());
    rt::Clock::advance(1);
    EXPECT_FALSE(Hints::isOpen());
}

TEST_F(HintsTest, AHintWithoutTimeStaysUntilHiddenAndANewOneReplacesTheOld) {
    Hints::show(QStringLiteral("first"), true, 1000);
    // The false leaves out the back button and the 0 sets no closing time, so only hide() or a
    // newer dialog ends this hint.
    Hints::show(QStringLiteral("second"), false, 0);
    rt::Clock::advance(60000);  // the first hint's close must not close the second
    EXPECT_TRUE(Hints::isOpen());
    EXPECT_TRUE(poptest::buttonsOf(column()).empty());
    Hints::hide();
    EXPECT_FALSE(Hints::isOpen());
}

TEST_F(HintsTest, OnlyYesAnswersAQuestionAndTheBackKeyAnswersNothing) {
    int yes = 0;
    Hints::ask(QStringLiteral("حذف"), QStringLiteral("حذف شود؟"), [&] { ++yes; });
    // Frames run before the tap, so that the window has had time to open and its buttons can be
    // hit.
    roottest::tick(10);
    roottest::tap(poptest::buttonTitled(column(), t("no")));
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(Hints::isOpen());

    Hints::ask(QStringLiteral("حذف"), QStringLiteral("حذف شود؟"), [&] { ++yes; });
    roottest::tick(10);
    // A false result means that the key was consumed, so it does not go on to the page behind the
    // question.
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK)) << "the window takes the key";
    EXPECT_TRUE(Hints::isOpen()) << "a question has no back button: the key is swallowed";
    roottest::tap(poptest::buttonTitled(column(), t("yes")));
    EXPECT_EQ(yes, 1);
}

TEST_F(HintsTest, APickListSearchesWithTheTypedTextAndReportsThePickedItem) {
    QString searched;
    QString picked;
    // One choice is a plain string, the other a button with an id of its own, 7, so that the
    // report can be told from the title.
    const std::vector<rt::Value> items{rt::Value(QStringLiteral("جهت اطلاع")),
                                       rt::Value(rt::make<PopButtonData>(QStringLiteral("جهت اقدام"), 2, rt::Value(7)))};
    Hints::selector(QStringLiteral("متن ارجاع"), QString(), items, [&](PopMenuEvent& e) { picked = e.buttonID.toString(); },
                    [&](const QString& text) { searched = text; });
    roottest::tick(10);
    const auto shown = poptest::buttonsOf(column());
    // Search, back and the two items make four buttons, with the items after the fixed ones.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]->title, t("search"));
    EXPECT_EQ(shown[1]->title, t("back"));
    ASSERT_EQ(column().field.size(), 1u);
    auto* search = dynamic_cast<PopField*>(column().field[0].get());
    ASSERT_TRUE(search);
    poptest::typeInto(search->textField(), QStringLiteral("اقدام"));
    roottest::tap(shown[0]);
    EXPECT_EQ(searched, QStringLiteral("اقدام"));

    // The same list without the last callback: the search button falls away with the field, which
    // moves back to index 0 and the second item to index 2. Tapping that one reports its id, "7".
    Hints::selector(QStringLiteral("متن ارجاع"), QString(), items, [&](PopMenuEvent& e) { picked = e.buttonID.toString(); });
    roottest::tick(10);
    EXPECT_TRUE(column().field.empty()) << "no search callback, no search field";
    ASSERT_EQ(poptest::buttonsOf(column()).size(), 3u);
    EXPECT_EQ(poptest::buttonsOf(column())[0]->title, t("back"));
    roottest::tap(poptest::buttonsOf(column())[2]);
    EXPECT_EQ(picked, QStringLiteral("7"));
    roottest::tap(poptest::buttonsOf(column())[1]);  // closing: taps no longer reach it
}

TEST_F(HintsTest, AWaitBoxShowsABusyIndicatorAndClosesAfterFortySecondsUnlessItCanBeCancelled) {
    Hints::pleaseWait();
    ASSERT_TRUE(Hints::isOpen());
    EXPECT_TRUE(dynamic_cast<PreLoaderDM*>(column().myDisplay.get())) << "the busy indicator under the text";
    EXPECT_TRUE(poptest::buttonsOf(column()).empty());
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_TRUE(Hints::isOpen()) << "no button: the back key is swallowed";
    // Again both sides of the limit: still open after 39999 milliseconds, closed by the next one.
    rt::Clock::advance(39999);
    EXPECT_TRUE(Hints::isOpen());
    rt::Clock::advance(1);
    EXPECT_FALSE(Hints::isOpen());

    int cancelled = 0;
    QString title;
    // Handing over a callback adds the back button and lifts the time limit. Tapping the button
    // closes the box and passes its title to the callback.
    Hints::pleaseWait([&](PopMenuEvent& e) { ++cancelled, title = e.buttonTitle; });
    roottest::tick(10);
    rt::Clock::advance(60000);
    EXPECT_TRUE(Hints::isOpen()) << "a wait that can be cancelled stays";
    ASSERT_EQ(poptest::buttonsOf(column()).size(), 1u);
    roottest::tap(poptest::buttonsOf(column())[0]);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(title, t("back"));
    EXPECT_FALSE(Hints::isOpen());

    Hints::pleaseWait([&](PopMenuEvent&) { ++cancelled; });
    roottest::tick(10);
    // Closing from the program must not count as a cancel, so the counter stays at the 1 left by
    // the tap above.
    Hints::hide();
    roottest::tick(4);
    EXPECT_EQ(cancelled, 1) << "hidden, the wait reports nothing";
}

TEST_F(HintsTest, ASecondQuestionReplacesTheFirstAndOnlyItsYesIsHeard) {
    QStringList heard;
    Hints::ask(QStringLiteral("اول"), QStringLiteral("؟"), [&] { heard << u"first"_qs; });
    // Asked with no frame in between, so the first question is replaced before it has been drawn.
    // The list, unlike a counter, would also show which answer came and in what order.
    Hints::ask(QStringLiteral("دوم"), QStringLiteral("؟"), [&] { heard << u"second"_qs; });
    roottest::tick(10);
    roottest::tap(poptest::buttonTitled(column(), t("yes")));
    EXPECT_EQ(heard, QStringList{u"second"_qs});
}

TEST_F(HintsTest, TheInvisibleBackButtonAnswersOnlyTheBackKey) {
    const auto back = Hints::backButtonInvisible();
    EXPECT_EQ(back->title, t("back"));
    EXPECT_EQ(back->buttonFrame, 16u);
    EXPECT_FALSE(back->selectable);
    QString chosen;
    // Opened through PopMenu2 itself, so that the callback receives the event and the case can see
    // which button the key chose.
    PopMenu2::popUp(QString(), nullptr,
                    rt::make<PopMenuContent>(QStringLiteral("متن"), nullptr, std::vector<rt::Value>{rt::Value(back)}), 0,
                    [&](PopMenuEvent& e) { chosen = e.buttonTitle; });
    roottest::tick(10);
    roottest::tap(poptest::buttonsOf(column())[0]);
    EXPECT_TRUE(chosen.isEmpty()) << "a tap does nothing";
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    EXPECT_EQ(chosen, t("back"));
}
