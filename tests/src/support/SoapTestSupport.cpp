#include "SoapTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/DeviceProfile.h"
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(timeZone.isEmpty() ? rt::DeviceProfile::iphone().timeZone : timeZone));
    process_.setProcessEnvironment(env);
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
        if (!process_.waitForReadyRead(200) && process_.state() == QProcess::NotRunning) break;
        out += QString::fromUtf8(process_.readAllStandardOutput());
    }
    const auto l = listening.match(out);
    const auto d = demo.match(out);
    if (!l.hasMatch() || !d.hasMatch()) {
        ADD_FAILURE() << "officeserver (" << serverProgram().toStdString() << ") did not start: " << out.toStdString()
                      << process_.readAllStandardError().toStdString();
        return;
    }
    address = l.captured(1);
    user = d.captured(1);
    password = d.captured(2);
}

void switchServer(const QString& address) {
    const QString ticket = myWebService::ticket(), user = myWebService::username(), position = myWebService::employeePositionId();
    myWebService::resetConnectin(address);
    myWebService::setTicket(ticket);
    myWebService::setUserName(user);
    myWebService::setEmployeePositionId(position);
}

OfficeServer::~OfficeServer() { stop(); }

QString OfficeServer::serveFile(const QString& name, const QByteArray& bytes) {
    QFile f(dir_.filePath(QStringLiteral("files/") + name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write the served file " << name.toStdString();
    return QStringLiteral("http://%1/files/%2").arg(address, name);
}

void OfficeServer::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
}

RefusingServer::RefusingServer() : server_(std::make_unique<QTcpServer>()) {
    server_->listen(QHostAddress::LocalHost, 0);
    QObject::connect(server_.get(), &QTcpServer::newConnection, [server = server_.get(), count = count_] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, count] {
                const QByteArray request = socket->readAll();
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

LogCapture::LogCapture() : wasEnabled_(rt::Log::enabled()) {
    rt::Log::setEnabled(true);
    rt::Log::setSink([lines = lines_](const QString& line) { lines->append(line); });
}

LogCapture::~LogCapture() {
    rt::Log::setSink({});
    rt::Log::setEnabled(wasEnabled_);
}

bool LogCapture::contains(const QString& text) const { return count(text) > 0; }

int LogCapture::count(const QString& text) const {
    int n = 0;
    for (const QString& l : *lines_) n += l.contains(text) ? 1 : 0;
    return n;
}

}  // namespace soaptest
