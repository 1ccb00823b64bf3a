/*
 * Starts helper programs for the benchmarks and ends them again. Processes and clean-up functions
 * gather in one record shared by the whole program, which endProcesses empties. OfficeServer
 * builds on this: it starts a server on a free port and learns the address from what the server
 * prints.
 */
#include "BenchProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <vector>

namespace benchapp {

namespace {

struct Started {
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<std::function<void()>> cleanUps;
};

Started& started() {
    static Started s;
    return s;
}

}  // namespace

// The record keeps ownership: the pointer is good until endProcesses, and later starts do not move
// the process. Null means it did not start within ten seconds.
QProcess* startProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(environment);
    // Ended by the system should the benchmark program die without ending it.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start();
    if (!process->waitForStarted(10000)) return nullptr;
    started().processes.push_back(std::move(process));
    return started().processes.back().get();
}

// Asks first and kills after three seconds without an end.
void endProcess(QProcess* process) {
    if (!process || process->state() == QProcess::NotRunning) return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

void atEnd(std::function<void()> cleanUp) { started().cleanUps.push_back(std::move(cleanUp)); }

void endProcesses() {
    Started& s = started();
    for (auto& p : s.processes) endProcess(p.get());
    s.processes.clear();
    // Runs after all processes have ended, latest clean-up first, so a data folder is not deleted
    // under a running server.
    for (auto it = s.cleanUps.rbegin(); it != s.cleanUps.rend(); ++it) (*it)();
    s.cleanUps.clear();
}

// Returns all output read so far, not just the match, or a null string on timeout or when the
// process ends without one. Waiting in steps of 50 ms lets the time limit be checked.
QString readUntil(QProcess& process, const QRegularExpression& pattern, int timeoutMs) {
    QString out;
    QElapsedTimer t;
    t.start();
    while (!pattern.match(out).hasMatch()) {
        if (t.elapsed() > timeoutMs) return QString();
        if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning) {
            // Output may still be left from a process that has ended, so it is read once more
            // before giving up.
            out += QString::fromUtf8(process.readAllStandardOutput());
            return pattern.match(out).hasMatch() ? out : QString();
        }
        out += QString::fromUtf8(process.readAllStandardOutput());
    }
    return out;
}

QString buildProgram(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../") + name);
}

OfficeServer::OfficeServer(const QStringList& extraArguments) {
    // Held by a plain pointer because a std::function must be copyable and QTemporaryDir is not;
    // the clean-up deletes it.
    auto* data = new QTemporaryDir;
    atEnd([data] { delete data; });
    QProcess* server = startProcess(buildProgram(QStringLiteral("officeserver")),
                                    QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                QStringLiteral("--data"), data->path()} +
                                        extraArguments);
    if (!server) return;
    // Port 0 lets the system choose, so the real address is captured here. Waiting for the
    // password as well makes sure that printed holds both.
    static const QRegularExpression ready(QStringLiteral("listening on http://(\\S+)[\\s\\S]*password \\S+"));
    printed = readUntil(*server, ready, 20000);
    address = ready.match(printed).captured(1);
}

}  // namespace benchapp
