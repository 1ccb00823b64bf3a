// A later start whose stored sign-in cannot reach its server: the login page opens on the
// position view and then shows what the user can do without the server, on the virtual clock.
// With the position list of that server and user kept from an earlier run, the list comes from
// there, the user is told the server cannot be reached and can enter; with nothing kept, the form comes back with the stored values and
// asks to sign in again. Either way nothing is left spinning.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "popForm/PopMenuContent.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/support/ServedAppTestSupport.h"
#include "webService/WebServiceSaver.h"
#include "webService/types/EmployeePositionModel.h"

namespace {

struct LoginRestoreOfflineTest : apptest::ServedAppTest {
    void TearDown() override {
        Hints::hide();
        ServedAppTest::TearDown();
    }

    /// The application started again as after a restart, on what the last run stored: nothing
    /// of the last run is left in memory (the client's address, the sign-in and position the
    /// reply cache files under, the position list).
    rt::Ref<DelmoraMain> restart() {
        App::ME->unLoad();
        resetEngine();
        WebManager::data_employeeList = nullptr;
        myWebService::resetConnectin(QString());
        WebServiceSaver::changeGlobalIndex1();
        WebServiceSaver::changeGlobalIndex2();
        auto root = start();
        EXPECT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
        LogInPage* p = page();
        EXPECT_TRUE(p && p->currentFrame() == p->totalFrames()) << "a restored sign-in opens on the position view";
        return root;
    }
    /// The page settled on the position view, nothing busy.
    static bool positionViewSettled() { return positionsShown() && page()->frameDirection && pageAtRest() && !page()->preLoader1MC->visible(); }
    static bool formSettled() { return page() && !page()->frameDirection && pageAtRest(); }
    /// The text the small pop-up window was given (before shaping), or "" when none is open.
    static QString hintText() {
        auto window = PopMenu2::ME2.lock();
        return Hints::isOpen() && window && window->cashedContents ? window->cashedContents->mainTXT : QString();
    }
};

}  // namespace

TEST_F(LoginRestoreOfflineTest, AServerGoneSinceTheLastRunShowsTheKeptPositionsAndTheUserCanEnter) {
    soaptest::OfficeServer gone;
    ASSERT_TRUE(gone.running());
    start();
    ASSERT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
    signInWith(gone.user, gone.password, gone.address);
    ASSERT_TRUE(apptest::settleUntil([] { return positionViewSettled(); }));
    const QString chosen = WebManager::getSelectedPosition2()->EmployeePositionId;
    const int count = WebManager::data_employeeList->data->length();
    gone.stop();

    restart();
    ASSERT_TRUE(apptest::settleUntil([] { return positionViewSettled(); }, 30000)) << "the kept list, not a spinner";
    EXPECT_EQ(WebManager::data_employeeList->data->length(), count);
    EXPECT_EQ(WebManager::getSelectedPosition2()->EmployeePositionId, chosen);
    LogInPage* p = page();
    EXPECT_FALSE(p->preLoader2MC->visible());
    EXPECT_TRUE(p->enterMC->visible());
    EXPECT_TRUE(WebManager::isLogedIn());
    // The calls that follow the position find no server either and answer from the cache; one
    // that has nothing kept says so in a small window, which the user puts away with the back key
    // before entering with the kept position.
    apptest::settle(60);
    ASSERT_TRUE(apptest::dismissWindowsUntilQuiet());
    apptest::settle(12);
    roottest::tap(p->enterMC.get());
    EXPECT_TRUE(apptest::settleUntil([] { return App::currentAppEvent && App::currentAppEvent->myID == Constants::link_mizKar; }));
}

TEST_F(LoginRestoreOfflineTest, AnAddressThatCannotBeReachedWithNothingKeptBringsBackTheFormAndAsksToSignInAgain) {
    startSignedIn();
    const QString unreachable = QStringLiteral("127.0.0.1:1");  // nothing listens on port 1
    SavedDatas2::save(WebManager::s_ip, rt::Value(unreachable));

    restart();
    ASSERT_TRUE(apptest::settleUntil([] { return formSettled(); }, 30000)) << "not left spinning on the position view";
    LogInPage* p = page();
    EXPECT_FALSE(p->preLoader1MC->visible());
    EXPECT_FALSE(p->preLoader2MC->visible()) << "no spinner left turning under the form";
    EXPECT_TRUE(p->loginMC->visible());
    EXPECT_EQ(p->user_field->text(), server->user);
    EXPECT_EQ(p->ip_field->text(), unreachable);
    EXPECT_FALSE(WebManager::isLogedIn());
    EXPECT_TRUE(apptest::settleUntil([] { return !hintText().isEmpty(); }));
    EXPECT_EQ(hintText(), Lang::t(QStringLiteral("please_login_again")));
}
