/*
 * Runs a real server process for tests and talks to it three ways: through the runtime's web
 * service, through its URL loader, and over a plain socket. Starting the process fills in the base
 * address and demo account, which the other helpers need, so a server has to be running before
 * they are used. The web service and loader answer by events, so those helpers register listeners,
 * send, and then pump the event loop until a listener sets a local flag. The socket helper blocks
 * on the socket instead and needs no listeners.
 */
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#include "runtime/core/Array.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/FaultEvent.h"
#include "runtime/net/soap/LoadEvent.h"
#include "runtime/net/soap/ResultEvent.h"
#include "support/TestEnv.h"

namespace servertest {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) { return testenv::pumpUntil(done, timeoutMs); }

OfficeServerProcess::OfficeServerProcess() { start(); }

bool OfficeServerProcess::stop() {
    // Asks politely first, kills after 3 s, then waits up to 1 s more so that the state returned
    // below is the settled one. Clearing base makes running() false even if the process lingers.
    process.terminate();
    if (!process.waitForFinished(3000)) process.kill();
    process.waitForFinished(1000);
    base.clear();
    return process.state() == QProcess::NotRunning;
}

bool OfficeServerProcess::restart() {
    stop();
    start();
    // stop() cleared base and start() fills it only after both lines were read, so this is true
    // only for a server that came up again.
    return running();
}

void OfficeServerProcess::start() {
    process.setProgram(QStringLiteral(OFFICESERVER_PATH));
    process.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), dir.path(),
                          QStringLiteral("--test-operations")});
    // Standard error stays apart, so the two patterns below search standard output alone and the
    // error text is left for the failure message.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    QString out;
    QElapsedTimer t;
    t.start();
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    static const QRegularExpression demo(QStringLiteral("demo sign-in: user (\\S+) password (\\S+)"));
    while (t.elapsed() < 20000 && !(listening.match(out).hasMatch() && demo.match(out).hasMatch())) {
        // A 200 ms wait without output is normal while the server starts; only a process that has
        // ended as well stops the loop before the 20 s are up.
        if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning) break;
        out += QString::fromUtf8(process.readAllStandardOutput());
    }
    const auto l = listening.match(out);
    const auto d = demo.match(out);
    if (!l.hasMatch() || !d.hasMatch()) {
        // ADD_FAILURE records the failure without throwing, so the constructor still completes;
        // callers ask running() before using the object.
        ADD_FAILURE() << "officeserver did not start: " << out.toStdString() << process.readAllStandardError().toStdString();
        return;
    }
    base = l.captured(1);
    user = d.captured(1);
    password = d.captured(2);
}

// The process must end before the members go, because the temporary data folder is removed with
// them.
OfficeServerProcess::~OfficeServerProcess() { stop(); }

rt::Ref<rt::WebService> connectedService(const OfficeServerProcess& server) {
    auto ws = rt::make<rt::WebService>();
    bool loaded = false;
    ws->addEventListener(rt::LoadEvent::LOAD, [&](rt::Event&) { loaded = true; });
    ws->loadWSDL(server.wsdl());
    EXPECT_TRUE(pumpUntil([&] { return loaded; }, 10000)) << "the description did not load";
    return ws;
}

Outcome call(rt::WebService& ws, const QString& operation, const rt::Args& args) {
    auto op = ws.getOperation(operation);
    Outcome out;
    QString id;
    auto onResult = op->addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
        auto& r = static_cast<rt::ResultEvent&>(e);
        // Listeners sit on the operation, not on one call, so a reply to another call of it
        // arrives here too and is told apart by its message id.
        if (r.token->message()->messageId != id) return;
        out.done = true;
        out.result = r.result;
    });
    auto onFault = op->addEventListener(rt::FaultEvent::FAULT, [&](rt::Event& e) {
        auto& f = static_cast<rt::FaultEvent&>(e);
        if (f.messageId() != id) return;
        out.done = true;
        out.fault = f.fault;
    });
    // The listeners hold id by reference, so they compare with the value set here once the loop
    // below is pumped.
    id = op->send(args)->message()->messageId;
    EXPECT_TRUE(pumpUntil([&] { return out.done; }, 10000)) << "no reply to " << operation.toStdString();
    op->removeEventListener(rt::ResultEvent::RESULT, onResult);
    op->removeEventListener(rt::FaultEvent::FAULT, onFault);
    return out;
}

QString signIn(rt::WebService& ws, const QString& user, const QString& password) {
    auto credentials = rt::Object::create();
    credentials->set(QStringLiteral("Username"), rt::Value(user));
    credentials->set(QStringLiteral("Password"), rt::Value(password));
    Outcome o = call(ws, QStringLiteral("SignIn"), {rt::Value(QStringLiteral("6F1C2B9A-3D4E-4F5A-8B7C-1D2E3F4A5B6C")), rt::Value(credentials)});
    return o.fault ? QString() : o.result[QStringLiteral("Ticket")].toString();
}

std::optional<QByteArray> fetch(const QString& address) {
    auto loader = rt::make<rt::URLLoader>();
    loader->dataFormat = rt::URLLoaderDataFormat::BINARY;
    int outcome = 0;
    loader->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { outcome = 1; });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [&](rt::Event&) { outcome = 2; });
    loader->load(rt::make<rt::URLRequest>(address));
    EXPECT_TRUE(pumpUntil([&] { return outcome != 0; })) << "no answer from " << address.toStdString();
    // Still 0 after a timeout or 2 after an error gives nothing; a completed load with an empty
    // body gives an empty array instead.
    if (outcome != 1) return std::nullopt;
    return rt::net::bytesOf(loader->data).value_or(QByteArray());
}

RawReply postRaw(const OfficeServerProcess& server, const QByteArray& body, qint64 declaredLength, const QByteArray& extraHeaders) {
    const QUrl url(server.base);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    RawReply reply;
    if (!socket.waitForConnected(5000)) return reply;
    socket.write("POST /services/MobileAppService.svc HTTP/1.1\r\nHost: " + url.authority().toLatin1() +
                 "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n" + extraHeaders);
    // With a body of 3 bytes, -1 sends length 3, 10 sends length 10 with just those 3 bytes, and
    // -2 leaves the header out. This line follows extraHeaders directly, so each extra header must
    // bring its own line end.
    if (declaredLength != -2) socket.write("Content-Length: " + QByteArray::number(declaredLength < 0 ? body.size() : declaredLength) + "\r\n");
    socket.write("\r\n" + body);
    QByteArray in;
    QElapsedTimer t;
    t.start();
    // Until the whole body its headers announce is in, the server closes the connection, or 20 s.
    auto complete = [&] {
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return false;
        static const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length:\\s*(\\d+)"));
        const auto m = length.match(QString::fromLatin1(in.left(end)));
        // The 4 is the blank line's own length: with end at 100 and a length of 20, the reply is
        // whole from 124 bytes on. Without a length header this stays false and the loop runs
        // until the connection closes or time is up.
        return m.hasMatch() && in.size() - end - 4 >= m.captured(1).toLongLong();
    };
    while (t.elapsed() < 20000 && socket.state() == QAbstractSocket::ConnectedState && !complete()) {
        socket.waitForReadyRead(100);
        in += socket.readAll();
    }
    in += socket.readAll();
    const qsizetype end = in.indexOf("\r\n\r\n");
    const QList<QByteArray> statusLine = in.left(in.indexOf("\r\n")).split(' ');
    // "HTTP/1.1 200 OK" splits into three parts with the status second. A reply whose headers did
    // not end keeps status 0.
    if (end < 0 || statusLine.size() < 2) return reply;
    reply.status = statusLine[1].toInt();
    reply.body = in.mid(end + 4);
    return reply;
}

QByteArray envelope(const QByteArray& content) {
    return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" + content + "</s:Body></s:Envelope>";
}

}  // namespace servertest
