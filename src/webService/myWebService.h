#pragma once
// The application's one connection to the office server's SOAP service.
//
// It loads the service description from the address typed at login, keeps the callers that want
// to send something waiting until it has loaded (retrying five times, a second apart, and giving
// up about five seconds after the last attempt was started), registers its reply and fault
// handlers on each operation once, sends operations with positional arguments and turns every
// reply, whatever its shape, into one Array. Replies and failures go out as WebEvents on
// `eventListen`; the callers tell theirs apart by token.
//
// It also holds the sign-in values every operation sends: the ticket, the user name, the
// selected position and the application identifier. Only the operation callers and the login
// manager use it; pages go through callers.
#include <QString>
#include <QStringList>

#include "runtime/core/Array.h"
#include "runtime/core/Function.h"

namespace rt {
class AsyncToken;
class WebService;
}  // namespace rt

class WebEventDispatcher;

class myWebService {
public:
    /// When on, every load of the description is pointed nowhere, so connecting always fails.
    static inline bool DEBUG_DONOT_CONNECT = false;
    /// Repeat count and delay of the retry timer.
    static inline unsigned retrys = 5;
    static inline double connectiontimeOut = 1000;
    /// Element names that always become lists when a reply is read from XML.
    static inline const QStringList arrayParamLins = {QStringLiteral("EmployeePositionModel"), QStringLiteral("InboxModel")};

    /// Every CONNECTED, RESULT and NO_CONNECTTION of the client is dispatched here.
    static WebEventDispatcher& eventListen();
    /// The address of the service description.
    static QString webServiceWsdl();
    /// Whether the description has loaded for the current address.
    static bool isitConnected();
    /// The operations registered through setOperation, in order.
    static QStringList setOperations();
    /// The SOAP web service object, made once and kept for the life of the process.
    static rt::WebService& ws();

    /// Builds the description address from the server address, marks the client not connected,
    /// registers the handlers of the operations it knows and makes a new retry timer.
    static void setUp();
    /// Clears the sign-in values and, when the address differs from the current one, switches
    /// the client to it.
    static void resetConnectin(const QString& newIP);
    /// Connected: calls `onConnected` at once. Otherwise queues both callbacks and starts an
    /// attempt; each waiting caller then hears exactly one of them.
    static void Connect(const rt::Ref<rt::Function>& onConnected, const rt::Ref<rt::Function>& onDisconnected);
    /// Takes the given callbacks out of the waiting queues (first occurrence of each).
    static void Disconnect(const rt::Ref<rt::Function>& onConnected, const rt::Ref<rt::Function>& onDisconnected);
    /// Starts an attempt, or when connected dispatches CONNECTED.
    static void tryToConnect();
    /// Registers the reply and fault handlers on the operation, once per name.
    static void setOperation(const QString& name);
    /// Sends the operation with these positional arguments and answers the request's token.
    static rt::Ref<rt::AsyncToken> sentParamsToOperation(const QString& operationName, const rt::Ref<rt::Array>& params);
    /// Cancels the request of that token; nothing is heard of it afterwards.
    static void CanselThisToken(const rt::Ref<rt::AsyncToken>& token);
    /// Whether the last attempt to load the description failed because no host could be found
    /// by the server address: the address names no server at all.
    static bool hostUnknown();

    static QString ticket();
    static QString username();
    static QString employeePositionId();
    /// Identifies this client application to the server; a setting of the build.
    static QString applicationGuid();
    /// The ticket is registered with the log as a secret, so no trace line shows it.
    static void setTicket(const QString& newTicket);
    static void setUserName(const QString& newUserName);
    static void setEmployeePositionId(const QString& newEmployeePositionId);
};
