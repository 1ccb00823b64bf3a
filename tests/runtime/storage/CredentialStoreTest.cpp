#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "runtime/storage/CredentialStore.h"
#include "runtime/system/Log.h"
#include "support/TestEnv.h"

using rt::CredentialStore;

namespace {

// Whether any file under `dir` holds `secret` as plain bytes.
bool foundInFiles(const QString& dir, const QString& secret) {
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(secret.toUtf8())) return true;
    }
    return false;
}

// Points this process at a session bus of the test's own, so no test ever touches the keyring
// of whoever runs it; restores the old address afterwards. The keyring library keeps its first
// bus connection for the whole process, so the test without a keyring comes first in this file
// (ctest runs each test in a process of its own anyway).
struct CredentialStoreTest : ::testing::Test {
    QTemporaryDir home{u"/tmp/cred-XXXXXX"_qs};  // short: a socket path lives in it
    QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    QStringList log;

    void SetUp() override {
        rt::Log::setEnabled(true);
        rt::Log::setSink([this](const QString& l) { log << l; });
    }
    void TearDown() override {
        CredentialStore::reset();
        if (hadAddress) qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress);
        else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        rt::Log::setSink(nullptr);
        rt::Log::setEnabled(false);
    }
    void useBus(const QString& address) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        CredentialStore::reset();
    }
};

// A private session bus with an unlocked keyring on it, as a desktop session has. The keyring
// library's bus connection ends the process when its bus goes away, so the bus must outlive
// this test process: a detached watcher starts both daemons and stops them once the process is
// gone.
struct SessionKeyring {
    QString address;
    QString problem;

    explicit SessionKeyring(const QString& dir) {
        if (QStandardPaths::findExecutable(u"dbus-daemon"_qs).isEmpty() ||
            QStandardPaths::findExecutable(u"gnome-keyring-daemon"_qs).isEmpty() ||
            QStandardPaths::findExecutable(u"dbus-send"_qs).isEmpty()) {
            problem = u"dbus-daemon, dbus-send or gnome-keyring-daemon is not installed"_qs;
            return;
        }
        address = u"unix:path="_qs + dir + u"/bus"_qs;
        const QString script = uR"(
            dir=$1; owner=$2; bus=unix:path=$dir/bus
            dbus-daemon --session --nofork --nopidfile --address=$bus >/dev/null 2>&1 & b=$!
            n=0; while [ ! -S "$dir/bus" ] && [ $n -lt 50 ]; do sleep 0.1; n=$((n+1)); done
            printf test-login-password | env DBUS_SESSION_BUS_ADDRESS=$bus HOME=$dir XDG_DATA_HOME=$dir/data \
                XDG_RUNTIME_DIR=$dir gnome-keyring-daemon --foreground --unlock --components=secrets \
                >/dev/null 2>&1 & k=$!
            while kill -0 $owner 2>/dev/null; do sleep 0.2; done
            kill $k $b 2>/dev/null; wait
        )"_qs;
        if (!QProcess::startDetached(u"sh"_qs, {u"-c"_qs, script, u"sh"_qs, dir, QString::number(QCoreApplication::applicationPid())})) {
            problem = u"cannot start the daemons"_qs;
            return;
        }
        if (!waitFor([&] { return ownsSecretsName(); })) problem = u"the keyring did not appear on the session bus"_qs;
    }
    bool ownsSecretsName() {
        QProcess ask;
        ask.start(u"dbus-send"_qs, {u"--bus="_qs + address, u"--print-reply"_qs, u"--dest=org.freedesktop.DBus"_qs, u"/"_qs,
                                    u"org.freedesktop.DBus.NameHasOwner"_qs, u"string:org.freedesktop.secrets"_qs});
        return ask.waitForFinished(2000) && ask.readAllStandardOutput().contains("boolean true");
    }
    static bool waitFor(const std::function<bool()>& ok) {
        QElapsedTimer t;
        t.start();
        while (!ok()) {
            if (t.elapsed() > 5000) return false;
            QThread::msleep(50);
        }
        return true;
    }
};

}  // namespace

TEST_F(CredentialStoreTest, WithoutAKeyringSecretsLiveInMemoryForTheRun) {
    useBus(u"unix:path="_qs + home.path() + u"/no-bus-here"_qs);
    const QString password = u"pa55-word-only-in-memory"_qs;
    CredentialStore::set(u"pass_webManager"_qs, password);
    CredentialStore::set(u"ticket_webManager"_qs, u"TICKET-123456"_qs);
    EXPECT_EQ(CredentialStore::get(u"pass_webManager"_qs), password);
    EXPECT_TRUE(CredentialStore::get(u"user_webManager"_qs).isNull()) << "never stored: missing";
    EXPECT_FALSE(CredentialStore::remembersAcrossRuns());
    CredentialStore::remove(u"ticket_webManager"_qs);
    EXPECT_TRUE(CredentialStore::get(u"ticket_webManager"_qs).isNull());

    // Said once, and the secrets themselves never reach the log or a file.
    rt::trace(u"signing in with"_qs, password);
    EXPECT_EQ(log.filter(u"will not be remembered"_qs).size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(u"no session bus"_qs).size(), 1) << "the bus's socket is not there: no keyring was asked";
    EXPECT_TRUE(log.filter(password).isEmpty());
    EXPECT_FALSE(foundInFiles(testenv::storageRoot(), password));
    EXPECT_FALSE(foundInFiles(home.path(), password));

    // A new run remembers nothing.
    CredentialStore::reset();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    EXPECT_TRUE(CredentialStore::get(u"pass_webManager"_qs).isNull());
}

TEST_F(CredentialStoreTest, WithASessionKeyringSecretsOutliveTheRun) {
    SessionKeyring session(home.path());
    if (!session.problem.isEmpty()) GTEST_SKIP() << "no session keyring on this machine: " << session.problem.toStdString();
    useBus(session.address);

    const QString password = u"kept-in-the-keyring-42"_qs;
    CredentialStore::set(u"pass_webManager"_qs, password);
    ASSERT_TRUE(CredentialStore::remembersAcrossRuns()) << log.join('\n').toStdString();
    CredentialStore::set(u"ticket_webManager"_qs, u"TICKET-ABCDEF"_qs);

    // A new run (nothing in memory) reads them back from the keyring.
    CredentialStore::reset();
    EXPECT_EQ(CredentialStore::get(u"pass_webManager"_qs), password);
    EXPECT_EQ(CredentialStore::get(u"ticket_webManager"_qs), u"TICKET-ABCDEF");
    EXPECT_TRUE(CredentialStore::get(u"logedIn_webManager"_qs).isNull());

    CredentialStore::remove(u"ticket_webManager"_qs);
    CredentialStore::reset();
    EXPECT_TRUE(CredentialStore::get(u"ticket_webManager"_qs).isNull());
    EXPECT_EQ(CredentialStore::get(u"pass_webManager"_qs), password);

    EXPECT_TRUE(log.filter(u"will not be remembered"_qs).isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(password).isEmpty());
    EXPECT_FALSE(foundInFiles(testenv::storageRoot(), password));
    EXPECT_FALSE(foundInFiles(home.path(), password)) << "the keyring keeps it encrypted";
}
