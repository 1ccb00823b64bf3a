/*
 * Checks whether VersionController lets the app go on or sends it to a store, using a small local
 * HTTP server as the source of the version document. Each test publishes a document or sets an
 * error status, then runs check, which turns the callback that fired into a string. The last good
 * document is kept in a SharedObject, so a later run can be decided by an earlier answer. Storage
 * root, hint texts and device profile are global state, which the fixture sets or restores around
 * each test.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "com/quorvapp/VersionController.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Paths.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

namespace {

// Serves one version document on 127.0.0.1, or an error status when told to.
class VersionServer {
public:
    VersionServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // drained.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    // The length header must count UTF-8 bytes, not characters, because the
                    // Persian text takes more bytes than it has letters.
                    const QByteArray body = document.toUtf8();
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Pending data is still sent before the socket closes, and the disconnected
                    // signal then deletes it.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, which request() reads back for the URL.
        server_.listen(QHostAddress::LocalHost, 0);
    }
    rt::Ref<rt::URLRequest> request() const {
        return rt::make<rt::URLRequest>(QStringLiteral("http://127.0.0.1:%1/version/com.office.mobile.xml").arg(server_.serverPort()));
    }
    void publish(const QString& id) {
        document = QStringLiteral("<version><id>%1</id><url_ios>itms-apps://store/app/1</url_ios>"
                                  "<url_android>https://play.example/app</url_android><text>نسخه جدید را نصب کنید</text></version>")
                       .arg(id);
        // Publishing also ends an error status set earlier in the same test.
        status = 200;
    }
    QString document;
    int status = 200;
    int requests = 0;

private:
    QTcpServer server_;
};

class VersionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = rt::Paths::storageRoot();
        // Shared objects from an earlier test are released before the root moves, so the next
        // getLocal works against the fresh temporary directory.
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(dir_.path());
        VersionController::hintText.clear();
        VersionController::appStoreURL.clear();
    }
    void TearDown() override {
        rt::SharedObject::releaseAll();
        rt::Paths::setStorageRoot(saved_);
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    }

    /// Runs one check; "done", or "faild" with the texts it found in place, once each.
    QString check(const QString& appVersion) {
        QStringList calls;
        VersionController::controllVersion([&] { calls << u"done"_qs; },
                                           [&] {
                                               calls << u"faild "_qs + VersionController::appStoreURL + u" "_qs +
                                                            VersionController::hintText;
                                           },
                                           server.request(), appVersion);
        EXPECT_TRUE(storagetest::waitUntil([&] { return !calls.isEmpty(); }));
        // The wait ends at the first callback. This short extra time lets a wrong second one
        // arrive before the count is checked.
        storagetest::settle(30);
        EXPECT_EQ(calls.size(), 1) << calls.join(u" | "_qs).toStdString();
        // value(0) yields an empty string if no callback came, so the caller's comparison fails
        // without an out-of-range access.
        return calls.value(0);
    }
    static rt::Value storedDocument() { return rt::SharedObject::getLocal(u"versionControll"_qs, u"/"_qs)->data()->get(u"version"_qs); }

    VersionServer server;
    QTemporaryDir dir_;
    QString saved_;
};

const QString kFaildOnIOS = u"faild itms-apps://store/app/1 نسخه جدید را نصب کنید"_qs;

TEST_F(VersionControllerTest, VersionsCompareOnTheirFirstTwoPartsAsNumbers) {
    struct Case {
        const char* published;
        const char* app;
        bool usable;
    };
    // The parts are compared as numbers: app 1.10.0 passes against 1.9.9 because 10 is greater
    // than 9, although text order would say otherwise. The third part is ignored, so 1.4.0
    // satisfies 1.4.2. A version that is not a number passes only against the same text.
    const Case cases[] = {
        {"1.4.2", "1.4.0", true},   {"1.4.2", "1.3.9", false}, {"1.9.9", "1.10.0", true},
        {"1.10", "1.10.0", true},   {"1.10.0", "1.10", true},  {"1.10", "1.9", false},
        {"2.0", "1.5.1", false},    {"2", "2.0.7", true},      {"beta", "beta", true},
        {"beta", "1.0.0", false},   {"1.0", "beta", false},
    };
    for (const Case& c : cases) {
        server.publish(QString::fromLatin1(c.published));
        EXPECT_EQ(check(QString::fromLatin1(c.app)), c.usable ? u"done"_qs : kFaildOnIOS) << c.published << " vs " << c.app;
    }
}

TEST_F(VersionControllerTest, OtherPlatformsAreSentToTheirOwnStore) {
    rt::DeviceProfile otherPlatform = rt::DeviceProfile::iphone();
    otherPlatform.os = u"Linux 6.1 Android"_qs;
    rt::DeviceProfile::setCurrent(otherPlatform);
    server.publish(u"3.0"_qs);
    EXPECT_EQ(check(u"2.9"_qs), u"faild https://play.example/app نسخه جدید را نصب کنید"_qs);
}

TEST_F(VersionControllerTest, WithoutAConnectionTheLastDocumentDecidesAndWithoutOneTheAppGoesOn) {
    server.status = 503;
    EXPECT_EQ(check(u"1.0"_qs), u"done"_qs);
    EXPECT_TRUE(storedDocument().isUndefined()) << "nothing received, nothing kept";

    server.publish(u"2.0"_qs);
    EXPECT_EQ(check(u"1.0"_qs), kFaildOnIOS);
    rt::SharedObject::releaseAll();  // a new start
    // The server now fails, so the kept 2.0 document decides: 1.0 is refused, and 2.0.1 passes
    // because its first two parts match.
    server.status = 503;
    EXPECT_EQ(check(u"1.0"_qs), kFaildOnIOS);
    EXPECT_EQ(check(u"2.0.1"_qs), u"done"_qs);
}

TEST_F(VersionControllerTest, ADocumentThatIsNoXmlGoesOnAndKeepsTheLastOne) {
    server.publish(u"2.0"_qs);
    // Run only to get the 2.0 document stored; the answer does not matter here.
    check(u"2.0"_qs);
    const QString kept = storedDocument().toString();
    // The status is still 200, but the markup is never closed. App 1.0 goes on although the kept
    // 2.0 document would refuse it, so a bad answer does not fall back to the kept one.
    server.document = u"<html><body>Gateway error"_qs;
    EXPECT_EQ(check(u"1.0"_qs), u"done"_qs);
    EXPECT_EQ(storedDocument().toString(), kept);

    // A kept document that cannot be read any more is no reason to stop either.
    rt::SharedObject::getLocal(u"versionControll"_qs, u"/"_qs)->data()->set(u"version"_qs, u"<broken"_qs);
    // An error status makes the stored text count, and that text is now broken.
    server.status = 404;
    EXPECT_EQ(check(u"1.0"_qs), u"done"_qs);
}

}  // namespace
