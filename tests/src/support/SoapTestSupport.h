#pragma once
// What the tests of the web-service layer share: the stand-in office server started on a free
// port, a server that refuses every description request (counting them), a capture of the log,
// and pumping the Qt event loop for network completions while the virtual clock stands still.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "runtime/core/Value.h"
#include "webService/WebEvent.h"
#include "webService/webCallers/WebServiceCaller.h"
#include "support/QStringPrinter.h"
#include "support/ValueText.h"

class QTcpServer;

namespace soaptest {

/// Runs the Qt event loop until `done` holds or `timeoutMs` of real time have passed.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
/// Runs the Qt event loop for `ms` of real time (for checks that something does not arrive).
void settle(int ms = 150);

/// Loads an operation caller and waits for it to end: true when it completed, false when it
/// failed (with `failure` told the problem code and hint when given).
template <class Load>
bool run(WebServiceCaller& caller, Load load, QString* failure = nullptr) {
    int state = 0;
    const auto complete = caller.addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { state = 1; });
    const auto unload = caller.addEventListener(rt::Event::UNLOAD, [&](rt::Event&) { state = 2; });
    const auto failed = caller.addEventListener(WebEvent::NO_CONNECTTION, [&](rt::Event& e) {
        auto& w = static_cast<WebEvent&>(e);
        if (failure) *failure = QStringLiteral("%1 %2").arg(w.connectionProblemCode).arg(w.problemHint);
    });
    load();
    pumpUntil([&] { return state != 0; });
    caller.removeEventListener(rt::Event::COMPLETE, complete);
    caller.removeEventListener(rt::Event::UNLOAD, unload);
    caller.removeEventListener(WebEvent::NO_CONNECTTION, failed);
    return state == 1;
}

/// The stand-in office server with its test operations, on 127.0.0.1 and a free port, with a
/// fresh data folder. The program is looked for beside the build's test programs, or where the
/// environment variable OFFICESERVER says.
class OfficeServer {
public:
    /// `timeZone` (an IANA id) is the server's wall clock; the machine's when empty.
    explicit OfficeServer(const QByteArray& timeZone = {});
    ~OfficeServer();
    bool running() const { return !address.isEmpty(); }
    /// Ends the server: its address then refuses connections.
    void stop();
    /// Puts a file among those the server serves by GET, and answers its address.
    QString serveFile(const QString& name, const QByteArray& bytes);

    QString address;   // "127.0.0.1:PORT", as a user types it at login
    QString user;      // the demo account it printed
    QString password;

private:
    QTemporaryDir dir_;
    QProcess process_;
};

/// Points the web service at the server, signs in as its demo user and takes that user's default
/// position, as the login page does; false when a step fails.
bool signInAsDemoUser(const OfficeServer& server);

/// Points the web service at another address, keeping the sign-in and the chosen position: a
/// server that cannot be reached, and the real one back.
void switchServer(const QString& address);

/// Answers every request with 503 and counts the requests for a service description.
class RefusingServer {
public:
    RefusingServer();
    ~RefusingServer();
    QString address() const;  // "127.0.0.1:PORT"
    int descriptionRequests() const { return *count_; }

private:
    std::unique_ptr<QTcpServer> server_;
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

/// Stands in front of a server as the address the client is given: every request is passed on
/// and its answer passed back, except the operations a test scripts, which get the scripted
/// answer instead, as a server that misbehaves would give it. It can stop listening and start
/// again on the same port, as a server switched off and on.
class ScriptedProxy {
public:
    explicit ScriptedProxy(const QString& upstream);
    ~ScriptedProxy();
    QString address() const;  // "127.0.0.1:PORT"
    /// The next `times` calls of the operation (every one with -1) are answered with this
    /// status and body instead of the server's.
    void script(const QString& operation, int status, const QByteArray& body, int times = -1);
    void clearScripts();
    /// Calls of the operation that reached the proxy, answered by the script or passed on.
    int calls(const QString& operation) const;
    /// Nothing listens at the address until start().
    void stop();
    bool start();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<QTcpServer> server_;
    quint16 port_ = 0;
};

/// A fault as a data-contract service sends it: a fault code of its own, a fault string, and a
/// detail holding a typed element whose Message holds `message`.
QByteArray dataContractFault(const QString& message);
/// A reply whose envelope is not well-formed: it uses a namespace prefix it never declares.
QByteArray undeclaredPrefixReply(const QString& operation);

/// Switches the log on and keeps its lines for the length of a test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const QStringList& lines() const { return *lines_; }
    bool contains(const QString& text) const;
    int count(const QString& text) const;
    void clear() { lines_->clear(); }

private:
    std::shared_ptr<QStringList> lines_ = std::make_shared<QStringList>();
    bool wasEnabled_;
};

using testenv::show;

}  // namespace soaptest
