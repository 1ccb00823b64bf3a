// Requests no well-behaved client sends: each is refused with an answer, and the server keeps
// serving everyone else.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>

#include "ServerTestSupport.h"

using namespace servertest;

namespace {

const QByteArray kServerTime = envelope(R"(<GetServerDateTime xmlns="http://tempuri.org/"/>)");

class HostileRequests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new OfficeServerProcess(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->running()); }
    /// The server still answers an ordinary request.
    static void stillServing() {
        const RawReply r = postRaw(*server, kServerTime);
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.contains("GetServerDateTimeResult")) << r.body.toStdString();
    }
    static void expectBadRequest(const RawReply& r) {
        EXPECT_EQ(r.status, 500);
        EXPECT_TRUE(r.body.contains("<faultstring xml:lang=\"en-US\">Bad request</faultstring>")) << r.body.left(400).toStdString();
    }
    static OfficeServerProcess* server;
};

OfficeServerProcess* HostileRequests::server = nullptr;

}  // namespace

TEST_F(HostileRequests, DeeplyNestedElementsAreABadRequest) {
    // 100,000 nested elements: a reader that recursed once per element ran out of stack.
    const int depth = 100000;
    QByteArray nested;
    nested.reserve(depth * 7);
    for (int i = 0; i < depth; ++i) nested += "<a>";
    for (int i = 0; i < depth; ++i) nested += "</a>";
    expectBadRequest(postRaw(*server, envelope(R"(<GetServerDateTime xmlns="http://tempuri.org/">)" + nested + "</GetServerDateTime>")));
    stillServing();
    // A request nested as deep as real values go is read.
    QByteArray fine;
    for (int i = 0; i < 60; ++i) fine += "<a>";
    for (int i = 0; i < 60; ++i) fine += "</a>";
    EXPECT_EQ(postRaw(*server, envelope(R"(<GetServerDateTime xmlns="http://tempuri.org/">)" + fine + "</GetServerDateTime>")).status, 200);
}

TEST_F(HostileRequests, AnythingButCommentsAfterTheEnvelopeIsABadRequest) {
    for (const char* tail : {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", "<extra/>", "trailing text"})
        expectBadRequest(postRaw(*server, kServerTime + tail));
    EXPECT_EQ(postRaw(*server, kServerTime + "\n<!-- written by hand -->\n").status, 200);
}

TEST_F(HostileRequests, BodiesLargerThanAnyOperationNeedsAreRefusedUnread) {
    // Only the headers go out: the answer comes without the server waiting for 50 MB.
    const RawReply huge = postRaw(*server, QByteArray(), 50LL * 1000 * 1000);
    EXPECT_EQ(huge.status, 413);
    const RawReply chunked = postRaw(*server, "5\r\n<a/>\n\r\n", -2, "Transfer-Encoding: chunked\r\n");
    EXPECT_EQ(chunked.status, 411) << "a body of unknown length could be any size";
    stillServing();
}

TEST_F(HostileRequests, AClientThatSendsAnOversizedBodyWholeReadsTheRefusalWhileOthersAreServed) {
    // Clients write all of a body before they read the answer: the server takes every byte,
    // drops it unread and only then closes, instead of resetting the connection under them.
    const qint64 size = 50LL * 1000 * 1000;
    const QUrl url(server->base);
    QTcpSocket upload;
    upload.connectToHost(url.host(), quint16(url.port()));
    ASSERT_TRUE(upload.waitForConnected(5000));
    upload.write("POST /services/MobileAppService.svc HTTP/1.1\r\nHost: " + url.authority().toLatin1() +
                 "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(size) + "\r\n\r\n");
    const QByteArray piece(1 << 20, '<');
    auto send = [&](qint64 bytes) {
        for (qint64 sent = 0; sent < bytes; sent += piece.size()) {
            upload.write(piece.constData(), std::min<qint64>(piece.size(), bytes - sent));
            while (upload.bytesToWrite() > 0)
                if (!upload.waitForBytesWritten(5000)) return false;
        }
        return upload.state() == QAbstractSocket::ConnectedState;
    };
    ASSERT_TRUE(send(size / 5)) << upload.errorString().toStdString();
    stillServing();  // with the upload open and a fifth of it sent
    ASSERT_TRUE(send(size - size / 5)) << "the connection was cut: " << upload.errorString().toStdString();

    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (upload.state() == QAbstractSocket::ConnectedState && t.elapsed() < 20000) {
        upload.waitForReadyRead(100);
        answer += upload.readAll();
    }
    answer += upload.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413 Payload Too Large\r\n")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.endsWith("\r\n\r\n413 Payload Too Large\n")) << "a short reason";
    EXPECT_EQ(upload.state(), QAbstractSocket::UnconnectedState) << "closed once the body was in";
    stillServing();
}
