// Signing in and choosing a position on the real application against the stand-in office server:
// the login page the home state shows, typed into through the native editor, tapped, and left
// with Escape, on the virtual clock; every failure the page meets, the chooser of positions, the
// restored sign-in of a later start, and the form and the position view on both device profiles
// compared with checked-in pictures (DELMORA_UPDATE_GOLDEN=1 writes them anew after a deliberate
// change; each is also written to /tmp/delmora-NAME.png to look at).
#include <gtest/gtest.h>

#include "Constants.h"
#include "Hints.h"
#include "Tolvar/FarsiInputCorrection.h"
#include "Lang.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/animatedPages/Intro.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "Layout/DynamicLinks.h"
#include "delmora/displayElements/UserImage.h"
#include "delmora/pages/loginPage/LoginItem.h"
#include "Tolvar/TextPutter.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/StageWindow.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/text/TextField.h"
#include "sliderMenu/SliderButtonSwitcher.h"
#include "src/support/ServedAppTestSupport.h"
#include "webService/WebEvent.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"
#include "webService/webCallers/WebServiceCaller.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

namespace {

// The stage has its own key codes, so the Qt key is translated once and the cases send the result.
const unsigned kEscape = rt::StageWindow::keyCodeFor(Qt::Key_Escape);

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Drives the login page of the running application and counts how often a position change is
// announced. The helpers read the page and the server's data afresh at each call, because both are
// replaced when the application is unloaded and started again within a case.
struct LoginPageTest : apptest::ServedAppTest {
    void SetUp() override {
        ServedAppTest::SetUp();
        // The counter is static and would carry over from the case before, so it is set back
        // before the listener is added.
        heard = 0;
        WebManager::webDispatcher().addEventListener(WebManagerEvent::POSITION_CHANGED, counter.get(), &Counter::count);
    }
    void TearDown() override {
        // The listener goes first, so nothing announced during the shutdown is counted and the
        // dispatcher holds no link to a counter about to be destroyed. The base class comes last,
        // as the hint needs the application it takes down.
        WebManager::webDispatcher().removeEventListener(WebManagerEvent::POSITION_CHANGED, counter.get(), &Counter::count);
        Hints::hide();
        ServedAppTest::TearDown();
    }

    // The dispatcher calls a method on a runtime object, which the test fixture is not. The
    // counter is static so that this small object can reach it without a pointer to the fixture.
    struct Counter : rt::Object {
        void count() { ++heard; }
    };
    static inline int heard = 0;
    rt::Ref<Counter> counter = rt::make<Counter>();

    /// The application past its intro, the form settled.
    rt::Ref<DelmoraMain> startOnForm() {
        // The page is made some frames after the start. A page that never comes is reported here,
        // but the case goes on, so callers that use it need it to exist.
        auto root = start();
        EXPECT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
        return root;
    }
    // Returns the positions in the server's order, which is the order the selected index counts
    // in. The list is empty while no data has arrived. The pointers are borrowed from that data,
    // so they must not be used once it is dropped or loaded anew.
    static std::vector<EmployeePositionModel*> serverPositions() {
        std::vector<EmployeePositionModel*> out;
        if (WebManager::data_employeeList && WebManager::data_employeeList->data)
            for (const rt::Value& v : WebManager::data_employeeList->data->items()) out.push_back(v.as<EmployeePositionModel>());
        return out;
    }
    // The rows of the position list that exist at this moment; other kinds of items in its storage
    // are passed over. The page must exist.
    static std::vector<LoginItem*> rows() {
        std::vector<LoginItem*> out;
        for (const auto& item : page()->sematsDynamicLink->linksInterfaceStorage)
            if (auto* row = dynamic_cast<LoginItem*>(item.get())) out.push_back(row);
        return out;
    }
    // Gives the text as drawn, with its letters already shaped, so it has to be compared with
    // shaped() and not with the plain wording.
    static QString shown(const std::shared_ptr<TextPutter>& field) { return field->txt->text(); }
    /// The visible text of a field shaped as the page shapes it.
    static QString shaped(const QString& text) { return UnicodeStatic::convert(text, false, false); }
    // True only when the page is heading for the form and has come to rest. A page still on its
    // way back, or one resting on the position view, does not count.
    static bool onForm() { return page() && !page()->frameDirection && pageAtRest(); }
    // Waits until the picture of each row has a bitmap and is no longer loading. With no rows the
    // condition holds at once. The frames after it let pictures fade in, and they run even when
    // the wait failed, so the result must be checked.
    static bool picturesShown() {
        const bool arrived = apptest::settleUntil([] {
            for (LoginItem* row : rows())
                if (!row->userImage || !row->userImage->lighImage || row->userImage->lighImage->isLoading() ||
                    !row->userImage->lighImage->newBitmap)
                    return false;
            return true;
        });
        apptest::settle(30);
        return arrived;
    }
    // The window is held weakly and is gone when closed, so a case has to make sure that PopMenu1
    // is open before it calls this.
    static PopMenuContenDisplay& chooser() { return *PopMenu1::ME1.lock()->myContent; }
};

}  // namespace

TEST_F(LoginPageTest, TheFirstStartShowsTheEmptyFormWithItsHintsAndTheSideMenuLocked) {
    auto root = startOnForm();
    LogInPage* p = page();
    EXPECT_EQ(p->currentFrame(), 1);
    EXPECT_FALSE(p->preLoader1MC->visible());
    EXPECT_TRUE(p->loginMC->visible());
    // The boxes are empty and show their hints (the address's shaped in advance, as it takes
    // left-to-right typing); the password's hint reads plainly.
    struct Box {
        InputTexts* box;
        const char* hint;
    };
    for (const Box& b : {Box{p->user_field.get(), "login_user_name"}, Box{p->pass_field.get(), "login_pass"},
                         Box{p->ip_field.get(), "login_ip"}}) {
        SCOPED_TRACE(b.hint);
        // The box and its display field answer differently: the box reports what was typed, which
        // is nothing, while the field on the screen carries the hint.
        EXPECT_EQ(b.box->text(), QString());
        rt::TextField* shown = b.box->editor()->displayField();
        EXPECT_EQ(shown->text(), shaped(t(b.hint)));
        EXPECT_FALSE(shown->displayAsPassword());
    }
    EXPECT_TRUE(App::isInHome());
    EXPECT_FALSE(root->sliderButtonMC->visible());
    // A pull of 400 units to the left along one height, from 760 to 360, has to leave the menu
    // shut.
    roottest::drag(stage.get(), rt::Point(760, 600), rt::Point(360, 600));
    EXPECT_FALSE(SliderManager::isOpen()) << "locked on the login page";
}

// The form is made under the intro while it plays, out of sight and out of reach, and is there
// to type into in the very frame the intro leaves, at both profiles.
TEST_F(LoginPageTest, TheFormTakesTypingFromTheFrameTheIntroLeaves) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        if (App::ME) App::ME->unLoad();
        // The timeline is created and ticked by hand here, so that the case can look at the page
        // after a single frame, while the intro still covers it.
        auto root = stage->createMainTimeline(QStringLiteral("DelmoraMain")).cast<DelmoraMain>();
        roottest::tick();
        LogInPage* form = page();
        ASSERT_TRUE(form) << "made in the intro's first frame";
        rt::TextField* box = form->user_field->tf.get();
        const rt::Point at = roottest::centreOf(box);
        const QImage introShot = screenshot();
        // The position was taken from the box under the intro, so these events land exactly where
        // the form would receive them if it were within reach.
        stage->sendMouseDown(at.x, at.y);
        stage->sendMouseUp(at.x, at.y);
        poptest::key(stage.get(), poptest::keyCodeOf(QLatin1Char('x')), QStringLiteral("x"));
        // Taking the focus away ends any edit that might have begun, so a letter that slipped
        // through would have reached the box before it is read.
        stage->setFocus(nullptr);
        EXPECT_TRUE(form->user_field->text().isEmpty()) << "out of reach under the intro";

        // One tick has already been made above, so the count starts at 1. The bound of 100 ends
        // the loop should the intro never leave.
        int frames = 1;
        while (root->introMC->parent() && frames < 100) {
            roottest::tick();
            ++frames;
        }
        // The intro is removed on reaching its last frame: one of 50 frames leaves the count at
        // 49.
        EXPECT_EQ(frames, root->introMC->totalFrames() - 1) << "the intro played whole";
        EXPECT_EQ(page(), form) << "the same form, not one made after the intro";
        EXPECT_NE(screenshot(), introShot);
        poptest::typeInto(box, QStringLiteral("ali"));
        EXPECT_EQ(form->user_field->text(), QStringLiteral("ali"));
        screenshot(QStringLiteral("/tmp/delmora-login-first-frame-") + profile.name + QStringLiteral(".png"));
        // The application, the engine and the stored sign-in are all cleared, so the second device
        // starts as fresh as the first.
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

TEST_F(LoginPageTest, SigningInStoresThePasswordOnlyInTheCredentialStoreAndStepsToThePositions) {
    startOnForm();
    LogInPage* p = page();
    signInWith(server->user, server->password, server->address);
    EXPECT_TRUE(p->preLoader1MC->visible()) << "busy while signing in";
    EXPECT_FALSE(p->loginMC->visible()) << "no second press while signing in";
    // The direction turns only when the server has accepted the sign-in, and the frame counting
    // below starts from there.
    ASSERT_TRUE(apptest::settleUntil([] { return page()->frameDirection; }));
    // One frame per frame tick towards the position view.
    int frame = p->currentFrame();
    // Counts the page through its frames: from frame 3 the next step must show 4, with no frame
    // skipped or held, until the last one is reached.
    while (frame < p->totalFrames()) {
        apptest::settleStep();
        EXPECT_EQ(p->currentFrame(), frame + 1);
        frame = p->currentFrame();
    }
    ASSERT_TRUE(apptest::settleUntil([] { return positionsShown(); }));
    // The user name and the address go to the ordinary store, the password to the credential store
    // alone. Both places are read, so a copy in the wrong one is noticed.
    EXPECT_EQ(SavedDatas2::load(WebManager::s_user).toString(), server->user);
    EXPECT_EQ(SavedDatas2::load(WebManager::s_ip).toString(), server->address);
    EXPECT_NE(SavedDatas2::load(WebManager::s_pass).toString(), server->password) << "never in the key-value store";
    EXPECT_EQ(rt::CredentialStore::get(WebManager::s_pass), server->password);
    EXPECT_TRUE(WebManager::isLogedIn());

    const auto positions = serverPositions();
    ASSERT_GE(positions.size(), 2u);
    // Kept unsigned on purpose of the check below: a negative answer would turn into a huge number
    // and fail it like any other index out of range.
    const unsigned chosen = WebManager::getSelectedPosition(false);
    ASSERT_LT(chosen, positions.size()) << "a position is selected";
    EXPECT_TRUE(positions[chosen]->IsDefault) << "the default position is chosen";
    EXPECT_EQ(heard, 1) << "POSITION_CHANGED once";
    EXPECT_EQ(WebManager::getSelectedPosition2().get(), positions[chosen]);
    // The server sends the name and the title in one string joined by a hyphen. The card shows
    // them in two fields, so "name-title" has to arrive as "name" and "title", each without spaces
    // around it.
    const QStringList parts = positions[chosen]->FullName.split(QLatin1Char('-'));
    EXPECT_EQ(shown(p->userNameField), shaped(parts[0].trimmed()));
    EXPECT_EQ(shown(p->userTypeField), shaped(parts[1].trimmed()));
    EXPECT_TRUE(p->enterMC->visible());
    EXPECT_TRUE(p->switchMC->visible());
    EXPECT_EQ(rows().size(), positions.size()) << "one row per position";
}

TEST_F(LoginPageTest, EveryBoxTakesTheKeysFromTheFirstTap) {
    // The user types into a box and taps the next one straight away: that tap ends the edit of
    // the box left and opens the next box's editor, and every key typed then goes into it.
    struct Case {
        const char* what;
        bool passwordInItsBox;
    };
    // The second round starts with text in the password box, which the typed password has to
    // replace and not extend: "typed before" must be gone from the box afterwards.
    for (const Case& c : {Case{"a fresh form", false}, Case{"a password already in its box", true}}) {
        SCOPED_TRACE(c.what);
        startOnForm();
        LogInPage* p = page();
        if (c.passwordInItsBox) {
            p->pass_field->setText(QStringLiteral("typed before"));
            p->controllHelpers();
        }
        poptest::tapAndType(p->user_field->tf.get(), server->user);
        poptest::tapAndType(p->pass_field->tf.get(), server->password);
        poptest::tapAndType(p->ip_field->tf.get(), server->address);
        // The login button is tapped while the address box is still being edited, so this tap also
        // has to bring the last typed text into its box.
        roottest::tap(p->loginMC.get());
        EXPECT_EQ(p->user_field->text(), server->user);
        EXPECT_EQ(p->pass_field->text(), server->password);
        EXPECT_EQ(p->ip_field->text(), server->address);
        EXPECT_TRUE(apptest::settleUntil([] { return positionsShown(); })) << "signed in with what was typed";
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

TEST_F(LoginPageTest, ALaterStartWithoutAKeptPasswordShowsTheFilledFormAndNoError) {
    // Where no keyring keeps the password, it is gone when the program starts again; the user
    // and the address, kept in the store, are not.
    startSignedIn();
    // Imitates the end of the program inside one process. What would vanish with the process is
    // cleared by hand: the position list, the ticket and the login data. The password and the
    // ticket are also taken out of the credential store.
    App::ME->unLoad();
    resetEngine();
    WebManager::data_employeeList = nullptr;
    myWebService::setTicket(QString());
    for (const QString& key : {WebManager::s_pass, WebManager::s_ticket}) rt::CredentialStore::remove(key);
    // Cleared last and looked at again after the start: if it is still null then, no sign-in took
    // place in between.
    WebManager::data_login = nullptr;

    start();
    ASSERT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
    // Leaves time for a sign-in or an error message to turn up, so that their absence further down
    // means something.
    apptest::settle(60);
    EXPECT_TRUE(onForm()) << "the form, not the position view";
    LogInPage* p = page();
    EXPECT_FALSE(p->preLoader1MC->visible());
    EXPECT_TRUE(p->loginMC->visible());
    EXPECT_EQ(p->user_field->text(), server->user);
    EXPECT_EQ(p->ip_field->text(), server->address);
    EXPECT_TRUE(p->pass_field->showsHint()) << "the password box asks for the password";
    EXPECT_FALSE(Hints::isOpen()) << "no error is shown";
    EXPECT_FALSE(PopMenu2::isOpen());
    EXPECT_FALSE(WebManager::isLogedIn());
    EXPECT_FALSE(WebManager::data_login) << "no sign-in was sent";

    // Typing the password signs in.
    typeInto(*p->pass_field, server->password);
    roottest::tap(p->loginMC.get());
    EXPECT_TRUE(apptest::settleUntil([] { return positionsShown(); }));
}

TEST_F(LoginPageTest, EnterTheSecondEnterAndARowTapOpenTheWorkbenchWithTheirPosition) {
    struct Case {
        const char* control;
        int row;  // the row tapped, or -1
    };
    for (const Case& c : {Case{"enter", -1}, Case{"enter2", -1}, Case{"a row", 1}}) {
        SCOPED_TRACE(c.control);
        useProfile(rt::DeviceProfile::iphone());
        startSignedIn();
        LogInPage* p = page();
        const auto positions = serverPositions();
        // Kept signed here, so that a negative answer for no selection can be tested before it is
        // used as an index.
        const int selected = WebManager::getSelectedPosition(false);
        ASSERT_TRUE(selected >= 0 && size_t(selected) < positions.size()) << "a position is selected";
        EmployeePositionModel* expected = positions[selected];
        if (c.row >= 0) {
            ASSERT_GT(rows().size(), size_t(c.row));
            // A row stands for its own position, so the expectation moves from the selected
            // position to the one held by the tapped row. It is read before the tap, because the
            // page and its rows go away afterwards.
            expected = rows()[c.row]->mydata.get();
            roottest::tap(rows()[c.row]);
        } else {
            // The two buttons are pointers of their own types; the cast gives both branches of the
            // conditional a common one.
            roottest::tap(qstrcmp(c.control, "enter") == 0 ? static_cast<rt::DisplayObject*>(p->enterMC.get()) : p->enter2MC.get());
        }
        // The workbench is current directly after the tap, while the login page needs further
        // frames to leave, which is why only the latter is waited for.
        EXPECT_EQ(App::currentAppEvent->myID, Constants::link_mizKar);
        EXPECT_EQ(WebManager::getSelectedPosition2().get(), expected);
        EXPECT_TRUE(apptest::settleUntil([] { return page() == nullptr; })) << "the login page leaves with the home state";
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

TEST_F(LoginPageTest, ALaterStartOpensOnThePositionViewAndSignsInAgain) {
    startSignedIn();
    // The id is copied, because the position list is dropped below and the models of the next
    // start are new objects. Comparing pointers would fail even for the same position.
    const QString chosen = WebManager::getSelectedPosition2()->EmployeePositionId;
    App::ME->unLoad();
    resetEngine();
    // The list and the ticket are gone but the stored name, address and password remain, so the
    // next start has to sign in again by itself.
    WebManager::data_employeeList = nullptr;
    myWebService::setTicket(QString());

    start();
    ASSERT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
    LogInPage* p = page();
    // The page does not travel through its frames this time; it opens on the last one and shows
    // its busy signs until the positions arrive.
    EXPECT_EQ(p->currentFrame(), p->totalFrames()) << "straight on the position view";
    EXPECT_TRUE(p->preLoader1MC->visible());
    EXPECT_TRUE(p->preLoader2MC->visible());
    ASSERT_TRUE(apptest::settleUntil([] { return positionsShown(); }));
    EXPECT_EQ(WebManager::getSelectedPosition2()->EmployeePositionId, chosen);
    EXPECT_FALSE(p->preLoader2MC->visible());
    EXPECT_EQ(rows().size(), serverPositions().size());
}

TEST_F(LoginPageTest, EmptyBoxesLookWrongAndNothingIsSent) {
    struct Case {
        const char* emptied;
        // Each flag says that a box is left empty, and serves again as the expectation that this
        // box looks wrong. For "the address" the name and password are filled in, so only the
        // address box may be marked.
        bool user, pass, ip;
    };
    startOnForm();
    LogInPage* p = page();
    for (const Case& c : {Case{"all", true, true, true}, Case{"the address", false, false, true},
                          Case{"the password", false, true, false}}) {
        SCOPED_TRACE(c.emptied);
        // The same page serves all rounds, so texts and marks of the round before are cleared
        // first. Otherwise a box filled earlier would hide the missing value.
        p->clearFields(true);
        if (!c.user) p->user_field->setText(server->user);
        if (!c.pass) p->pass_field->setText(server->password);
        if (!c.ip) p->ip_field->setText(server->address);
        roottest::tap(p->loginMC.get());
        EXPECT_EQ(p->user_field->wrong(), c.user);
        EXPECT_EQ(p->pass_field->wrong(), c.pass);
        EXPECT_EQ(p->ip_field->wrong(), c.ip);
        EXPECT_TRUE(p->loginMC->visible()) << "nothing sent";
        EXPECT_FALSE(WebManager::isLogedIn());
        if (c.user) {
            EXPECT_EQ(p->user_field->editor()->displayField()->text(), shaped(t("login_user_name"))) << "the hint comes back";
        }
    }
}

TEST_F(LoginPageTest, AFailedSignInShowsWhyAndReturnsTheLoginButton) {
    struct Case {
        const char* what;
        QString user, password, address;
    };
    startOnForm();
    // Three ways to fail at different points: the server refuses, the server answers but gives no
    // ticket, and no server answers at all. The page has to end up in the same state after each of
    // them.
    const std::vector<Case> cases = {
        {"a wrong password", server->user, QStringLiteral("wrong"), server->address},
        {"a reply without a ticket", QStringLiteral("test-no-ticket"), QStringLiteral("x"), server->address},
        {"no server at the address", server->user, server->password, QStringLiteral("127.0.0.1:1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogInPage* p = page();
        signInWith(c.user, c.password, c.address);
        // The button is hidden while a sign-in runs, so its return marks the end of the attempt,
        // whatever the reason was.
        ASSERT_TRUE(apptest::settleUntil([&] { return p->loginMC->visible(); })) << "the login button returns";
        apptest::settle(12);
        EXPECT_TRUE(onForm());
        EXPECT_FALSE(WebManager::isLogedIn());
        EXPECT_EQ(heard, 0);
        // The message is taken away and given frames to close, so it does not lie over the form
        // when the next round types into it.
        Hints::hide();
        apptest::settle(12);
    }
}

TEST_F(LoginPageTest, APositionListThatFailsLogsOutAndAsksToSignInAgain) {
    startOnForm();
    signInWith(QStringLiteral("test-positions-fail"), server->password, server->address);
    ASSERT_TRUE(apptest::settleUntil([] { return Hints::isOpen(); }));
    // The result of this wait is not used; the expectation after it looks at the same condition
    // once more and reports it.
    apptest::settleUntil([] { return onForm(); });
    EXPECT_TRUE(onForm());
    EXPECT_FALSE(WebManager::isLogedIn());
    EXPECT_TRUE(page()->loginMC->visible());
    EXPECT_EQ(heard, 0);
}

TEST_F(LoginPageTest, AnEmptyPositionListSelectsNothingAndLeavesOnlyExit) {
    startOnForm();
    signInWith(QStringLiteral("test-no-positions"), server->password, server->address);
    ASSERT_TRUE(apptest::settleUntil([] { return positionsShown(); }));
    apptest::settleUntil([] { return pageAtRest(); });
    LogInPage* p = page();
    // An empty list is a successful answer and the position view is shown, but nothing may be
    // selected and so no change may be announced.
    EXPECT_EQ(heard, 0) << "no position to select";
    EXPECT_TRUE(rows().empty());
    ASSERT_TRUE(p->sematsDynamicLink->noLinksMC && p->sematsDynamicLink->noLinksMC->visible()) << "the list says so";
    auto* line = Obj::findThisClass<TitleText>(p->sematsDynamicLink->noLinksMC.get(), true);
    ASSERT_TRUE(line);
    // The line is drawn with shaped letters, so the expected wording is shaped in the same way
    // before the comparison.
    EXPECT_EQ(line->text(), shaped(t("no_position")));
    EXPECT_FALSE(p->enter2MC->visible()) << "nothing to enter";
    EXPECT_FALSE(p->enterMC->visible());
    EXPECT_FALSE(p->switchMC->visible());
    EXPECT_TRUE(p->backMC->visible());
    screenshot(QStringLiteral("/tmp/delmora-login-no-positions-iphone.png"));
    // With entering and switching hidden this button is the only way on, so it must still lead
    // back to the form.
    roottest::tap(p->backMC.get());
    EXPECT_TRUE(apptest::settleUntil([] { return onForm(); })) << "exit works";
}

TEST_F(LoginPageTest, ARestoredSignInThatTheServerRefusesReturnsToTheFormWithTheStoredValues) {
    // Anything but a connection problem: the form comes back with what was stored, instead of a
    // position view that waits for ever.
    struct Case {
        const char* what;
        QString user, password;
    };
    const std::vector<Case> cases = {
        {"a password changed meanwhile", server->user, QStringLiteral("changed meanwhile")},
        {"a reply without a ticket", QStringLiteral("test-no-ticket"), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startSignedIn();
        App::ME->unLoad();
        resetEngine();
        // The stored values are changed between the two starts, each in the store it belongs to,
        // and the next start signs in with them. The address is left as it was, so the server is
        // reached and the refusal comes from there.
        SavedDatas2::save(WebManager::s_user, rt::Value(c.user));
        rt::CredentialStore::set(WebManager::s_pass, c.password);
        start();
        ASSERT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
        // The page opens on the position view because a sign-in is stored, so the refusal has to
        // turn it round and bring it to rest on the form.
        ASSERT_TRUE(apptest::settleUntil([] { return onForm(); })) << "not left spinning on the position view";
        LogInPage* p = page();
        EXPECT_FALSE(p->preLoader1MC->visible());
        EXPECT_FALSE(p->preLoader2MC->visible());
        EXPECT_TRUE(p->loginMC->visible());
        EXPECT_EQ(p->user_field->text(), c.user);
        EXPECT_EQ(p->ip_field->text(), server->address);
        EXPECT_FALSE(WebManager::isLogedIn());
        Hints::hide();
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

TEST_F(LoginPageTest, AUserWithoutPositionsAfterAnotherSeesAnEmptyCardNotThePreviousHolder) {
    startSignedIn();
    // Follows the page afresh at each call and looks at the picture on the card, first to see that
    // one has arrived and later to see that it has gone.
    auto cardPicture = [] { return page()->userImageMC->lighImage->newBitmap != nullptr; };
    ASSERT_TRUE(apptest::settleUntil(cardPicture))
        << "the holder's picture on the card";
    roottest::tap(page()->backMC.get());
    ASSERT_TRUE(apptest::settleUntil([] { return onForm(); }));
    signInWith(QStringLiteral("test-no-positions"), server->password, server->address);
    // The empty list is part of the condition, so the view of the user before cannot satisfy the
    // wait. The order matters as well: the list is looked at only once the positions are shown.
    ASSERT_TRUE(apptest::settleUntil([] { return positionsShown() && WebManager::data_employeeList->data->length() == 0; }));
    apptest::settleUntil([] { return pageAtRest(); });
    apptest::settle(10);
    LogInPage* p = page();
    EXPECT_FALSE(cardPicture()) << "not the picture of the user before";
    EXPECT_EQ(shown(p->userNameField), QString());
    EXPECT_EQ(shown(p->userTypeField), QString());
    screenshot(QStringLiteral("/tmp/delmora-login-no-positions-after-another-iphone.png"));
}

TEST_F(LoginPageTest, TheLockAndTheBottomIconsKeepTheirDistanceOnBothDevices) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        startOnForm();
        apptest::settle(4);
        LogInPage* p = page();
        // Finds a part by its instance name and measures it on the stage, so that parts with
        // different parents can be compared. The part must exist, as the first match is taken
        // unchecked.
        auto bounds = [&](const char* name) { return Obj::getAllChilds(QLatin1String(name), p)[0]->getBounds(stage.get()); };
        const rt::Rectangle card = p->formAreaMC->getBounds(stage.get());
        const rt::Rectangle lock = bounds("just_buttom_css");
        const rt::Rectangle icons = bounds("my_bottom_dynamic");
        const rt::Rectangle screen = Constants::stageRealSize;
        // The gap runs from the lower edge of the upper part to the top of the lower one: a card
        // ending at 700 and a lock starting at 710 are 10 apart, which passes.
        EXPECT_GE(lock.y - card.bottom(), 8) << "the lock under the card";
        EXPECT_GE(icons.y - lock.bottom(), 24) << "three steps of the grid between the lock and the icons";
        EXPECT_GE(screen.bottom() - icons.bottom(), 8) << "the icons above the screen's edge";
        App::ME->unLoad();
        resetEngine();
    }
}

// The chooser lists "name - title" (the server writes "name-title"), the default positions first,
// with a mark on the position in force; a choice selects by the server's index.
TEST_F(LoginPageTest, TheChooserListsDefaultPositionsFirstMarksTheCurrentAndSelectsByServerIndex) {
    startSignedIn();
    LogInPage* p = page();
    const auto positions = serverPositions();
    ASSERT_GE(positions.size(), 3u) << "the demo user holds three positions";
    // Turns the server's "name-title" into the chooser's "name - title". A missing second part
    // gives an empty title, as value() does not fail on an index out of range.
    auto titled = [](const EmployeePositionModel* position) {
        const QStringList parts = position->FullName.split(QLatin1Char('-'));
        return parts.value(0).trimmed() + QStringLiteral(" - ") + parts.value(1).trimmed();
    };
    // The rows shown with the mark: the window button's look of the choice in force (frame 24).
    auto marked = [] {
        QStringList out;
        for (PopButton* b : poptest::buttonsOf(chooser()))
            if (b->currentFrame() == 24) out << b->title;
        return out;
    };
    roottest::tap(p->switchMC.get());
    apptest::settle(12);
    ASSERT_TRUE(PopMenu1::isOpen());
    QStringList expected;
    // Two passes over the list, the default positions first and then the others, each keeping the
    // server's order. If only the second of three is a default, the server indexes come out as 1,
    // 0, 2.
    for (bool defaults : {true, false})
        for (auto* position : positions)
            if (position->IsDefault == defaults) expected << titled(position);
    QStringList listed;
    for (PopButton* b : poptest::buttonsOf(chooser()))
        if (b->title != t("back")) listed << b->title;
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(expected.first().contains(QStringLiteral(" - ")));
    EXPECT_EQ(marked(), QStringList{titled(positions[WebManager::getSelectedPosition(false)])});
    screenshot(QStringLiteral("/tmp/delmora-login-chooser-iphone.png"));

    // Server index 2, wherever the chooser lists it.
    roottest::tap(poptest::buttonTitled(chooser(), titled(positions[2])));
    apptest::settle(12);
    EXPECT_FALSE(PopMenu1::isOpen());
    EXPECT_EQ(WebManager::getSelectedPosition(false), 2u);
    EXPECT_EQ(WebManager::getSelectedPosition2().get(), positions[2]);
    EXPECT_EQ(shown(p->userNameField), shaped(positions[2]->FullName.split(QLatin1Char('-'))[0].trimmed()));
    // The chooser is opened a second time, since the mark is read from the buttons of an open
    // window.
    roottest::tap(p->switchMC.get());
    apptest::settle(12);
    EXPECT_EQ(marked(), QStringList{titled(positions[2])}) << "the mark follows the choice";
    PopMenu1::close();
    apptest::settle(12);

    // The back entry and Escape change nothing.
    for (const char* leave : {"back entry", "Escape"}) {
        SCOPED_TRACE(leave);
        // The choice above has already announced a change, so the count is compared with its value
        // just before the chooser opens, not with zero.
        const int before = heard;
        roottest::tap(p->switchMC.get());
        apptest::settle(12);
        ASSERT_TRUE(PopMenu1::isOpen());
        if (qstrcmp(leave, "Escape") == 0) EXPECT_FALSE(roottest::key(kEscape)) << "the window takes the key";
        else roottest::tap(poptest::buttonTitled(chooser(), t("back")));
        apptest::settle(12);
        EXPECT_FALSE(PopMenu1::isOpen());
        EXPECT_EQ(WebManager::getSelectedPosition(false), 2u);
        EXPECT_EQ(heard, before);
        EXPECT_TRUE(App::isInHome()) << "the key did not leave the page";
    }
}

TEST_F(LoginPageTest, ExitAndALogoutByTheServerBringTheFormBack) {
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"exit", [] { roottest::tap(page()->backMC.get()); }},
        {"a login problem without text", [] {
             // The event is built without data or a request and with an empty text, then handed
             // straight to the manager, so the logout happens without any call to the server.
             auto problem = rt::make<WebEvent>(WebEvent::NO_CONNECTTION, rt::Ref<rt::Array>(), rt::Ref<rt::AsyncToken>(),
                                               WebEvent::error_loginProblem, QStringLiteral(""));
             WebManager::ErrorRecevedFromServer(*problem);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        useProfile(rt::DeviceProfile::iphone());
        startSignedIn();
        c.leave();
        // Checked directly after leaving: the sign-in has to be gone at once, while the page still
        // takes frames to travel back to the form.
        EXPECT_FALSE(WebManager::isLogedIn());
        EXPECT_TRUE(apptest::settleUntil([] { return onForm(); }));
        EXPECT_TRUE(page()->loginMC->visible());
        Hints::hide();
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

TEST_F(LoginPageTest, TurningThePhoneFitsThePositionListToTheNewHeight) {
    startSignedIn();
    LogInPage* p = page();
    // The list gets its designed height plus whatever the screen has more than the design: 600
    // with a difference of 200 makes 800.
    EXPECT_EQ(p->sematsDynamicLink->height(), p->sematsDynamicLinkH0 + StageManager::stageDelta().height);
    EXPECT_GT(StageManager::stageDelta().height, 0) << "a phone is taller than the design";
    stage->setOrientation(rt::StageOrientation::ROTATED_LEFT);
    apptest::settle(2);
    // The difference is read again after the turn, so the same rule is tested with the new size
    // and a height kept from before would fail.
    EXPECT_EQ(p->sematsDynamicLink->height(), p->sematsDynamicLinkH0 + StageManager::stageDelta().height);
    EXPECT_EQ(rows().size(), serverPositions().size()) << "the rows are made anew";
    stage->setOrientation(rt::StageOrientation::DEFAULT);
    apptest::settle(2);
}

TEST_F(LoginPageTest, TheFormAndThePositionViewOnBothDevices) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        const QString name = profile.name;
        startOnForm();
        // The form is given time to come to rest before its picture is compared, and nothing is
        // typed until that is done, so the picture shows the empty form.
        apptest::settle(30);
        compareWithGolden(QStringLiteral("login-form-") + name);
        forgetSignIn();
        signInWith(server->user, server->password, server->address);
        ASSERT_TRUE(apptest::settleUntil([] { return positionsShown(); }));
        apptest::settleUntil([] { return pageAtRest(); });
        // The pictures of the holders arrive on their own after the positions are shown. Comparing
        // earlier would make the result depend on how far they had come.
        EXPECT_TRUE(picturesShown());
        compareWithGolden(QStringLiteral("login-positions-") + name);
        roottest::tap(page()->switchMC.get());
        apptest::settle(20);
        screenshot(QStringLiteral("/tmp/delmora-login-chooser-") + name + QStringLiteral(".png"));
        PopMenu1::close();
        apptest::settle(10);
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

// Once the position view has settled and its pictures are in, nothing on the screen changes from
// frame to frame, so nothing is drawn again.
TEST_F(LoginPageTest, TheSettledPositionViewChangesNothingFromFrameToFrame) {
    startOnForm();
    signInWith(server->user, server->password, server->address);
    ASSERT_TRUE(apptest::settleUntil([] { return positionsShown(); }));
    apptest::settleUntil([] { return pageAtRest(); });
    ASSERT_TRUE(picturesShown());
    // A reply still under way could change the display during the measurement, so all of them have
    // to be finished before the long wait for the animations begins.
    ASSERT_TRUE(apptest::settleUntil([] { return rt::net::runningReplies() == 0; }));
    apptest::settle(240);  // every glide, ease and fade runs out
    // The number is read before and after ten frames. It stands for the state of the whole
    // display, so an equal value means that no object reported a change in between.
    const quint64 shown = rt::DisplayObject::displayGeneration();
    apptest::settle(10);
    EXPECT_EQ(rt::DisplayObject::displayGeneration(), shown);
}
