/*
 * Runs the user's session from sign-in to sign-out and holds the shared callers that screens load
 * from. login and controllLoginIfLoged keep the callbacks and start a SignInReq; its events come
 * back through WebManagerReceiver, and the ticket is stored and handed to the SOAP client before
 * LOGED_IN goes out. Choosing a position then sets the position id and cache index that later
 * requests use. Callers' failures arrive from the global dispatcher once setUp has run, and
 * ErrorRecevedFromServer decides whether to show a hint, stay silent or log out. Folder ids are
 * resolved against the folder lists that have arrived.
 */
#include "WebManager.h"

#include <QUrl>
#include <stdexcept>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "WebManagerDispatcher.h"
#include "WebManagerEvent.h"
#include "dataManager/SavedDatas2.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/events/Parts.h"
#include "runtime/storage/CredentialStore.h"
#include "runtime/system/Log.h"
#include "webService/WebEvent.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/types/ClientConfigurationModel.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/Folder.h"
#include "webService/types/SignIn.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetClientConfigurationReq.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"
#include "webService/webCallers/GetInboxEmployeePositionFolderItemCountReq.h"
#include "webService/webCallers/GetInboxLetterReferItemCountReq.h"
#include "webService/webCallers/GetLetterReferSendTypeReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"
#include "webService/webCallers/SignOutReq.h"

// The login manager's listener on callers and on the shared failure dispatcher: a registration
// is known by its object and member, so adding one twice leaves one.
class WebManagerReceiver : public rt::Object {
    RT_OBJECT("webServiceManager::WebManagerReceiver")
public:
    void loginComplete() { WebManager::loginCompleteSaveIt(); }
    void loginFailed() { WebManager::loginFails(); }
    void loginFailedAtStart(WebEvent& e) { WebManager::loginFails2(e); }
    void configLoaded() {
        rt::trace(QStringLiteral("CLIENT_CONFIG_UPDATED"));
        WebManager::webDispatcher().dispatchEvent(rt::make<WebManagerEvent>(WebManagerEvent::CLIENT_CONFIG_UPDATED));
    }
    // Repeats on the same caller every 20 seconds for as long as UNLOAD keeps coming; a later
    // getClientConfiguration or a logout cancels the pending repeat.
    void configFailed() {
        if (WebManager::data_confoguration) WebManager::data_confoguration->reLoad(20000);
    }
    void remindersFailed() { WebManager::service_getRemindsNotDone()->reLoad(20000); }
    void serverError(WebEvent& e) { WebManager::ErrorRecevedFromServer(e); }
};

namespace {

// One set of callers for all screens, so a list loaded by one is there for the others. The flags
// true, false mean: ask the server first, and take a cached reply of any age when it fails.
struct Shared {
    rt::Ref<WebManagerDispatcher> webDispatcher = rt::makeLasting<WebManagerDispatcher>();
    rt::Ref<WebManagerReceiver> receiver = rt::make<WebManagerReceiver>();
    rt::Ref<GetDashboardReq> data_dashboardLoader = rt::makeLasting<GetDashboardReq>(true, false);
    rt::Ref<GetEmployeePositionReminder> service_getRemindsNotDone = rt::makeLasting<GetEmployeePositionReminder>(true, false);
    rt::Ref<GetEmployeePositionFolderReq> data_employeeFolders_kartabl = rt::makeLasting<GetEmployeePositionFolderReq>(true, false);
    rt::Ref<GetEmployeePositionFolderReq> data_employeeFolders_sentBox = rt::makeLasting<GetEmployeePositionFolderReq>(true, false);
    rt::Ref<GetEmployeePositionFolderReq> data_employeeFolders_draft = rt::makeLasting<GetEmployeePositionFolderReq>(true, false);
    rt::Ref<GetLetterReferTypeReq> data_folders_kartabl = rt::makeLasting<GetLetterReferTypeReq>(true, false);
    rt::Ref<GetLetterReferTypeReq> data_folders_sentBox = rt::makeLasting<GetLetterReferTypeReq>(true, false);
    rt::Ref<GetAllArchiveListReq> data_allArchive = rt::makeLasting<GetAllArchiveListReq>(true, false);
    rt::Ref<GetPersonalArchiveReq> data_personalArchive = rt::makeLasting<GetPersonalArchiveReq>(true, false);
    // Unlike its neighbours this one looks in the cache first and goes to the server only when
    // nothing recent enough is kept.
    rt::Ref<GetLetterReferSendTypeReq> data_foriatCatcher = rt::makeLasting<GetLetterReferSendTypeReq>(true, true);
    rt::Ref<GetInboxEmployeePositionFolderItemCountReq> number_employeeFolders_kartabl =
        rt::makeLasting<GetInboxEmployeePositionFolderItemCountReq>(true, false);
    rt::Ref<GetInboxEmployeePositionFolderItemCountReq> number_employeeFolders_SentBox =
        rt::makeLasting<GetInboxEmployeePositionFolderItemCountReq>(true, false);
    rt::Ref<GetInboxEmployeePositionFolderItemCountReq> number_employeeFolders_Draft =
        rt::makeLasting<GetInboxEmployeePositionFolderItemCountReq>(true, false);
    rt::Ref<GetInboxLetterReferItemCountReq> number_folders_kartabl = rt::makeLasting<GetInboxLetterReferItemCountReq>(true, false);
    rt::Ref<GetInboxLetterReferItemCountReq> number_folders_sentBox = rt::makeLasting<GetInboxLetterReferItemCountReq>(true, false);
};

Shared& shared() {
    // Made on first use, once the application runs, and kept to the end of the process. The
    // dispatchers hold none of their listeners: the screens that listen on them come and go.
    static Shared* s = [] {
        auto* made = new Shared;
        rt::LiveObjects::lasting(made->receiver.get());
        return made;
    }();
    return *s;
}

WebManagerReceiver* receiver() { return shared().receiver.get(); }

void call(const WebManager::Callback& f) {
    if (f) f();
}

QString storedText(const QString& key) {
    const rt::Value v = SavedDatas2::load(key);
    return v.isNullish() ? QString() : v.toString();
}

// A secret from the credential store. One still kept in the key-value store by an older version
// is moved over, and blanked where it was.
QString secret(const QString& key) {
    QString value = rt::CredentialStore::get(key);
    if (!value.isNull()) return value;
    const QString legacy = storedText(key);
    if (legacy.isEmpty()) return QString();
    // Copied before it is blanked: a stop between the two steps leaves the secret in both stores
    // rather than in neither.
    rt::CredentialStore::set(key, legacy);
    SavedDatas2::save(key, rt::Value(QStringLiteral("")));
    return legacy;
}

// A shared folder list: its caller and the folders it brought, null until they arrive.
struct FolderList {
    rt::Ref<WebServiceCaller> caller;
    rt::Ref<rt::Vector> folders;
};

template <class C>
FolderList listOf(const rt::Ref<C>& caller) {
    return {caller, caller->data};
}

// The lists a folder id is looked for in, in the order they are searched: employee folders for
// the flag "1", else the archive the type names, else the referral types.
std::vector<FolderList> folderListsFor(const QString& type, const QString& flag) {
    if (flag == QLatin1String("1"))
        return {listOf(WebManager::data_employeeFolders_kartabl()), listOf(WebManager::data_employeeFolders_sentBox()),
                listOf(WebManager::data_employeeFolders_draft())};
    // Reached only when the flag is not 1, so an employee folder is looked for in the three
    // employee lists whatever its type says.
    if (type == Constants::link_Personalbaygani) return {listOf(WebManager::data_personalArchive())};
    if (type == Constants::link_Allbaygani) return {listOf(WebManager::data_allArchive())};
    return {listOf(WebManager::data_folders_kartabl()), listOf(WebManager::data_folders_sentBox())};
}

// A list of folders of a shared caller; throws when it has not arrived, which makes the whole
// lookup answer null.
rt::Ref<Folder> findIn(const rt::Ref<rt::Vector>& folders, const QString& number) {
    if (!folders) throw std::runtime_error("a folder list was consulted before it arrived");
    // Ids are compared as text, so Id 12 matches "12" but not "012"; entries that are not a Folder
    // are passed over.
    for (const rt::Value& v : folders->items())
        if (auto* f = v.as<Folder>(); f && QString::number(f->Id) == number) return rt::Ref<Folder>(f);
    return {};
}

// The text of the key with the address on a line of its own under it: an address reads left to
// right, and within a Persian sentence its parts would be taken apart.
void tell(const QString& key, const QString& address) { Hints::show(Lang::t(key) + QLatin1Char('\n') + address, true, -1); }

// Whether the text typed as the server address can stand in an address at all: a host, with a
// port and a path when given. Whether a server answers there only trying tells.
bool canNameAServer(const QString& address) {
    // Only text that already starts with the https scheme, in any letter case, is kept as typed;
    // the rest gets Constants::http in front. Port and WSDL path are appended before parsing, so
    // the check covers the whole URL.
    const QString root = address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ? address : Constants::http + address;
    const QUrl url(root + Constants::port + Constants::wsdl, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

}  // namespace

// Null until first made. The sign-in, configuration and sign-out callers are replaced by new
// objects for each request, so a reference taken earlier goes on naming the old one.
rt::Ref<EmployeePositionModel> WebManager::cashed_positiot;
rt::Ref<SignInReq> WebManager::data_login;
rt::Ref<GetUserEmployeePositionReq> WebManager::data_employeeList;
rt::Ref<GetClientConfigurationReq> WebManager::data_confoguration;
rt::Ref<SignOutReq> WebManager::data_signOut;

WebManagerDispatcher& WebManager::webDispatcher() { return *shared().webDispatcher; }

// These accessors hand out the shared slot itself: assigning through one replaces the caller for
// every user, and the folder lookups read the slot afresh each time.
rt::Ref<GetDashboardReq>& WebManager::data_dashboardLoader() { return shared().data_dashboardLoader; }
rt::Ref<GetEmployeePositionReminder>& WebManager::service_getRemindsNotDone() { return shared().service_getRemindsNotDone; }
rt::Ref<GetEmployeePositionFolderReq>& WebManager::data_employeeFolders_kartabl() { return shared().data_employeeFolders_kartabl; }
rt::Ref<GetEmployeePositionFolderReq>& WebManager::data_employeeFolders_sentBox() { return shared().data_employeeFolders_sentBox; }
rt::Ref<GetEmployeePositionFolderReq>& WebManager::data_employeeFolders_draft() { return shared().data_employeeFolders_draft; }
rt::Ref<GetLetterReferTypeReq>& WebManager::data_folders_kartabl() { return shared().data_folders_kartabl; }
rt::Ref<GetLetterReferTypeReq>& WebManager::data_folders_sentBox() { return shared().data_folders_sentBox; }
rt::Ref<GetAllArchiveListReq>& WebManager::data_allArchive() { return shared().data_allArchive; }
rt::Ref<GetPersonalArchiveReq>& WebManager::data_personalArchive() { return shared().data_personalArchive; }
rt::Ref<GetLetterReferSendTypeReq>& WebManager::data_foriatCatcher() { return shared().data_foriatCatcher; }
rt::Ref<GetInboxEmployeePositionFolderItemCountReq>& WebManager::number_employeeFolders_kartabl() {
    return shared().number_employeeFolders_kartabl;
}
rt::Ref<GetInboxEmployeePositionFolderItemCountReq>& WebManager::number_employeeFolders_SentBox() {
    return shared().number_employeeFolders_SentBox;
}
rt::Ref<GetInboxEmployeePositionFolderItemCountReq>& WebManager::number_employeeFolders_Draft() {
    return shared().number_employeeFolders_Draft;
}
rt::Ref<GetInboxLetterReferItemCountReq>& WebManager::number_folders_kartabl() { return shared().number_folders_kartabl; }
rt::Ref<GetInboxLetterReferItemCountReq>& WebManager::number_folders_sentBox() { return shared().number_folders_sentBox; }

void WebManager::dispatch(const QString& type) { webDispatcher().dispatchEvent(rt::make<WebManagerEvent>(type)); }

void WebManager::setUp() {
    // After the pages' own listeners (priority 0), so they see a failure first.
    WebServiceCaller::globalEventDispatcher().addEventListener(WebEvent::NO_CONNECTTION, receiver(), &WebManagerReceiver::serverError,
                                                               false, -100);
}

// ---- sign-in ------------------------------------------------------------------------------------

void WebManager::startSignIn(bool fresh) {
    // The reply of an earlier sign-in must not be taken for the answer to this one.
    if (data_login) data_login->cansel();
    // Points the SOAP client at the stored address, so login has to save the new one before coming
    // here.
    myWebService::resetConnectin(ip());
    // No cached reply may answer a sign-in, so both flags are off; a failure then comes as
    // NO_CONNECTTION first, goes next to the login manager, and ends as UNLOAD.
    data_login = rt::make<SignInReq>(false, false);
    data_login->addEventListener(rt::Event::COMPLETE, receiver(), &WebManagerReceiver::loginComplete);
    // A sign-in from the form waits for UNLOAD and so runs after the shared error handling. The
    // one at start needs the error code carried by NO_CONNECTTION and runs before that handling,
    // in time to go on with a stored ticket.
    if (fresh) data_login->addEventListener(rt::Event::UNLOAD, receiver(), &WebManagerReceiver::loginFailed);
    else data_login->addEventListener(WebEvent::NO_CONNECTTION, receiver(), &WebManagerReceiver::loginFailedAtStart);
    data_login->load(user(), pass());
}

void WebManager::login(const QString& user, const QString& pass, const QString& ip, Callback onDone, Callback onFaild) {
    WebManager::onDone = std::move(onDone);
    WebManager::onFaild = std::move(onFaild);
    // Saved before the check and the request, because both read the values back from storage; an
    // address that fails the check therefore stays stored too.
    setuser(user);
    setpass(pass);
    setip(ip);
    if (!canNameAServer(WebManager::ip())) {
        rt::Log::write(QStringLiteral("Not signing in: the server address cannot name a server"));
        // The form stops being busy first: the message's window shows the screen behind it.
        call(WebManager::onFaild);
        tell(QStringLiteral("server_address_wrong"), WebManager::ip());
        return;
    }
    startSignIn(true);
}

bool WebManager::controllLoginIfLoged(Callback onDone, Callback onFaild, Callback onSkip) {
    // False tells the caller that no sign-in was started and no callback will come; true leaves
    // the outcome to the callbacks.
    if (!isLogedIn()) return false;
    if (pass().isEmpty()) {
        // The password lived only as long as the last run (no keyring kept it): a sign-in now
        // could only be refused. The user signs in again on the form, name and address filled.
        rt::Log::write(QStringLiteral("No password was kept from the last run: the user signs in again"));
        setlogedOut();
        return false;
    }
    WebManager::onDone = std::move(onDone);
    WebManager::onFaild = std::move(onFaild);
    WebManager::onSkip = std::move(onSkip);
    // Has to come before the request: an unreachable server at start is dealt with by loginFails2,
    // and the shared handler then takes the same failure for a repeat.
    preventConnectionErrorPopUp();
    startSignIn(false);
    return true;
}

void WebManager::loginCompleteSaveIt() {
    if (data_login && data_login->data && !data_login->data->Ticket.isEmpty()) {
        // Listeners of LOGED_IN find the ticket and the user already in place.
        setlogedin();
        dispatch(WebManagerEvent::LOGED_IN);
        getClientConfiguration();
        call(onDone);
        return;
    }
    // Answered without a ticket: a rejected sign-in, shown as one and reported to the login page.
    auto rejected = rt::make<WebEvent>(WebEvent::NO_CONNECTTION, rt::Ref<rt::Array>(), rt::Ref<rt::AsyncToken>(),
                                       WebEvent::error_loginProblem, QStringLiteral(""));
    ErrorRecevedFromServer(*rejected);
    call(onFaild);
}

void WebManager::loginFails() {
    // UNLOAD carries no error code, so it is read from the caller, and before onFaild, which may
    // start another sign-in and replace data_login.
    const rt::Ref<WebEvent> error = data_login ? data_login->connectinError : nullptr;
    call(onFaild);
    // A server that was not reached said nothing: without a word the user would only see the
    // form come back.
    if (error && error->connectionProblemCode == WebEvent::error_connection_problem && error->problemHint.isEmpty())
        serverNotReached(ip());
}

void WebManager::serverNotReached(const QString& address) {
    tell(myWebService::hostUnknown() ? QStringLiteral("server_address_wrong") : QStringLiteral("server_unreachable"), address);
}

void WebManager::loginFails2(WebEvent& e) {
    if (e.connectionProblemCode == WebEvent::error_connection_problem) {
        // An unreachable server need not end the session: with a ticket from an earlier sign-in
        // the user goes on, and callers that accept cached replies can still fill the screens.
        const QString ticket = storedTicket();
        if (ticket.isEmpty()) {
            rt::Log::write(QStringLiteral("The server cannot be reached and no ticket is stored: the user must sign in"));
            call(onFaild);
            if (e.problemHint.isEmpty()) serverNotReached(ip());
            return;
        }
        rt::trace(QStringLiteral("Skip the login"));
        // Built as if the server had answered, because setlogedin takes the ticket and user name
        // from data_login->data.
        auto stored = rt::make<SignIn>();
        stored->Username = user();
        stored->Ticket = ticket;
        data_login->data = stored;
        setlogedin();
        call(onSkip);
        dispatch(WebManagerEvent::LOGED_IN);
        return;
    }
    // Any other code, such as a refused password, only reports to the page here; a hint or logout
    // follows when the same failure reaches ErrorRecevedFromServer.
    rt::trace(QStringLiteral("Faild on login"));
    call(onFaild);
}

// ---- stored values ------------------------------------------------------------------------------

void WebManager::setuser(const QString& value) { SavedDatas2::save(s_user, rt::Value(value)); }
void WebManager::setpass(const QString& value) { rt::CredentialStore::set(s_pass, value); }
void WebManager::setip(const QString& value) { SavedDatas2::save(s_ip, rt::Value(value)); }

void WebManager::setlogedin() {
    // Needs data_login with its data set. The ticket goes both to storage, for a start without the
    // server, and to the SOAP client, for the requests of this run. The user name becomes a cache
    // index, so it has to be set before LOGED_IN listeners start loading.
    const rt::Ref<SignIn> signIn = data_login->data;
    SavedDatas2::save(s_logedIn, rt::Value(QStringLiteral("1")));
    rt::CredentialStore::set(s_ticket, signIn->Ticket);
    myWebService::setTicket(signIn->Ticket);
    myWebService::setUserName(signIn->Username);
    WebServiceSaver::changeGlobalIndex1(signIn->Username);
}

void WebManager::setlogedOut() { SavedDatas2::save(s_logedIn, rt::Value(QStringLiteral("0"))); }

QString WebManager::user() {
    const QString v = storedText(s_user);
    return v.isNull() ? QStringLiteral("") : v;
}

QString WebManager::pass() {
    const QString v = secret(s_pass);
    return v.isNull() ? QStringLiteral("") : v;
}

QString WebManager::storedTicket() {
    const QString v = secret(s_ticket);
    return v.isNull() ? QStringLiteral("") : v;
}

QString WebManager::ip() {
    const QString v = storedText(s_ip);
    if (!v.isNull()) return v;
    return Constants::debug_use_default_ip_if_no_ip_entered ? Constants::defaultIP : QStringLiteral("");
}

bool WebManager::isLogedIn() {
    if (debug_user_is_logedIn) {
        rt::Log::write(QStringLiteral("Login control is on debug mode"));
        return true;
    }
    return storedText(s_logedIn) == QLatin1String("1");
}

// ---- client configuration -----------------------------------------------------------------------

void WebManager::getClientConfiguration() {
    // One configuration request at a time; an older one must not keep retrying beside it.
    if (data_confoguration) data_confoguration->cansel();
    // Asks the server first. A cached configuration of any age still ends in COMPLETE; only with
    // neither does configFailed start the 20-second repeats.
    data_confoguration = rt::make<GetClientConfigurationReq>(true, false);
    data_confoguration->addEventListener(rt::Event::COMPLETE, receiver(), &WebManagerReceiver::configLoaded);
    data_confoguration->addEventListener(rt::Event::UNLOAD, receiver(), &WebManagerReceiver::configFailed);
    data_confoguration->load();
}

rt::Ref<ClientConfigurationModel> WebManager::clientConfigData() {
    // With both flags on, a recent enough cached configuration is parsed inside load(), so data is
    // filled when it returns. Otherwise the request goes on to the server and the caller gets data
    // as it stands, which can be null.
    auto request = rt::make<GetClientConfigurationReq>(true, true);
    request->load();
    return request->data;
}

// ---- logout -------------------------------------------------------------------------------------

void WebManager::logOut() {
    rt::trace(QStringLiteral("Log out user"));
    // Read before the flag is lowered, or the sign-out would not be sent. A sign-out refused with
    // a login problem can lead back here, where the lowered flag keeps a second one from going
    // out.
    const bool wasLogedIn = isLogedIn();
    setlogedOut();
    data_signOut = rt::make<SignOutReq>(false, false);
    if (wasLogedIn) data_signOut->load();
    WebServiceSaver::changeGlobalIndex2(QString());
    WebServiceSaver::changeGlobalIndex1(QString());
    canselLoadingServices();
    dispatch(WebManagerEvent::LOGED_OUT);
}

void WebManager::canselLoadingServices() {
    // cansel also clears a waiting reLoad timer; these two callers repeat themselves after a
    // failure and would otherwise send again after the logout.
    if (data_confoguration) data_confoguration->cansel();
    service_getRemindsNotDone()->cansel();
}

// ---- positions ----------------------------------------------------------------------------------

namespace {
rt::Vector* positions() { return WebManager::data_employeeList ? WebManager::data_employeeList->data.get() : nullptr; }
}  // namespace

void WebManager::applyPosition(const rt::Ref<EmployeePositionModel>& position) {
    // The position must not be null. Its id reaches the SOAP client and the cache index before
    // POSITION_CHANGED, so whatever the listeners load then is asked for and cached under the new
    // position.
    myWebService::setEmployeePositionId(position->EmployeePositionId);
    WebServiceSaver::changeGlobalIndex2(position->EmployeePositionId);
    user_full_name = position->FullName;
    user_image = position->imageURL();
    cashed_positiot = position;
    dispatch(WebManagerEvent::POSITION_CHANGED);
}

void WebManager::setSelectedPosition(int index) {
    // -1 only forgets the remembered index and leaves the applied position in force. Another index
    // is remembered even when nothing is found there; getSelectedPosition checks the range before
    // using it.
    cash_selected_position = index;
    if (index == -1) return;
    rt::Vector* list = positions();
    auto position = list ? list->at(index).ref<EmployeePositionModel>() : rt::Ref<EmployeePositionModel>();
    if (!position) {
        rt::Log::write(QStringLiteral("No position %1 in the position list").arg(index));
        return;
    }
    applyPosition(position);
}

void WebManager::selectPositionByEmployeePositionId(const QString& id) {
    // An id that matches nothing, or a list that has not arrived, leaves the current position
    // alone and sends no event.
    if (rt::Vector* list = positions())
        for (const rt::Value& v : list->items())
            if (auto* p = v.as<EmployeePositionModel>(); p && p->EmployeePositionId == id) {
                applyPosition(rt::Ref<EmployeePositionModel>(p));
                return;
            }
}

rt::Ref<EmployeePositionModel> WebManager::getSelectedPosition2() { return cashed_positiot; }

unsigned WebManager::getSelectedPosition(bool ignoreCache) {
    rt::Vector* list = positions();
    const int size = list ? list->length() : 0;
    // With three positions, a remembered 1 is returned at once, while -1 or 5 falls through to the
    // search for the default one.
    if (!ignoreCache && cash_selected_position >= 0 && cash_selected_position < size)
        return unsigned(cash_selected_position);
    for (int i = 0; i < size; ++i)
        if (auto* p = list->at(i).as<EmployeePositionModel>(); p && p->IsDefault) {
            cash_selected_position = i;
            return unsigned(i);
        }
    // Zero also answers an empty or missing list, so it does not prove that a position exists
    // there; it is not remembered, and the next call searches again.
    return 0;
}

// ---- folders ------------------------------------------------------------------------------------

QString WebManager::generateUniceID(const Folder& folder) {
    // Type X, not an employee folder, Id 12 gives the items X, 0 and 12. getFolderFromUnicID and
    // folderListsFor depend on this order and on 1 marking an employee folder.
    return Constants::joinThese({rt::Value(folder.Type), rt::Value(folder.isEmployeeFolder ? 1 : 0), rt::Value(folder.Id)});
}

rt::Ref<Folder> WebManager::getFolderFromUnicID(const QString& id) {
    try {
        const QStringList items = Constants::splitThese(id);
        if (items.size() < 3) throw std::runtime_error("a folder id has three items");
        const QString& type = items[0];
        const QString& flag = items[1];
        const QString& number = items[2];
        rt::Ref<Folder> found;
        // Stops at the first list with a match. A missing list matters only if the search reaches
        // it: findIn then throws, and the answer is null instead of a main folder made too early.
        for (const FolderList& list : folderListsFor(type, flag))
            if ((found = findIn(list.folders, number))) break;
        if (found) return found;
        rt::trace(QStringLiteral("no match founded - it has to be main folder"), QStringLiteral("Main folder must create"));
        // All lists were there and none had the number, so a main folder is made. Its Id is 0 and
        // the number survives only in Code: type X, neither archive, with number 5 gives X-5.
        auto folder = rt::make<Folder>();
        folder->isEmployeeFolder = flag == QLatin1String("1");
        folder->Type = type;
        folder->Id = 0;
        const QString prefix = type == Constants::link_Personalbaygani ? Constants::folder_PersonalArchive
                               : type == Constants::link_Allbaygani    ? Constants::folder_Archive
                                                                       : type;
        folder->Code = prefix + QLatin1Char('-') + number;
        return folder;
    } catch (const std::exception& e) {
        // Malformed ids and lists not yet arrived both end here; for the latter,
        // missingFolderListsOf names the callers to load first.
        rt::trace(QStringLiteral("No folder for"), id, QString::fromUtf8(e.what()));
        return {};
    }
}

std::vector<rt::Ref<WebServiceCaller>> WebManager::missingFolderListsOf(const QString& id) {
    const QStringList items = Constants::splitThese(id);
    if (items.size() < 3) return {};
    std::vector<rt::Ref<WebServiceCaller>> missing;
    // Reports each missing list, even one behind a list that already holds the folder. For flag 1
    // with only the draft list outstanding, the result is the draft caller alone.
    for (const FolderList& list : folderListsFor(items[0], items[1]))
        if (!list.folders) missing.push_back(list.caller);
    return missing;
}

// ---- menus and reminders ------------------------------------------------------------------------

void WebManager::updateReminderNotification() {
    service_getRemindsNotDone()->addEventListener(rt::Event::UNLOAD, receiver(), &WebManagerReceiver::remindersFailed);
    service_getRemindsNotDone()->load(0, 100, false);
}

void WebManager::updateMainMenu() { dispatch(WebManagerEvent::UPDATE_NEEDED); }

// Records a connection problem as the last error handled, so the next one counts as a repeat; an
// error of another kind in between undoes this.
void WebManager::preventConnectionErrorPopUp() { lastErrorCode = int(WebEvent::error_connection_problem); }

// ---- failures -----------------------------------------------------------------------------------

void WebManager::ErrorRecevedFromServer(WebEvent& e) {
    rt::trace(QStringLiteral("Server Error :"), e.connectionProblemCode, QStringLiteral(":"), e.problemHint);
    // While a dialog is up the user is busy with it: nothing is shown and nothing else happens,
    // except for a login problem the server gave no text for. That one signs the user out, so it
    // goes on at once and its hint takes the dialog's place.
    const bool logsOut = e.connectionProblemCode == WebEvent::error_loginProblem && e.problemHint.isEmpty();
    if (Hints::isOpen() && !logsOut) {
        rt::trace(QStringLiteral("i dispatch this event befor"));
        return;
    }
    if (!Constants::debug_dispatchAnyError) {
        // When the server is out of reach many callers can fail in a row; only the first such
        // failure is shown. Other codes are not filtered, and once one of them is recorded a
        // connection problem shows again.
        if (e.connectionProblemCode == WebEvent::error_connection_problem && int(e.connectionProblemCode) == lastErrorCode) {
            rt::trace(QStringLiteral("i dispatch this event befor"));
            return;
        }
    } else {
        rt::trace(QStringLiteral("Dispatch any errors for debug"));
    }
    lastErrorCode = int(e.connectionProblemCode);
    // Text that came with the failure is shown as it is, and the method ends here: even a login
    // problem with such text does not log out.
    if (!e.problemHint.isEmpty()) {
        Hints::show(e.problemHint, true, -1);
        return;
    }
    // Only failures without text get here. The chosen text is written into the event, which for a
    // caller's failure is a clone, so the caller's own connectinError keeps its hint unchanged for
    // loginFails to test.
    switch (e.connectionProblemCode) {
    case WebEvent::error_loginProblem:
        e.problemHint = Lang::t(QStringLiteral("login_values_are_wrong"));
        rt::trace(QStringLiteral("I am the cause of logOut : WebManager.ErrorRecevedFromServer"));
        // The logout comes before the hint, so the hint is shown after LOGED_OUT has been
        // dispatched.
        logOut();
        Hints::show(e.problemHint, true, -1);
        break;
    case WebEvent::error_not_done:
        e.problemHint = Lang::t(QStringLiteral("server_activity_problem"));
        Hints::show(e.problemHint, true, -1);
        break;
    default:
        e.problemHint = Lang::t(QStringLiteral("no_internet"));
        if (Constants::show_no_connection_error_on_kartablList) Hints::show(e.problemHint, true, -1);
        break;
    }
}
