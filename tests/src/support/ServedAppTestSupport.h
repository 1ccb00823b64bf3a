#pragma once
// The whole application against the stand-in office server on 127.0.0.1: one server per test
// suite (with its test sign-in names), the login page the home state shows, typing into its boxes
// through the native editor, and a settle step that advances the virtual clock a frame at a time
// while the replies of the server arrive on real time.
//
//   struct MyTest : apptest::ServedAppTest {};
//   TEST_F(MyTest, Something) {
//       auto root = startSignedIn();               // past the form, the positions shown
//       roottest::tap(page()->enterMC.get());
//       settleUntil([] { return App::currentAppEvent->myID == "mizKar"; });
//   }
//   TEST_F(MyTest, OnTheWorkbench) { auto root = startOnWorkbench(); ... }
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <functional>

#include "Constants.h"
#include "DelmoraMain.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "appManager/animatedPages/MainAnim.h"
#include "dataManager/SavedDatas2.h"
#include "delmora/displayElements/InputTexts.h"
#include "delmora/pages/loginPage/LogInPage.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/storage/WorkQueue.h"
#include "runtime/storage/CredentialStore.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/time/Clock.h"
#include "src/support/AppScreenTestSupport.h"
#include "src/support/SoapTestSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/myWebService.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/WebServiceSaver.h"
#include "webServiceManager/WebManager.h"

namespace apptest {

/// One frame tick and the server's replies that came meanwhile. While a reply is on its way,
/// frames go no faster than on a device, one a sixtieth of a second of real time apart: the
/// application gives up on a server after a number of frames, and a slow server (a loaded machine,
/// a sanitized build) must not look like one that never answers. What the replies set going on
/// other threads (files stored and read, pictures decoded) lands before the tick.
inline void settleStep() {
    static QElapsedTimer sinceLastFrame;
    if (sinceLastFrame.isValid()) {
        const qint64 frameNs = qint64(1e9 / rt::Clock::frameRate());
        while (rt::net::runningReplies() > 0 && sinceLastFrame.nsecsElapsed() < frameNs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        }
    }
    EXPECT_TRUE(roottest::landWorkInFlight()) << "work on other threads never ended";
    roottest::tick();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sinceLastFrame.start();
}

/// Settle steps until `done` holds; false when it did not within `timeoutMs` of real time.
inline bool settleUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    return testenv::pumpUntil([&] {
        if (done()) return true;
        settleStep();
        return done();
    }, timeoutMs);
}

/// Settle steps until no reply is on its way and no small window is open, putting each window
/// that comes away with the back key as a user who has read it does; false when that never held.
inline bool dismissWindowsUntilQuiet() {
    return settleUntil([] {
        if (PopMenu2::isOpen()) roottest::key(rt::Keyboard::BACK);
        return rt::net::runningReplies() == 0 && !PopMenu2::isOpen();
    });
}

/// Settle steps for `frames` frame ticks.
inline void settle(int frames) {
    for (int i = 0; i < frames; ++i) settleStep();
}

/// Whether nothing is on its way: no reply of the server, no work on other threads.
inline bool nothingInFlight() { return rt::net::runningReplies() == 0 && rt::WorkQueue::inFlight() == 0; }

/// Settles until the screen stands still with nothing on its way (two pictures ten frames apart
/// are the same, and no reply or picture is still coming): a picture that is late on a busy
/// machine is waited for, not taken for a still screen. False when that never held.
inline bool settleUntilStill(rt::Stage& stage, int attempts = 30) {
    QImage last = stage.renderImage();
    for (int i = 0; i < attempts; ++i) {
        settle(10);
        QImage now = stage.renderImage();
        if (now == last && nothingInFlight()) return true;
        last = std::move(now);
    }
    return false;
}

struct ServedAppTest : AppScreenTest {
    static void SetUpTestSuite() { server = new soaptest::OfficeServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        AppScreenTest::SetUp();
        ASSERT_TRUE(server->running());
    }
    void TearDown() override {
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        forgetSignIn();
        AppScreenTest::TearDown();
    }

    /// Nothing stored of a sign-in: the next start shows an empty form.
    static void forgetSignIn() {
        SavedDatas2::setUp(false);
        for (const QString& key : {WebManager::s_user, WebManager::s_ip, WebManager::s_logedIn})
            SavedDatas2::save(key, rt::Value::null());
        for (const QString& key : {WebManager::s_pass, WebManager::s_ticket}) rt::CredentialStore::remove(key);
        WebManager::data_employeeList = nullptr;
        WebManager::cash_selected_position = -1;
        myWebService::setTicket(QString());
        // The reply cache files under the user and position as a new program does: under neither.
        WebServiceSaver::changeGlobalIndex1();
        WebServiceSaver::changeGlobalIndex2();
    }

    /// The login page the home state shows, or null.
    static LogInPage* page() {
        return MainAnim::ME ? Obj::findThisClass<LogInPage>(MainAnim::ME, true) : nullptr;
    }
    /// The page at rest on the view it steps towards.
    static bool pageAtRest() {
        LogInPage* p = page();
        return p && p->currentFrame() == (p->frameDirection ? p->totalFrames() : 1);
    }

    /// Taps the box, types the text through the native editor and leaves it.
    static void typeInto(InputTexts& box, const QString& text) { poptest::typeInto(box.tf.get(), text); }

    /// Fills the form and taps login.
    static void signInWith(const QString& user, const QString& password, const QString& address) {
        LogInPage* p = page();
        ASSERT_TRUE(p);
        typeInto(*p->user_field, user);
        typeInto(*p->pass_field, password);
        typeInto(*p->ip_field, address);
        roottest::tap(p->loginMC.get());
    }

    /// Started past the intro, signed in through the form with the demo user (at the server's
    /// address unless another is given) and settled on the position view with the positions shown.
    rt::Ref<DelmoraMain> startSignedIn(const QString& address = QString()) {
        auto root = start();
        EXPECT_TRUE(settleUntil([] { return page() != nullptr; })) << "the home state shows the login page";
        signInWith(server->user, server->password, address.isEmpty() ? server->address : address);
        EXPECT_TRUE(settleUntil([] { return positionsShown(); })) << "signed in and the positions arrived";
        settleUntil([] { return pageAtRest(); });
        return root;
    }
    /// Signed in as startSignedIn, then enter tapped and settled on the workbench page.
    rt::Ref<DelmoraMain> startOnWorkbench() {
        auto root = startSignedIn();
        if (LogInPage* p = page()) roottest::tap(p->enterMC.get());
        EXPECT_TRUE(settleUntil([] { return App::currentAppEvent && App::currentAppEvent->myID == Constants::link_mizKar; }))
            << "the workbench opens";
        return root;
    }
    static bool positionsShown() {
        LogInPage* p = page();
        return p && WebManager::data_employeeList && WebManager::data_employeeList->data && !p->preLoader2MC->visible();
    }

    static inline soaptest::OfficeServer* server = nullptr;
};

}  // namespace apptest
