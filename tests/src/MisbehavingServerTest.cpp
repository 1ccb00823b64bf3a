// The application against a server that misbehaves, met on its screens as a user meets it: the
// stand-in office server behind a proxy that answers chosen operations as another server would
// (a fault whose detail is a typed element, a reply that is not well-formed), or that stops
// listening and starts again. Driven by taps, typing and Escape on the virtual clock; every
// message is written to /tmp/delmora-NAME-PROFILE.png to look at.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/MainMailLoader.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/support/MenuTestSupport.h"
#include "src/support/SoapTestSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webServiceManager/WebManager.h"

namespace {

const QString kServerWords = QStringLiteral("خطایی در سرور رخ داد؛ دوباره تلاش کنید.");

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

struct MisbehavingServerTest : menutest::SideMenuTest {
    void SetUp() override {
        SideMenuTest::SetUp();
        proxy = std::make_unique<soaptest::ScriptedProxy>(server->address);
        forgetFolderLists();
    }
    void TearDown() override {
        Hints::hide();
        SideMenuTest::TearDown();
        proxy.reset();
    }

    /// The text of the small window while it is open, else empty.
    static QString message() {
        const rt::Ref<PopMenu2> window = PopMenu2::ME2.lock();
        return PopMenu2::isOpen() && window && window->cashedContents ? window->cashedContents->mainTXT : QString();
    }
    static QStringList buttons() {
        QStringList out;
        if (const rt::Ref<PopMenu2> window = PopMenu2::ME2.lock())
            for (PopButton* b : poptest::buttonsOf(*window->myContent)) out << b->title;
        return out;
    }
    /// Settles until the small window shows a message and its opening has played.
    static bool messageShown() {
        const bool shown = apptest::settleUntil([] { return !message().isEmpty(); }, 30000);
        apptest::settle(20);
        return shown;
    }
    void look(const QString& name) {
        screenshot(QStringLiteral("/tmp/delmora-") + name + QLatin1Char('-') + rt::DeviceProfile::current().name + QStringLiteral(".png"));
    }
    static bool onForm() { return page() && !page()->frameDirection && pageAtRest() && page()->loginMC->visible(); }
    /// The boxes still hold what was typed.
    static void expectTyped(const QString& user, const QString& password, const QString& address) {
        EXPECT_EQ(page()->user_field->text(), user);
        EXPECT_EQ(page()->pass_field->text(), password);
        EXPECT_EQ(page()->ip_field->text(), address);
    }
    /// Signed in through the proxy and entered into the workbench, with the side menu built (its
    /// lists asked for and answered, well or not).
    rt::Ref<DelmoraMain> enterThroughProxy() {
        auto root = startSignedIn(proxy->address());
        roottest::tap(page()->enterMC.get());
        EXPECT_TRUE(apptest::settleUntil([] { return menutest::entry(Constants::link_kartabl) && rt::net::runningReplies() == 0; }))
            << "the menu is built";
        return root;
    }
    /// The shared folder lists hold nothing: a sign-in of an earlier case must not lend its
    /// folders to the next.
    static void forgetFolderLists() {
        WebManager::data_employeeFolders_kartabl()->data = nullptr;
        WebManager::data_employeeFolders_sentBox()->data = nullptr;
        WebManager::data_employeeFolders_draft()->data = nullptr;
        WebManager::data_folders_kartabl()->data = nullptr;
        WebManager::data_folders_sentBox()->data = nullptr;
        WebManager::data_allArchive()->data = nullptr;
        WebManager::data_personalArchive()->data = nullptr;
    }
    static MainMailLoader* box() { return MainMailLoader::ME.lock().get(); }
    static bool lettersShown() { return box() && box()->mailIndex > 0 && !box()->myPreLoader->visible(); }

    std::unique_ptr<soaptest::ScriptedProxy> proxy;
};

}  // namespace

TEST_F(MisbehavingServerTest, ASignInTheServerCannotDoIsToldInPersianWithoutMarkupAndTheNextTapSignsIn) {
    struct Case {
        const char* name;
        int status;
        QByteArray reply;
        const char* told;  // the text's key; null: the server's words
        QString logged;    // the technical cause, for the log only
    };
    const Case cases[] = {
        {"typed-fault", 500, soaptest::dataContractFault(kServerWords), nullptr, QString()},
        {"unreadable-reply", 200, soaptest::undeclaredPrefixReply(QStringLiteral("SignIn")), "server_reply_unreadable",
         QStringLiteral("Namespace prefix 'xsi'")},
    };
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            useProfile(profile);
            soaptest::LogCapture log;
            start();
            ASSERT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
            proxy->script(QStringLiteral("SignIn"), c.status, c.reply, 1);
            signInWith(server->user, server->password, proxy->address());
            ASSERT_TRUE(messageShown());
            EXPECT_EQ(message(), c.told ? t(c.told) : kServerWords);
            EXPECT_FALSE(message().contains(QLatin1Char('<'))) << "no markup";
            if (!c.logged.isEmpty()) EXPECT_TRUE(log.contains(c.logged)) << "the cause is in the log";
            look(QStringLiteral("server-") + QLatin1String(c.name));
            ASSERT_TRUE(apptest::settleUntil([] { return onForm(); }));
            expectTyped(server->user, server->password, proxy->address());
            EXPECT_FALSE(WebManager::isLogedIn());

            roottest::key(rt::Keyboard::BACK);
            apptest::settle(12);
            roottest::tap(page()->loginMC.get());
            EXPECT_TRUE(apptest::settleUntil([] { return positionsShown(); })) << "one tap signs in once the server answers";
            App::ME->unLoad();
            resetEngine();
            forgetSignIn();
        }
    }
}

TEST_F(MisbehavingServerTest, SigningInWhereNoServerAnswersSaysSoKeepsTheFormAndSignsInWithOneTapOnceItIsBack) {
    struct Case {
        const char* name;
        QString address;  // empty: the proxy's, switched off after a first sign-in
        const char* told;
        bool tried;       // else it is told at once, without a try
    };
    const Case cases[] = {
        {"server-switched-off", QString(), "server_unreachable", true},
        {"nothing-listens", QStringLiteral("127.0.0.1:1"), "server_unreachable", true},
        {"no-such-host", QStringLiteral("abc"), "server_address_wrong", true},
        {"not-an-address", QStringLiteral("abc def"), "server_address_wrong", false},
    };
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            useProfile(profile);
            QString address = c.address;
            if (address.isEmpty()) {
                // Signed in once, so the client knows the service, then out, and the server goes.
                address = proxy->address();
                startSignedIn(address);
                roottest::tap(page()->backMC.get());
                ASSERT_TRUE(apptest::settleUntil([] { return onForm(); }));
                proxy->stop();
            } else {
                start();
                ASSERT_TRUE(apptest::settleUntil([] { return page() != nullptr; }));
            }
            signInWith(server->user, server->password, address);
            if (c.tried) EXPECT_TRUE(page()->preLoader1MC->visible()) << "busy while it tries";
            else EXPECT_FALSE(message().isEmpty()) << "told at once";
            ASSERT_TRUE(messageShown());
            EXPECT_EQ(message(), t(c.told) + QLatin1Char('\n') + address);
            look(QStringLiteral("signin-") + QLatin1String(c.name));
            ASSERT_TRUE(apptest::settleUntil([] { return onForm(); }));
            expectTyped(server->user, server->password, address);

            if (qstrcmp(c.name, "server-switched-off") == 0) {
                ASSERT_TRUE(proxy->start());
                roottest::key(rt::Keyboard::BACK);
                apptest::settle(12);
                EXPECT_FALSE(PopMenu2::isOpen());
                roottest::tap(page()->loginMC.get());
                EXPECT_TRUE(apptest::settleUntil([] { return positionsShown(); })) << "one tap once the server is back";
            }
            Hints::hide();
            App::ME->unLoad();
            resetEngine();
            forgetSignIn();
        }
    }
}

TEST_F(MisbehavingServerTest, AFolderListThatFailedOnceIsAskedAgainAndTheInboxLoadsWhenItComes) {
    struct Case {
        const char* name;
        int status;
        QByteArray reply;
        const char* told;  // the text's key; null: the server's words
    };
    const Case cases[] = {
        {"a typed fault", 500, soaptest::dataContractFault(kServerWords), nullptr},
        {"a reply that is not well-formed", 200, soaptest::undeclaredPrefixReply(QStringLiteral("GetEmployeePositionFolder")),
         "server_reply_unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proxy = std::make_unique<soaptest::ScriptedProxy>(server->address);
        forgetFolderLists();
        proxy->script(QStringLiteral("GetEmployeePositionFolder"), c.status, c.reply, 1);
        auto root = enterThroughProxy();
        EXPECT_TRUE(messageShown()) << "the menu's failed folder list is told";
        EXPECT_EQ(message(), c.told ? t(c.told) : kServerWords);
        apptest::dismissWindowsUntilQuiet();
        const int asked = proxy->calls(QStringLiteral("GetEmployeePositionFolder"));

        ASSERT_TRUE(openEntry(*root, Constants::link_kartabl));
        ASSERT_TRUE(apptest::settleUntil([] { return lettersShown(); })) << "the box loads once its folder list comes";
        EXPECT_GT(proxy->calls(QStringLiteral("GetEmployeePositionFolder")), asked) << "the list was asked for again";
        EXPECT_FALSE(PopMenu2::isOpen());
        EXPECT_GT(box()->myMailLoader->mailsList->numChildren(), 0);
        App::ME->unLoad();
        resetEngine();
        forgetSignIn();
    }
}

TEST_F(MisbehavingServerTest, AnInboxThatCannotLoadSaysWhyWithRetryAndLoadsOnceItCan) {
    struct Case {
        const char* name;
        const char* faulting;  // the operation that faults; null: the server is switched off
        bool tapRetry;         // else the box asks again by itself, 20 seconds later
        const char* told;      // the text's key; null: the server's words
    };
    const Case cases[] = {
        {"folders-fault", "GetEmployeePositionFolder", false, nullptr},
        {"server-off", nullptr, true, "no_internet"},
        {"letters-fault", "GetInboxByFolder", true, nullptr},
    };
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            useProfile(profile);
            // A server address of its own: no reply of an earlier case answers from the cache.
            proxy = std::make_unique<soaptest::ScriptedProxy>(server->address);
            forgetFolderLists();
            if (c.faulting) proxy->script(QLatin1String(c.faulting), 500, soaptest::dataContractFault(kServerWords));
            auto root = enterThroughProxy();
            apptest::dismissWindowsUntilQuiet();
            if (!c.faulting) proxy->stop();

            ASSERT_TRUE(openEntry(*root, Constants::link_kartabl));
            ASSERT_TRUE(messageShown()) << "never a spinner alone";
            EXPECT_EQ(message(), c.told ? t(c.told) : kServerWords);
            EXPECT_EQ(buttons(), (QStringList{t("back"), t("retry")}));
            look(QStringLiteral("box-") + QLatin1String(c.name));

            proxy->clearScripts();
            ASSERT_TRUE(proxy->start());
            if (c.tapRetry) roottest::tap(poptest::buttonTitled(*PopMenu2::ME2.lock()->myContent, t("retry")));
            EXPECT_TRUE(apptest::settleUntil([] { return lettersShown(); }, 40000)) << "the box loads once it can";
            apptest::settle(20);
            EXPECT_FALSE(PopMenu2::isOpen()) << "the message goes with the failure";
            App::ME->unLoad();
            resetEngine();
            forgetSignIn();
        }
    }
}

TEST_F(MisbehavingServerTest, LeavingABoxThatWaitsForItsFolderListStopsAskingForIt) {
    proxy->script(QStringLiteral("GetEmployeePositionFolder"), 500, soaptest::dataContractFault(kServerWords));
    auto root = enterThroughProxy();
    apptest::dismissWindowsUntilQuiet();
    ASSERT_TRUE(openEntry(*root, Constants::link_kartabl));
    ASSERT_TRUE(messageShown());
    roottest::key(rt::Keyboard::BACK);
    EXPECT_TRUE(apptest::settleUntil([] { return !box() || !box()->stage(); })) << "back on the message leaves the box";
    apptest::dismissWindowsUntilQuiet();
    const int asked = proxy->calls(QStringLiteral("GetEmployeePositionFolder"));
    apptest::settle(25 * 60);  // past the 20 seconds after which a waiting box asks again
    EXPECT_EQ(proxy->calls(QStringLiteral("GetEmployeePositionFolder")), asked);
}
