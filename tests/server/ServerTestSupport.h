#pragma once
// Server tests start the real officeserver on 127.0.0.1 with a free port and a fresh data folder,
// read the address and the demo account from what it prints, and drive the runtime's web
// service against it, pumping the Qt event loop until each call has its one reply.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/core/Value.h"
#include "runtime/net/soap/Fault.h"
#include "runtime/net/soap/WebService.h"
#include "support/ValueText.h"

namespace servertest {

class OfficeServerProcess {
public:
    /// Starts the server with the test operations on; fails the test when it does not come up.
    OfficeServerProcess();
    ~OfficeServerProcess();

    bool running() const { return !base.isEmpty(); }
    /// Stops the server and starts it again on the same data folder (on the port it had, unless
    /// that is taken meanwhile).
    bool restart();
    /// Stops the server; true when it ended.
    bool stop();
    QString url(const QString& path) const { return base + path; }
    QString wsdl() const { return url(QStringLiteral("/services/MobileAppService.svc?singleWsdl")); }
    QString dataDir() const { return dir.path(); }

    QString base;      // "http://127.0.0.1:PORT"
    QString user;      // the demo account it printed
    QString password;

private:
    void start();
    QTemporaryDir dir;
    QProcess process;
};

/// One call's outcome: its result, or its fault.
struct Outcome {
    bool done = false;
    rt::Value result;
    rt::Ref<rt::Fault> fault;
    QString faultText() const { return fault ? fault->toString() : QString(); }
};

/// A web service with its description loaded from the server.
rt::Ref<rt::WebService> connectedService(const OfficeServerProcess& server);
/// Sends and waits (bounded) for the call's own reply.
Outcome call(rt::WebService& ws, const QString& operation, const rt::Args& args);
/// Signs in and answers the ticket ("" on failure).
QString signIn(rt::WebService& ws, const QString& user, const QString& password);

using testenv::show;
/// GETs an address; answers the bytes, or nothing when the server refused or failed.
std::optional<QByteArray> fetch(const QString& address);
/// A reply read off the wire: its status and body.
struct RawReply {
    int status = 0;  // 0 when no answer came
    QByteArray body;
};
/// POSTs `body` to the service as it is, over a connection of its own. `declaredLength` sends
/// that Content-Length instead of the body's own (-2: none at all), and only the bytes given.
RawReply postRaw(const OfficeServerProcess& server, const QByteArray& body, qint64 declaredLength = -1,
                 const QByteArray& extraHeaders = {});
/// A SOAP 1.1 envelope around `content`.
QByteArray envelope(const QByteArray& content);

/// Runs the Qt event loop until `done` or `timeoutMs` of real time.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/// A server of its own per suite, and a web service connected to it for each test.
class ServedSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new OfficeServerProcess(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server->running());
        ws = connectedService(*server);
        ASSERT_TRUE(ws->ready());
    }

    static inline OfficeServerProcess* server = nullptr;
    rt::Ref<rt::WebService> ws;
};

}  // namespace servertest
