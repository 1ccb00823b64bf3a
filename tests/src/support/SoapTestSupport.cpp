/*
 * Gives network tests servers to talk to and signs the application in against them. OfficeServer
 * runs the office server as a child process and learns its address and demo sign-in from what it
 * prints. ScriptedProxy stands in front of such a server: it answers chosen operations from
 * scripts and passes the rest on, while RefusingServer answers 503 to whatever it is sent. These
 * last two live in the test process and work through Qt signals, so they answer only while the
 * event loop runs. The remaining helpers build awkward reply bodies and collect log lines.
 */
#include "SoapTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Log.h"
#include "support/TestEnv.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/SignIn.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"

namespace soaptest {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) { return testenv::pumpUntil(done, timeoutMs); }

void settle(int ms) { testenv::pumpFor(ms); }

// The order matters: the address comes first, and the ticket and user name from the sign-in reply
// are set before the positions are requested. The first step that fails ends it with false. True
// also needs a position id at the end, which the loop takes from the position marked as default.
bool signInAsDemoUser(const OfficeServer& server) {
    if (!server.running()) return false;
    myWebService::resetConnectin(server.address);
    WebServiceSaver::changeGlobalIndex1();
    WebServiceSaver::changeGlobalIndex2();
    auto signIn = rt::make<SignInReq>();
    if (!run(*signIn, [&] { signIn->load(server.user, server.password); }) || !signIn->data) return false;
    myWebService::setTicket(signIn->data->Ticket);
    myWebService::setUserName(server.user);
    auto positions = rt::make<GetUserEmployeePositionReq>(false, false);
    if (!run(*positions, [&] { positions->load(); }) || !positions->data) return false;
    for (const rt::Value& p : positions->data->items())
        if (p.as<EmployeePositionModel>()->IsDefault) myWebService::setEmployeePositionId(p.as<EmployeePositionModel>()->EmployeePositionId);
    return !myWebService::employeePositionId().isEmpty();
}

namespace {
QString serverProgram() {
    if (qEnvironmentVariableIsSet("OFFICESERVER")) return qEnvironmentVariable("OFFICESERVER");
    // The test programs live in <build>/tests, the server in <build>.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../officeserver"));
}
}  // namespace

OfficeServer::OfficeServer(const QByteArray& timeZone) {
    process_.setProgram(serverProgram());
    if (!timeZone.isEmpty()) {
        // A process environment set on QProcess replaces the inherited one whole, so TZ is added
        // to a copy of the system's; alone it would leave the server without PATH and the rest.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QString::fromLatin1(timeZone));
        process_.setProcessEnvironment(env);
    }
    // Port 0 lets the system pick a free port, so several servers can run side by side. The real
    // port is known only from the line the server prints.
    process_.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), dir_.path(),
                           QStringLiteral("--test-operations")});
    process_.start();
    QString out;
    QElapsedTimer t;
    t.start();
    static const QRegularExpression listening(QStringLiteral("listening on http://(\\S+)"));
    static const QRegularExpression demo(QStringLiteral("demo sign-in: user (\\S+) password (\\S+)"));
    // Seeding the demo takes a few seconds, many more under the sanitizers on a busy machine.
    while (t.elapsed() < 90000 && !(listening.match(out).hasMatch() && demo.match(out).hasMatch())) {
        // A wait that times out is normal while the server is still seeding. Only a process that
        // has ended breaks the loop early, which saves sitting out the full 90 seconds.
        if (!process_.waitForReadyRead(200) && process_.state() == QProcess::NotRunning) break;
        out += QString::fromUtf8(process_.readAllStandardOutput());
    }
    const auto l = listening.match(out);
    const auto d = demo.match(out);
    // A constructor cannot use the ASSERT macros, which return from the function, so the failure
    // is recorded with all the server printed, and address, user and password are left unset here.
    if (!l.hasMatch() || !d.hasMatch()) {
        ADD_FAILURE() << "officeserver (" << serverProgram().toStdString() << ") did not start: " << out.toStdString()
                      << process_.readAllStandardError().toStdString();
        return;
    }
    address = l.captured(1);
    user = d.captured(1);
    password = d.captured(2);
}

// Ticket, user name and position are copied before the reset and put back after it, so the session
// goes on at the new address without another sign-in.
void switchServer(const QString& address) {
    const QString ticket = myWebService::ticket(), user = myWebService::username(), position = myWebService::employeePositionId();
    myWebService::resetConnectin(address);
    myWebService::setTicket(ticket);
    myWebService::setUserName(user);
    myWebService::setEmployeePositionId(position);
}

OfficeServer::~OfficeServer() { stop(); }

// The name goes into the URL as it is, so it should need no escaping. A short write counts as a
// failure too; the URL is returned even then, with the test already marked as failed.
QString OfficeServer::serveFile(const QString& name, const QByteArray& bytes) {
    QFile f(dir_.filePath(QStringLiteral("files/") + name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write the served file " << name.toStdString();
    return QStringLiteral("http://%1/files/%2").arg(address, name);
}

// Asks the process to end, kills it if it has not within three seconds, then waits for it to be
// gone. A second call returns at once, so a test may stop the server before the destructor does.
void OfficeServer::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
}

RefusingServer::RefusingServer() : server_(std::make_unique<QTcpServer>()) {
    server_->listen(QHostAddress::LocalHost, 0);
    QObject::connect(server_.get(), &QTcpServer::newConnection, [server = server_.get(), count = count_] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, count] {
                const QByteArray request = socket->readAll();
                // Every request is refused, but only those asking for the service description are
                // counted.
                if (request.contains("singleWsdl")) ++*count;
                socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

RefusingServer::~RefusingServer() = default;

QString RefusingServer::address() const { return QStringLiteral("127.0.0.1:%1").arg(server_->serverPort()); }

namespace {

// One HTTP request read off a connection: the request line and headers, and the body they
// announce; complete once the body is in.
struct RawRequest {
    QByteArray head;
    QByteArray body;
    bool complete = false;

    // Called again with all the bytes so far until the result is complete. With the blank line at
    // byte 100 and "Content-Length: 5", the head is 104 bytes and the request is complete from 109
    // bytes on; bytes beyond that are left to the caller. Without a length header the body is
    // taken as empty.
    static RawRequest read(const QByteArray& in) {
        RawRequest r;
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return r;
        r.head = in.left(end + 4);
        // The line break in front ties the match to the start of a header line, so a longer name
        // that ends in the same words does not match.
        static const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length:\\s*(\\d+)"));
        const auto m = length.match(QString::fromLatin1(r.head));
        const qint64 size = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        if (in.size() - end - 4 < size) return r;
        r.body = in.mid(end + 4, size);
        r.complete = true;
        return r;
    }
    // The operation a SOAP request calls: the last part of its action.
    QString operation() const {
        static const QRegularExpression action(QStringLiteral("(?i)\r\nsoapaction:\\s*\"?([^\"\r]*)"));
        const auto m = action.match(QString::fromLatin1(head));
        return m.hasMatch() ? m.captured(1).section(QLatin1Char('/'), -1) : QString();
    }
};

// Passes a request on to the server at `upstream` over a connection of its own and answers the
// server's answer whole. The server is another process: waiting for it here holds up nobody.
QByteArray passOn(const QString& upstream, const RawRequest& request) {
    const QUrl url(QStringLiteral("http://") + upstream);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    // An empty answer makes the proxy close the connection without a reply, which is how its
    // client sees an upstream that is down.
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request.head + request.body);
    QByteArray in;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        const RawRequest answer = RawRequest::read(in);  // an answer reads like a request
        if (answer.complete) return answer.head + answer.body;
        // A closed connection can still hold unread bytes, so the loop ends only once those are
        // read as well.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) break;
        socket.waitForReadyRead(50);
        in += socket.readAll();
    }
    return in;
}

}  // namespace

// Shared between the proxy and its connection handlers, which hold it by shared pointer. The
// sockets delete themselves after disconnecting; the QPointers in the open list then turn null
// instead of dangling.
struct ScriptedProxy::State {
    struct Script {
        int status;
        QByteArray body;
        int times;
    };
    QString upstream;
    QHash<QString, Script> scripts;
    QHash<QString, int> calls;
    QList<QPointer<QTcpSocket>> open;
};

ScriptedProxy::ScriptedProxy(const QString& upstream) : state_(std::make_shared<State>()), server_(std::make_unique<QTcpServer>()) {
    state_->upstream = upstream;
    QObject::connect(server_.get(), &QTcpServer::newConnection, [server = server_.get(), state = state_] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            state->open << socket;
            // Each connection has its own buffer, because a request may arrive over several
            // readyRead signals.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, state] {
                *buffer += socket->readAll();
                const RawRequest request = RawRequest::read(*buffer);
                if (!request.complete) return;
                buffer->remove(0, request.head.size() + request.body.size());
                const QString operation = request.operation();
                // Counted before the script is looked up, so calls() covers scripted and passed-on
                // requests alike.
                if (!operation.isEmpty()) ++state->calls[operation];
                auto script = state->scripts.find(operation);
                // With times at 2, two requests get the scripted answer and the third goes to the
                // server. A negative number is never counted down, so that script stays until it
                // is replaced or cleared.
                if (script != state->scripts.end() && script->times != 0) {
                    if (script->times > 0) --script->times;
                    socket->write("HTTP/1.1 " + QByteArray::number(script->status) +
                                  " Scripted\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(script->body.size()) + "\r\n\r\n" + script->body);
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(passOn(state->upstream, request));
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    start();
}

ScriptedProxy::~ScriptedProxy() { stop(); }

QString ScriptedProxy::address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

// A new script for the same operation replaces the old one together with what was left of its
// count.
void ScriptedProxy::script(const QString& operation, int status, const QByteArray& body, int times) {
    state_->scripts.insert(operation, State::Script{status, body, times});
}

void ScriptedProxy::clearScripts() { state_->scripts.clear(); }

int ScriptedProxy::calls(const QString& operation) const { return state_->calls.value(operation); }

// Open connections are cut off at once, as when a server dies. Scripts, call counts and the port
// are kept for a later start().
void ScriptedProxy::stop() {
    server_->close();
    for (const QPointer<QTcpSocket>& socket : std::as_const(state_->open))
        if (socket) socket->abort();
    state_->open.clear();
}

// The port from the first start is kept and asked for again, so after a stop() the proxy comes
// back at the address the application already holds. False means the port could not be taken.
bool ScriptedProxy::start() {
    if (server_->isListening()) return true;
    if (!server_->listen(QHostAddress::LocalHost, port_)) return false;
    port_ = server_->serverPort();
    return true;
}

// The reply begins with a UTF-8 byte order mark, which the reader has to cope with before the XML.
// The message is escaped, so text such as "a < b" stays well formed.
QByteArray dataContractFault(const QString& message) {
    return QByteArrayLiteral(
               "\xEF\xBB\xBF<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
               "<faultcode xmlns:a=\"urn:dispatcher\">a:InternalServiceFault</faultcode>"
               "<faultstring xml:lang=\"en-US\">The server was unable to process the request.</faultstring>"
               "<detail><a:ServiceFault xmlns:a=\"http://schemas.datacontract.org/2004/07/Office.Services\" "
               "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a:Code i:nil=\"true\"/><a:Message>") +
           message.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</a:Message></a:ServiceFault></detail></s:Fault></s:Body></s:Envelope>");
}

// The result uses the xsi prefix without declaring it, which a namespace-aware XML parser rejects
// as an error.
QByteArray undeclaredPrefixReply(const QString& operation) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + operation.toLatin1() +
           "Response xmlns=\"http://tempuri.org/\"><" + operation.toLatin1() + "Result xsi:nil=\"true\"/></" +
           operation.toLatin1() + "Response></s:Body></s:Envelope>";
}

// The earlier enabled state is read before logging is switched on, so the destructor can restore
// it. The sink is not restored but emptied, so captures must not be nested: the outer one would
// hear nothing after the inner one ends.
LogCapture::LogCapture() : wasEnabled_(rt::Log::enabled()) {
    rt::Log::setEnabled(true);
    rt::Log::setSink([lines = lines_](const QString& line) { lines->append(line); });
}

LogCapture::~LogCapture() {
    rt::Log::setSink({});
    rt::Log::setEnabled(wasEnabled_);
}

bool LogCapture::contains(const QString& text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line that holds the text twice adds one.
int LogCapture::count(const QString& text) const {
    int n = 0;
    for (const QString& l : *lines_) n += l.contains(text) ? 1 : 0;
    return n;
}

}  // namespace soaptest
