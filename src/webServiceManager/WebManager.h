#pragma once
// The login manager: signs the user in to the office server, keeps the login values between
// runs, hands the ticket, the user name and the chosen position to the SOAP client and the reply
// cache, owns the shared callers whose lists the menus show, answers the failures of every
// operation with a hint or a logout, and turns folders into the ids menu links name them by.
//
// The user name, the server address and the signed-in flag are kept in the key-value store; the
// password and the ticket only in the platform's credential store. Announcements go out as
// WebManagerEvents on webDispatcher().
#include <QString>
#include <functional>
#include <vector>

#include "runtime/core/Array.h"

class WebManagerDispatcher;
class WebServiceCaller;
class WebEvent;
class SignInReq;
class SignOutReq;
class GetUserEmployeePositionReq;
class GetClientConfigurationReq;
class GetDashboardReq;
class GetEmployeePositionReminder;
class GetEmployeePositionFolderReq;
class GetLetterReferTypeReq;
class GetAllArchiveListReq;
class GetPersonalArchiveReq;
class GetLetterReferSendTypeReq;
class GetInboxEmployeePositionFolderItemCountReq;
class GetInboxLetterReferItemCountReq;
class EmployeePositionModel;
class ClientConfigurationModel;
class Folder;

class WebManager {
public:
    using Callback = std::function<void()>;

    static WebManagerDispatcher& webDispatcher();

    /// When on, isLogedIn answers true without reading the store.
    static inline bool debug_user_is_logedIn = false;
    static inline const QString s_user = QStringLiteral("user_webManager");
    static inline const QString s_pass = QStringLiteral("pass_webManager");
    static inline const QString s_ip = QStringLiteral("ip_webManager");
    static inline const QString s_ticket = QStringLiteral("ticket_webManager");
    static inline const QString s_logedIn = QStringLiteral("logedIn_webManager");

    /// The callbacks of the sign-in under way.
    static inline Callback onDone;
    static inline Callback onFaild;
    static inline Callback onSkip;

    /// Name and picture address of the current position, and the position itself.
    static inline QString user_full_name = QStringLiteral("");
    static inline QString user_image;
    static rt::Ref<EmployeePositionModel> cashed_positiot;

    static rt::Ref<SignInReq> data_login;
    /// Loaded by the login page; its data is the position list the position functions index.
    static rt::Ref<GetUserEmployeePositionReq> data_employeeList;
    static rt::Ref<GetClientConfigurationReq> data_confoguration;
    static rt::Ref<SignOutReq> data_signOut;

    /// The shared callers of the menus and the workbench, made once and kept for the run.
    static rt::Ref<GetDashboardReq>& data_dashboardLoader();
    static rt::Ref<GetEmployeePositionReminder>& service_getRemindsNotDone();
    static rt::Ref<GetEmployeePositionFolderReq>& data_employeeFolders_kartabl();
    static rt::Ref<GetEmployeePositionFolderReq>& data_employeeFolders_sentBox();
    static rt::Ref<GetEmployeePositionFolderReq>& data_employeeFolders_draft();
    static rt::Ref<GetLetterReferTypeReq>& data_folders_kartabl();
    static rt::Ref<GetLetterReferTypeReq>& data_folders_sentBox();
    static rt::Ref<GetAllArchiveListReq>& data_allArchive();
    static rt::Ref<GetPersonalArchiveReq>& data_personalArchive();
    static rt::Ref<GetLetterReferSendTypeReq>& data_foriatCatcher();
    static rt::Ref<GetInboxEmployeePositionFolderItemCountReq>& number_employeeFolders_kartabl();
    static rt::Ref<GetInboxEmployeePositionFolderItemCountReq>& number_employeeFolders_SentBox();
    static rt::Ref<GetInboxEmployeePositionFolderItemCountReq>& number_employeeFolders_Draft();
    static rt::Ref<GetInboxLetterReferItemCountReq>& number_folders_kartabl();
    static rt::Ref<GetInboxLetterReferItemCountReq>& number_folders_sentBox();

    /// Index of the chosen position in the position list; -1 for none.
    static inline int cash_selected_position = -1;
    /// Problem code of the last failure that reached the hint logic; -1 for none.
    static inline int lastErrorCode = -1;

    /// Starts answering the failures of every caller; called once at start.
    static void setUp();
    /// Stores the three values, points the SOAP client at the address and signs in. onDone after
    /// a reply with a ticket, onFaild when the sign-in fails or the reply has no ticket. An
    /// address that cannot name a server, or a server that cannot be reached there, is told to
    /// the user with the address.
    static void login(const QString& user, const QString& pass, const QString& ip, Callback onDone, Callback onFaild);
    /// Signs in again with the stored values when the user was signed in (answers whether it
    /// started). With the server unreachable the stored ticket is taken up and onSkip called.
    /// Without a kept password nothing starts and the user counts as signed out.
    static bool controllLoginIfLoged(Callback onDone, Callback onFaild, Callback onSkip);
    static void logOut();

    static QString user();
    static QString pass();
    static QString ip();
    static bool isLogedIn();
    /// The client configuration from a recent cached reply, or null.
    static rt::Ref<ClientConfigurationModel> clientConfigData();

    static void setSelectedPosition(int index = -1);
    static void selectPositionByEmployeePositionId(const QString& id);
    static unsigned getSelectedPosition(bool ignoreCache = false);
    static rt::Ref<EmployeePositionModel> getSelectedPosition2();

    /// The id under which a menu link names a folder: its type, 1 or 0 for an employee folder,
    /// and its id, joined.
    static QString generateUniceID(const Folder& folder);
    /// The folder of the shared lists that the id names, a new one made from the id when none
    /// does, or null when a list it needs has not arrived yet.
    static rt::Ref<Folder> getFolderFromUnicID(const QString& id);
    /// The shared folder lists that getFolderFromUnicID needs for the id and that have not
    /// arrived: while one is here, the id names no folder yet.
    static std::vector<rt::Ref<WebServiceCaller>> missingFolderListsOf(const QString& id);

    static void updateReminderNotification();
    static void updateMainMenu();
    /// The next failure shows its hint even when it repeats the last one.
    static void okToRepeateErrors() { lastErrorCode = -1; }
    static void preventConnectionErrorPopUp();

    /// Shows the hint of a failure, or logs out on a login problem (see the .cpp for the rules).
    static void ErrorRecevedFromServer(WebEvent& e);

private:
    static void setuser(const QString& value);
    static void setpass(const QString& value);
    static void setip(const QString& value);
    static void setlogedin();
    static void setlogedOut();
    static QString storedTicket();
    static void startSignIn(bool fresh);
    static void getClientConfiguration();
    static void canselLoadingServices();
    static void applyPosition(const rt::Ref<EmployeePositionModel>& position);
    static void dispatch(const QString& type);

    friend class WebManagerReceiver;
    static void loginCompleteSaveIt();
    static void loginFails();
    static void loginFails2(WebEvent& e);
    /// Tells the user that no server answered at the address, or that the address names none.
    static void serverNotReached(const QString& address);
};
