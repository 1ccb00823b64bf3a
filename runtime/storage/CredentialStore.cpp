#include "runtime/storage/CredentialStore.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <future>
#include <qt6keychain/keychain.h>

#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

namespace rt {

namespace {

constexpr int kAnswerWithinMs = 3000;

struct Outcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString message;
    QString text;
};

// Keyring jobs run on a thread of their own with its own event loop, so the main thread waits
// for an answer without running anybody else's events in between. The thread lives as long as
// the process: the keyring library keeps per-process state bound to the thread that first used
// it, and calls from a later thread can then wait forever.
class KeyringThread {
public:
    KeyringThread() {
        thread_.setObjectName(QStringLiteral("keyring"));
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~KeyringThread() {
        thread_.quit();
        thread_.wait();
    }

    // Runs the job made by `makeJob` there; an empty optional when it did not answer in time.
    std::optional<Outcome> run(std::function<QKeychain::Job*()> makeJob) {
        auto promise = std::make_shared<std::promise<Outcome>>();
        std::future<Outcome> answer = promise->get_future();
        QMetaObject::invokeMethod(&context_, [makeJob = std::move(makeJob), promise] {
            QKeychain::Job* job = makeJob();
            job->setAutoDelete(true);
            job->setInsecureFallback(false);  // never a plain file
            QObject::connect(job, &QKeychain::Job::finished, [promise](QKeychain::Job* j) {
                Outcome o;
                o.error = j->error();
                o.message = j->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j)) o.text = read->textData();
                promise->set_value(o);
            });
            job->start();
        }, Qt::QueuedConnection);
        if (answer.wait_for(std::chrono::milliseconds(kAnswerWithinMs)) != std::future_status::ready) return std::nullopt;
        return answer.get();
    }

private:
    QThread thread_;
    QObject context_;
};

enum class Backend { Unknown, Keyring, Memory };

struct Store {
    QMutex mutex;
    Backend backend = Backend::Unknown;
    QHash<QString, QString> values;  // the memory path; a cache in front of the keyring
};

Store& store() {
    static Store s;
    return s;
}

QString service() {
    QString id = NativeApplication::nativeApplication()->applicationID();
    return id.isEmpty() ? QStringLiteral("Delmora") : id;
}

// The first answer of the keyring decides whether there is one: "no such entry" is an answer.
void decide(Store& s, const std::optional<Outcome>& o) {
    if (s.backend != Backend::Unknown) return;
    if (o && (o->error == QKeychain::NoError || o->error == QKeychain::EntryNotFound)) {
        s.backend = Backend::Keyring;
        return;
    }
    s.backend = Backend::Memory;
    QString reason = o ? o->message : QStringLiteral("no answer within %1 ms").arg(kAnswerWithinMs);
    Log::write(QStringLiteral("credential store: no system keyring is reachable (%1); passwords and tickets are kept "
                              "in memory for this run and will not be remembered").arg(reason));
}

// The keyring answers on the session bus. Without a bus to reach (no address, or one whose socket
// is not there, no bus of the user's session and no way to launch one) there is no keyring, and
// asking would only start processes that fail, while the caller waits.
bool sessionBusReachable() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty()) {
        for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!entry.startsWith(QLatin1String("unix:path="))) return true;
            const QString path = entry.mid(qsizetype(qstrlen("unix:path="))).section(QLatin1Char(','), 0, 0);
            if (QFileInfo::exists(path)) return true;
        }
        return false;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))) return true;
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
}

std::optional<Outcome> ask(Store& s, std::function<QKeychain::Job*()> makeJob) {
    if (s.backend == Backend::Unknown && !sessionBusReachable()) {
        Outcome none;
        none.message = QStringLiteral("no session bus to reach one on");
        return none;
    }
    static KeyringThread keyring;
    return keyring.run(std::move(makeJob));
}

}  // namespace

QString CredentialStore::get(const QString& key) {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    auto cached = s.values.constFind(key);
    if (cached != s.values.constEnd() || s.backend == Backend::Memory) return cached == s.values.constEnd() ? QString() : *cached;
    QString name = service();
    std::optional<Outcome> o = ask(s, [name, key] {
        auto* job = new QKeychain::ReadPasswordJob(name);
        job->setKey(key);
        return job;
    });
    decide(s, o);
    if (s.backend != Backend::Keyring || !o) return QString();
    if (o->error == QKeychain::EntryNotFound) return QString();
    if (o->error != QKeychain::NoError) {
        Log::write(QStringLiteral("credential store: cannot read \"%1\": %2").arg(key, o->message));
        return QString();
    }
    Log::addSecret(o->text);
    s.values.insert(key, o->text);
    return o->text;
}

void CredentialStore::set(const QString& key, const QString& value) {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    Log::addSecret(value);
    s.values.insert(key, value);  // this run sees the value whatever the keyring says
    if (s.backend == Backend::Memory) return;
    QString name = service();
    std::optional<Outcome> o = ask(s, [name, key, value] {
        auto* job = new QKeychain::WritePasswordJob(name);
        job->setKey(key);
        job->setTextData(value);
        return job;
    });
    decide(s, o);
    if (s.backend == Backend::Keyring && (!o || o->error != QKeychain::NoError))
        Log::write(QStringLiteral("credential store: cannot keep \"%1\" in the keyring: %2; kept for this run only")
                       .arg(key, o ? o->message : QStringLiteral("no answer")));
}

void CredentialStore::remove(const QString& key) {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.values.remove(key);
    if (s.backend == Backend::Memory) return;
    QString name = service();
    std::optional<Outcome> o = ask(s, [name, key] {
        auto* job = new QKeychain::DeletePasswordJob(name);
        job->setKey(key);
        return job;
    });
    decide(s, o);
    if (s.backend == Backend::Keyring && o && o->error != QKeychain::NoError && o->error != QKeychain::EntryNotFound)
        Log::write(QStringLiteral("credential store: cannot remove \"%1\" from the keyring: %2").arg(key, o->message));
}

bool CredentialStore::remembersAcrossRuns() {
    {
        QMutexLocker lock(&store().mutex);
        if (store().backend != Backend::Unknown) return store().backend == Backend::Keyring;
    }
    // A read of a name nobody uses tells whether a keyring answers.
    get(QStringLiteral("credential-store-probe"));
    QMutexLocker lock(&store().mutex);
    return store().backend == Backend::Keyring;
}

void CredentialStore::reset() {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.values.clear();
    s.backend = Backend::Unknown;
}

}  // namespace rt
