/*
 * Drives WebManager through sign-in, sign-out, position choice, folder ids, error hints and
 * reminders, and checks what it announces, stores and logs. A test starts an asynchronous call,
 * pumps events until a callback or an announcement arrives, and compares only then. WebManager and
 * the settings around it are static and outlive a single test, so the fixture puts the parts that
 * tests change back between runs. Delays of whole seconds are passed by moving rt::Clock forward.
 * What the user would see, and which requests were sent, is read from log lines such as "Hint: "
 * and "SignOut > ".
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "Constants.h"
#include "Hints.h"
#include "src/support/WindowsTestSupport.h"
#include "Lang.h"
#include "dataManager/SavedDatas2.h"
#include "runtime/storage/CredentialStore.h"
#include "runtime/storage/File.h"
#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"
#include "webService/WebEvent.h"
#include "webService/webCallers/WebServiceCaller.h"
#include "webService/WebServiceParser.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/types/ClientConfigurationModel.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/Folder.h"
#include "webService/types/SignIn.h"
#include "webService/webCallers/GetClientConfigurationReq.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

using namespace soaptest;

namespace {

// The login manager's announcements and the sign-in callbacks, in the order they came.
class Journal {
public:
    // Registers one listener per announcement type and keeps the handles for the destructor.
    // Announcements and the callbacks made by note() go into the same list, so a test can compare
    // their order with each other.
    Journal() {
        for (const QString& type : {WebManagerEvent::LOGED_IN, WebManagerEvent::LOGED_OUT, WebManagerEvent::POSITION_CHANGED,
                                    WebManagerEvent::CLIENT_CONFIG_UPDATED, WebManagerEvent::UPDATE_NEEDED})
            handles_.append({type, WebManager::webDispatcher().addEventListener(type, [this, type](rt::Event&) {
                                 lines << type;
                                 // Read during the event itself: a ticket that was set only after
                                 // the announcement would leave this empty. A later LOGED_IN
                                 // overwrites it.
                                 if (type == WebManagerEvent::LOGED_IN) ticketAtLogedIn = myWebService::ticket();
                             })});
    }
    // The shared dispatcher outlives the journal and its listeners hold the journal's address, so
    // they must be gone before the journal is.
    ~Journal() {
        for (const auto& [type, handle] : handles_) WebManager::webDispatcher().removeEventListener(type, handle);
    }
    // The callback writes through the journal's address, so it must not be called after the
    // journal is destroyed.
    WebManager::Callback note(const QString& what) {
        return [this, what] { lines << what; };
    }
    // Matches a whole line, not a part of one.
    bool has(const QString& line) const { return lines.contains(line); }
    QStringList lines;
    QString ticketAtLogedIn;

private:
    QList<QPair<QString, quint64>> handles_;
};

// Looks for the UTF-8 bytes of the text in the files of the DB directory, hidden ones and
// subdirectories included. A missing directory or a file that can't be opened counts as "not
// found", so a false result says something only after pending writes have been finished.
bool onDisk(const QString& text) {
    const QString dir = rt::File::applicationStorageDirectory()->resolvePath(QStringLiteral("DB"))->nativePath();
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8())) return true;
    }
    return false;
}

// Shares one WebManager set-up across the suite, while gtest builds a new fixture, and with it a
// new server, journal and log capture, for each test. The journal is already listening when SetUp
// runs and goes away after TearDown.
class LoginManager : public ::testing::Test {
protected:
    // Runs once, before the first test. The bus address is replaced before anything here touches
    // the credential store, and the language texts are loaded before a hint can need them.
    static void SetUpTestSuite() {
        // Secrets stay in this process's memory: no test reaches the keyring of whoever runs it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/test-bus");
        rt::CredentialStore::reset();
        Lang::load(QStringLiteral("Data/language.xml"));
        WebManager::setUp();
        windows = std::make_unique<popuptest::AppWindows>();  // the hints open in the small window
    }
    // The pointer is static, so without this the windows would live on until the program's static
    // objects are destroyed.
    static void TearDownTestSuite() { windows.reset(); }
    static inline std::unique_ptr<popuptest::AppWindows> windows;
    // A failed assertion here makes gtest skip the test body, so no test runs without its server.
    // Saving "0" clears a sign-in left by the test before, and okToRepeateErrors() lets an error
    // already shown there be shown again.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        Hints::hide();
        WebManager::okToRepeateErrors();
        SavedDatas2::save(WebManager::s_logedIn, rt::Value(QStringLiteral("0")));
    }
    // Runs even when a test body stops at a failed ASSERT, which is why the switches that single
    // tests flip are put back here and not at the end of those tests.
    void TearDown() override {
        Hints::hide();
        Constants::debug_dispatchAnyError = true;
        Constants::show_no_connection_error_on_kartablList = false;
        WebManager::data_employeeList = nullptr;
    }

    // Signs in and waits for the sign-in to end.
    bool signIn(const QString& user, const QString& password, const QString& address) {
        bool ended = false;
        bool ok = false;
        // Both callbacks end the wait, but only the first one sets ok, so a refused sign-in
        // returns false at once and does not run into the time limit.
        WebManager::login(user, password, address, [&] { ended = ok = true; }, [&] { ended = true; });
        // EXPECT is needed because gtest's ASSERT macros work only in functions that return void.
        EXPECT_TRUE(pumpUntil([&] { return ended; }));
        return ok;
    }

    // Loads the position list the way the login page does.
    void loadPositions() {
        WebManager::data_employeeList = rt::make<GetUserEmployeePositionReq>();
        bool done = false;
        // The listener refers to the local variable done, while the list stays in WebManager after
        // this function returns. It therefore has to be removed below, or a later reload would
        // write to a variable that is gone.
        const auto handle = WebManager::data_employeeList->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { done = true; });
        WebManager::data_employeeList->load();
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        WebManager::data_employeeList->removeEventListener(rt::Event::COMPLETE, handle);
    }

    // Builds the text a hint leaves in the log from its language key, so the tests don't depend on
    // the wording in the language file.
    QString hintOf(const QString& key) const { return QStringLiteral("Hint: ") + Lang::t(key); }

    OfficeServer server;
    Journal journal;
    LogCapture log;
};

}  // namespace

TEST_F(LoginManager, ASignInAnnouncesItselfOnceTheTicketIsInPlaceThenLoadsTheConfiguration) {
    bool done = false;
    WebManager::login(server.user, server.password, server.address, [&] {
        done = true;
        journal.lines << QStringLiteral("onDone");
    }, journal.note(QStringLiteral("onFaild")));
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    // The configuration arrives after onDone, so a second wait is needed before the whole journal
    // can be compared.
    ASSERT_TRUE(pumpUntil([&] { return journal.has(WebManagerEvent::CLIENT_CONFIG_UPDATED); }));
    // Comparing the complete list also shows that nothing was announced twice and that no other
    // announcement came in between.
    EXPECT_EQ(journal.lines, (QStringList{WebManagerEvent::LOGED_IN, QStringLiteral("onDone"), WebManagerEvent::CLIENT_CONFIG_UPDATED}));
    EXPECT_FALSE(journal.ticketAtLogedIn.isEmpty());
    EXPECT_EQ(journal.ticketAtLogedIn, WebManager::data_login->data->Ticket);
    EXPECT_EQ(WebServiceSaver::currentIndex1, server.user + QLatin1Char('_'));
    EXPECT_TRUE(WebManager::isLogedIn());
    EXPECT_EQ(WebManager::user(), server.user);
    EXPECT_EQ(WebManager::ip(), server.address);
    EXPECT_EQ(WebManager::pass(), server.password);

    // The configuration, once arrived, is at hand without waiting.
    auto config = WebManager::clientConfigData();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->CompanyName, WebManager::data_confoguration->data->CompanyName);

    // The password and the ticket are in the credential store only: not in the key-value store,
    // not in any file of it and not in the log.
    const QString ticket = myWebService::ticket();
    EXPECT_EQ(rt::CredentialStore::get(WebManager::s_pass), server.password);
    EXPECT_EQ(rt::CredentialStore::get(WebManager::s_ticket), ticket);
    // The same key is asked of both stores: the credential store gave the password above, the
    // key-value store must give null.
    EXPECT_TRUE(SavedDatas2::load(WebManager::s_pass).isNull());
    loadPositions();  // a cached reply whose request carries the ticket
    // Without this the search could run before the reply has reached the disk and would then find
    // nothing whatever the reply contains.
    ASSERT_TRUE(SavedDatas2::finishWrites());
    EXPECT_FALSE(onDisk(ticket));
    EXPECT_FALSE(onDisk(server.password));
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(ticket)) << line.toStdString();
        EXPECT_FALSE(line.contains(server.password)) << line.toStdString();
    }
    // The cached reply is found again under the key with the ticket's digest.
    const auto key = rt::Array::of({rt::Value(WebServiceSaver::ticketDigest(ticket)), rt::Value(server.user)});
    EXPECT_FALSE(WebServiceSaver::load(*WebManager::data_employeeList, *key).isNull());
}

TEST_F(LoginManager, PositionsAreChosenByIndexOrIdAndTheDefaultIsFound) {
    ASSERT_TRUE(signIn(QStringLiteral("sara"), server.password, server.address));
    loadPositions();
    auto list = WebManager::data_employeeList->data;
    ASSERT_EQ(list->length(), 2);
    EXPECT_EQ(WebManager::getSelectedPosition(true), 1u);  // sara's default is her second position

    journal.lines.clear();
    WebManager::setSelectedPosition(1);
    // Indexes count from zero, so 1 is the second entry, the one that the list also marks as
    // sara's default.
    auto second = list->at(1).ref<EmployeePositionModel>();
    EXPECT_EQ(journal.lines, QStringList{WebManagerEvent::POSITION_CHANGED});
    EXPECT_EQ(myWebService::employeePositionId(), second->EmployeePositionId);
    EXPECT_EQ(WebServiceSaver::currentIndex2, second->EmployeePositionId + QLatin1Char('_'));
    EXPECT_EQ(WebManager::user_full_name, second->FullName);
    EXPECT_EQ(WebManager::user_image, QStringLiteral("http://") + server.address + second->ImageUrl);
    EXPECT_EQ(WebManager::getSelectedPosition2(), second);

    auto first = list->at(0).ref<EmployeePositionModel>();
    WebManager::selectPositionByEmployeePositionId(first->EmployeePositionId);
    EXPECT_EQ(myWebService::employeePositionId(), first->EmployeePositionId);
    // Choosing by id changes the active position only: the first entry is now active, while the
    // index remembered from setSelectedPosition(1) is still 1.
    EXPECT_EQ(WebManager::cash_selected_position, 1);  // the remembered index stays
    // An id that is not in the list leaves the earlier choice in place.
    WebManager::selectPositionByEmployeePositionId(QStringLiteral("no such id"));
    EXPECT_EQ(WebManager::getSelectedPosition2(), first);

    // The default sits at index 1, so a result of 0 can only come from the remembered index.
    WebManager::cash_selected_position = 0;
    EXPECT_EQ(WebManager::getSelectedPosition(), 0u);  // remembered, so the default is not looked for
    journal.lines.clear();
    WebManager::setSelectedPosition(7);  // outside the list: nothing happens
    EXPECT_TRUE(journal.lines.isEmpty());
    EXPECT_EQ(myWebService::employeePositionId(), first->EmployeePositionId);
}

TEST_F(LoginManager, ARepeatedRequestCarriesTheTicketOfNow) {
    ASSERT_TRUE(signIn(server.user, server.password, server.address));
    loadPositions();
    const QString oldTicket = myWebService::ticket();
    ASSERT_TRUE(signIn(server.user, server.password, server.address));
    // If both sign-ins gave the same ticket, the rest of the test would prove nothing.
    ASSERT_NE(myWebService::ticket(), oldTicket);
    // The first session ends on the server: a request with its ticket would now be refused.
    myWebService::sentParamsToOperation(QStringLiteral("SignOut"), rt::Array::of({rt::Value(oldTicket), rt::Value(server.user)}));
    // No callback reports the end of this SignOut, so the events are simply given time to run.
    settle(300);

    bool done = false;
    journal.lines.clear();
    const auto handle = WebManager::data_employeeList->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { done = true; });
    // The list object was created under the first ticket. Had it kept that ticket, the server's
    // refusal would be a login problem and would end in LOGED_OUT, which is checked below.
    WebManager::data_employeeList->reLoad(0);
    EXPECT_TRUE(pumpUntil([&] { return done; }));
    WebManager::data_employeeList->removeEventListener(rt::Event::COMPLETE, handle);
    EXPECT_FALSE(journal.has(WebManagerEvent::LOGED_OUT));
}

TEST_F(LoginManager, LogOutEndsTheSessionOnceAndAnnouncesEveryTime) {
    ASSERT_TRUE(signIn(server.user, server.password, server.address));
    // Gives the second index a value first, so that finding it empty after logOut() means
    // something.
    WebServiceSaver::changeGlobalIndex2(QStringLiteral("5"));
    const QString ticket = myWebService::ticket();
    log.clear();
    journal.lines.clear();
    WebManager::logOut();
    WebManager::logOut();
    // The second call announces again but sends nothing: two LOGED_OUT lines, one SignOut request.
    EXPECT_EQ(journal.lines, (QStringList{WebManagerEvent::LOGED_OUT, WebManagerEvent::LOGED_OUT}));
    EXPECT_EQ(log.count(QStringLiteral("SignOut > ")), 1);
    EXPECT_FALSE(WebManager::isLogedIn());
    EXPECT_EQ(WebServiceSaver::currentIndex1, QStringLiteral(""));
    EXPECT_EQ(WebServiceSaver::currentIndex2, QStringLiteral(""));
    // The stored values stay for the next sign-in.
    EXPECT_EQ(WebManager::user(), server.user);
    EXPECT_EQ(WebManager::pass(), server.password);

    // Gives the SignOut time to reach the server before its ticket is tried again.
    settle(300);
    auto stale = rt::make<GetUserEmployeePositionReq>(false, false);
    // 99 stands for "no event yet"; the wait below ends when the listener overwrites it.
    unsigned code = 99;
    stale->addEventListener(WebEvent::NO_CONNECTTION, [&](rt::Event& e) { code = static_cast<WebEvent&>(e).connectionProblemCode; });
    // The ended session's ticket and user name are put back by hand, so the request looks like a
    // leftover of that session and the server has to refuse it.
    myWebService::setTicket(ticket);
    myWebService::setUserName(server.user);
    stale->load();
    ASSERT_TRUE(pumpUntil([&] { return code != 99; }));
    EXPECT_EQ(code, WebEvent::error_loginProblem);
}

TEST_F(LoginManager, ASignInThatFailsTellsTheLoginPageAndShowsWhyWhenTheServerSaysSo) {
    // One way for a sign-in to fail: what is entered, whether the server can be reached, the hint
    // expected in the log and whether LOGED_OUT is announced.
    struct Case {
        const char* name;
        QString user;
        QString password;
        bool reachable;
        QString hint;
        bool logsOut;
    };
    const Case cases[] = {
        {"wrong password", server.user, QStringLiteral("wrong"), true, hintOf(QStringLiteral("login_values_are_wrong")), true},
        {"answer without a ticket", QStringLiteral("test-no-ticket"), QStringLiteral("x"), true,
         hintOf(QStringLiteral("login_values_are_wrong")), true},
        // The user is told where no server answered (the address follows on a line of its own).
        {"server unreachable", server.user, server.password, false, hintOf(QStringLiteral("server_unreachable")), false},
    };
    for (const Case& c : cases) {
        RefusingServer dead;
        Hints::hide();
        WebManager::okToRepeateErrors();
        // Journal and log are emptied for each case, or the lines of the previous case would
        // satisfy the checks of this one.
        journal.lines.clear();
        log.clear();
        bool faild = false;
        bool done = false;
        WebManager::login(c.user, c.password, c.reachable ? server.address : dead.address(), [&] { done = true; }, [&] { faild = true; });
        if (!c.reachable) rt::Clock::advance(5000);  // the description never loads
        // Waits for either callback, so a sign-in that wrongly succeeds fails at the next check
        // instead of at the time limit.
        ASSERT_TRUE(pumpUntil([&] { return faild || done; })) << c.name;
        EXPECT_TRUE(faild) << c.name;
        EXPECT_FALSE(journal.has(WebManagerEvent::LOGED_IN)) << c.name;
        EXPECT_FALSE(WebManager::isLogedIn()) << c.name;
        // A server that answers and refuses logs the user out; a server that can't be reached does
        // not.
        EXPECT_EQ(journal.has(WebManagerEvent::LOGED_OUT), c.logsOut) << c.name;
        EXPECT_TRUE(log.contains(c.hint)) << c.name;
    }
}

// Goes through four starts of the stored login: not signed in, signed in, server gone, and server
// back but refusing the password. They build on each other's stored values, so their order
// matters.
TEST_F(LoginManager, AtStartTheStoredLoginSignsInAgainOrEntersWithTheStoredTicketWhenOffline) {
    bool started = WebManager::controllLoginIfLoged(journal.note(QStringLiteral("onDone")), journal.note(QStringLiteral("onFaild")),
                                                    journal.note(QStringLiteral("onSkip")));
    EXPECT_FALSE(started);  // not signed in: nothing is sent
    settle(50);
    EXPECT_TRUE(journal.lines.isEmpty());

    ASSERT_TRUE(signIn(server.user, server.password, server.address));
    // Waits for the configuration too; otherwise it could arrive after the journal is cleared, or
    // replace the object remembered in configBefore.
    ASSERT_TRUE(pumpUntil([&] { return journal.has(WebManagerEvent::CLIENT_CONFIG_UPDATED); }));
    const QString ticket = myWebService::ticket();
    auto configBefore = WebManager::data_confoguration;
    server.stop();
    // As at the start of a new run: the client has not loaded this server's description yet.
    myWebService::resetConnectin(QStringLiteral("127.0.0.1:1"));
    journal.lines.clear();
    log.clear();
    started = WebManager::controllLoginIfLoged(journal.note(QStringLiteral("onDone")), journal.note(QStringLiteral("onFaild")),
                                               journal.note(QStringLiteral("onSkip")));
    EXPECT_TRUE(started);
    rt::Clock::advance(5000);
    ASSERT_TRUE(pumpUntil([&] { return journal.has(WebManagerEvent::LOGED_IN); }));
    // Offline, onSkip takes the place of onDone and comes before LOGED_IN, whereas in a normal
    // sign-in LOGED_IN comes first.
    EXPECT_EQ(journal.lines, (QStringList{QStringLiteral("onSkip"), WebManagerEvent::LOGED_IN}));
    EXPECT_EQ(journal.ticketAtLogedIn, ticket);
    EXPECT_EQ(myWebService::username(), server.user);
    EXPECT_EQ(WebManager::data_confoguration, configBefore);  // no configuration is asked for
    EXPECT_FALSE(log.contains(QStringLiteral("Hint:"))) << log.lines().join(QLatin1Char('\n')).toStdString();

    OfficeServer back;
    Hints::hide();
    // Both callbacks are left empty, so the end of this refused sign-in is recognised by LOGED_OUT
    // in the journal.
    WebManager::login(server.user, QStringLiteral("changed meanwhile"), back.address, {}, {});
    ASSERT_TRUE(pumpUntil([&] { return journal.has(WebManagerEvent::LOGED_OUT); }));
    Hints::hide();
    // The refusal logged the user out. With the flag at "0" the next call would send nothing, as
    // at the top of this test, so it is set back by hand.
    SavedDatas2::save(WebManager::s_logedIn, rt::Value(QStringLiteral("1")));
    // Also drops the onSkip of the offline start, which would make the last check fail.
    journal.lines.clear();
    // Reachable but refusing the stored password: the login page hears the failure.
    started = WebManager::controllLoginIfLoged(journal.note(QStringLiteral("onDone")), journal.note(QStringLiteral("onFaild")),
                                               journal.note(QStringLiteral("onSkip")));
    ASSERT_TRUE(pumpUntil([&] { return journal.has(QStringLiteral("onFaild")); }));
    EXPECT_FALSE(journal.has(QStringLiteral("onSkip")));
}

// Sends failure events straight to the callers' shared dispatcher, without a server. A login
// problem without text logs out and shows its hint even over an open dialog; with the server's
// text it does not log out. The other failures stay silent under a dialog.
TEST_F(LoginManager, FailuresOfOperationsShowTheServersTextOrALanguageTextAndALoginProblemLogsOut) {
    struct Case {
        const char* name;
        unsigned code;
        QString hint;
        bool dialogOpen;
        QString shown;  // empty: nothing shown
        bool logsOut;
    };
    const QString serverText = QStringLiteral("نامه مورد نظر پیدا نشد.");
    const Case cases[] = {
        {"login problem", 1, QString(), false, hintOf(QStringLiteral("login_values_are_wrong")), true},
        {"login problem with the server's text", 1, serverText, false, QStringLiteral("Hint: ") + serverText, false},
        {"login problem under a dialog", 1, QString(), true, hintOf(QStringLiteral("login_values_are_wrong")), true},
        {"login problem with the server's text under a dialog", 1, serverText, true, QString(), false},
        {"not done under a dialog", 2, QString(), true, QString(), false},
        {"not done", 2, QString(), false, hintOf(QStringLiteral("server_activity_problem")), false},
        {"no connection", 0, QString(), false, QString(), false},
        {"a fault's text", 0, serverText, false, QStringLiteral("Hint: ") + serverText, false},
    };
    for (const Case& c : cases) {
        Hints::hide();
        // Opened before the log is cleared, so that the dialog's own line is not counted as a hint
        // for the failure.
        if (c.dialogOpen) Hints::show(QStringLiteral("a dialog"), false, 0);
        WebManager::okToRepeateErrors();
        journal.lines.clear();
        log.clear();
        // The checks follow without pumping events, so the handler has to finish its work inside
        // dispatchEvent().
        WebServiceCaller::globalEventDispatcher().dispatchEvent(
            rt::make<WebEvent>(WebEvent::NO_CONNECTTION, rt::Ref<rt::Array>(), rt::Ref<rt::AsyncToken>(), c.code, c.hint));
        // An empty text demands that no hint at all was logged, not just that one certain text is
        // absent.
        if (c.shown.isEmpty()) EXPECT_EQ(log.count(QStringLiteral("Hint:")), 0) << c.name;
        else EXPECT_TRUE(log.contains(c.shown)) << c.name;
        EXPECT_EQ(journal.has(WebManagerEvent::LOGED_OUT), c.logsOut) << c.name;
    }

    Hints::hide();
    // The same event without code or text showed nothing in the "no connection" case above; with
    // this switch on it shows the no_internet text.
    Constants::show_no_connection_error_on_kartablList = true;
    log.clear();
    WebServiceCaller::globalEventDispatcher().dispatchEvent(rt::make<WebEvent>(WebEvent::NO_CONNECTTION));
    EXPECT_TRUE(log.contains(hintOf(QStringLiteral("no_internet"))));
}

TEST_F(LoginManager, WithoutTheDebugSwitchARepeatedConnectionProblemIsShownOnce) {
    Constants::debug_dispatchAnyError = false;
    // Reports whether the failure opened a hint and closes it again, so the next call starts with
    // none open and its result is its own.
    auto fault = [] {
        WebServiceCaller::globalEventDispatcher().dispatchEvent(rt::make<WebEvent>(
            WebEvent::NO_CONNECTTION, rt::Ref<rt::Array>(), rt::Ref<rt::AsyncToken>(), 0u, QStringLiteral("Server busy")));
        const bool shown = Hints::isOpen();
        Hints::hide();
        return shown;
    };
    EXPECT_TRUE(fault());
    // The same text a second time stays hidden until okToRepeateErrors() is called.
    EXPECT_FALSE(fault());
    WebManager::okToRepeateErrors();
    EXPECT_TRUE(fault());
    WebManager::okToRepeateErrors();
    // Comes after okToRepeateErrors(), so here even the first failure is held back by this call
    // alone.
    WebManager::preventConnectionErrorPopUp();
    EXPECT_FALSE(fault());
}

TEST_F(LoginManager, FolderIdsNameAFolderOfTheSharedListsOrANewOne) {
    auto folder = rt::make<Folder>();
    folder->Type = QStringLiteral("a/b");
    folder->isEmployeeFolder = true;
    folder->Id = 3;
    // The id is the type, 1 or 0 for an employee folder, and the number, joined by underscores. A
    // slash in the type is doubled: "a/b", true and 3 give "a//b_1_3", and splitThese() turns the
    // double slash back into one.
    EXPECT_EQ(WebManager::generateUniceID(*folder), QStringLiteral("a//b_1_3"));
    EXPECT_EQ(Constants::splitThese(QStringLiteral("a//b_1_3")), (QStringList{QStringLiteral("a/b"), QStringLiteral("1"), QStringLiteral("3")}));

    // A reference to the shared list, so the data set here is what getFolderFromUnicID() searches.
    auto& personal = WebManager::data_personalArchive();
    personal->data = nullptr;
    EXPECT_FALSE(WebManager::getFolderFromUnicID(QStringLiteral("Personalbaygani_0_5")));  // the list has not arrived

    auto archived = rt::make<Folder>();
    archived->setPersonalArchiveId(9);
    personal->data = rt::make<rt::Vector>(Folder::staticClassName());
    personal->data->push(rt::Value(archived));
    // The last part, 9, is compared with the personal archive id set above, and the folder from
    // the list itself is returned.
    EXPECT_EQ(WebManager::getFolderFromUnicID(QStringLiteral("Personalbaygani_0_9")), archived);
    // No folder in the list has 5, so a new one is made: it takes its type from the first part,
    // its Id stays 0 and the 5 goes into the code "PersonalArchive-5".
    auto made = WebManager::getFolderFromUnicID(QStringLiteral("Personalbaygani_0_5"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Type, QStringLiteral("Personalbaygani"));
    EXPECT_EQ(made->Id, 0u);
    EXPECT_EQ(made->Code, QStringLiteral("PersonalArchive-5"));
    EXPECT_FALSE(made->isEmployeeFolder);
    // Splits into two parts where an id has three, so there is no folder.
    EXPECT_FALSE(WebManager::getFolderFromUnicID(QStringLiteral("only_two")));
    // The list is shared by the whole run, so it goes back to the state in which nothing has
    // arrived.
    personal->data = nullptr;
}

TEST_F(LoginManager, OpenRemindersAreAskedForAgainEveryTwentySecondsUntilLogOut) {
    ASSERT_TRUE(signIn(server.user, server.password, server.address));
    server.stop();  // from now on every attempt fails, and is repeated 20 s later
    log.clear();
    WebManager::updateReminderNotification();
    WebManager::updateReminderNotification();
    ASSERT_TRUE(pumpUntil([&] { return log.count(QStringLiteral("GetEmployeePositionReminder > ")) == 2; }));
    // Lets the failures come in, so that the repeat is already waiting when the clock moves.
    settle(300);
    rt::Clock::advance(20000);
    // Two calls were made, but only one repeat follows: 2 requests become 3, not 4. The final
    // count confirms it, since a fourth request would show up there.
    ASSERT_TRUE(pumpUntil([&] { return log.count(QStringLiteral("GetEmployeePositionReminder > ")) == 3; }));
    settle(300);
    WebManager::logOut();
    // 60000 ms is three times the 20 s interval, so a repeat that survived logOut() would have
    // come due.
    rt::Clock::advance(60000);
    settle(300);
    EXPECT_EQ(log.count(QStringLiteral("GetEmployeePositionReminder > ")), 3);
}

namespace {

// A screen that listens on the login manager's announcements, one of its shared lists and the
// failures of every caller, as the menus do.
class ListeningScreen : public rt::Object {
    RT_OBJECT("tests::ListeningScreen")
public:
    // Registers with the object and a member function and keeps no handles, so nothing here
    // removes the listeners. The counter belongs to the caller and can still be read after the
    // screen is gone.
    explicit ListeningScreen(int* heard) : heard_(heard) {
        WebManager::webDispatcher().addEventListener(WebManagerEvent::LOGED_OUT, this, &ListeningScreen::hear);
        WebManager::data_folders_kartabl()->addEventListener(rt::Event::COMPLETE, this, &ListeningScreen::hear);
        WebServiceCaller::globalEventDispatcher().addEventListener(WebEvent::NO_CONNECTTION, this, &ListeningScreen::hear);
    }
    // Takes no event, so one method can serve all three sources.
    void hear() { ++*heard_; }

private:
    int* heard_;
};

}  // namespace

// The shared dispatchers live for the whole run; a screen listening on them must not.
TEST_F(LoginManager, AScreenListeningOnTheSharedDispatchersIsFreedWhenLetGo) {
    int heard = 0;
    auto screen = rt::make<ListeningScreen>(&heard);
    // A weak reference doesn't keep the screen alive, so it expires as soon as the last owning
    // reference goes. If a dispatcher owned the screen, it would still be valid after screen is
    // set to null.
    rt::WeakRef<ListeningScreen> watch(screen);
    WebManager::logOut();
    EXPECT_EQ(heard, 1);
    screen = nullptr;
    EXPECT_TRUE(watch.expired());
    WebManager::logOut();
    // Two of the sources fire once more after the screen is gone; the counter has to stay at 1.
    WebManager::data_folders_kartabl()->dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
    EXPECT_EQ(heard, 1);
}

// A sign-in that failed is freed once a newer one takes its place: the failure it keeps must not
// refer back to it.
TEST_F(LoginManager, ASignInReplacedByANewerOneIsFreedWhetherItFailedOrNot) {
    for (const bool reachable : {true, false}) {
        RefusingServer dead;
        bool ended = false;
        WebManager::login(server.user, QStringLiteral("wrong"), reachable ? server.address : dead.address(), [&] { ended = true; },
                          [&] { ended = true; });
        if (!reachable) rt::Clock::advance(5000);  // the description never loads
        ASSERT_TRUE(pumpUntil([&] { return ended; }));
        // Must be taken before the next sign-in puts its own request into data_login.
        rt::WeakRef<SignInReq> failed(WebManager::data_login);
        // Goes to the working server in both rounds, so the replaced request is once a rejected
        // one and once an unanswered one.
        ASSERT_TRUE(signIn(server.user, server.password, server.address));
        EXPECT_TRUE(failed.expired()) << (reachable ? "rejected" : "unreachable");
    }
}
