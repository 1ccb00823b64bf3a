#pragma once
// Programs a benchmark starts beside itself (the stand-in office server, the client, an X server):
// each ends with the benchmark program. main calls endProcesses() last, which ends every one still
// running and then runs the clean-ups registered with atEnd; one left behind by a benchmark
// program that crashed is ended by the system, as its parent is gone.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

namespace benchapp {

/// Starts `program`; the process belongs to the benchmark program (null when it cannot start).
QProcess* startProcess(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
/// Ends a process started here: asked to end, killed when it has not within a few seconds.
void endProcess(QProcess* process);
/// Runs `cleanUp` as the program ends, after the processes are ended.
void atEnd(std::function<void()> cleanUp);
/// Ends every process still running, then runs the clean-ups.
void endProcesses();

/// Reads the process's output until `pattern` matches it; the text read, or an empty text when
/// the process ended or `timeoutMs` passed first.
QString readUntil(QProcess& process, const QRegularExpression& pattern, int timeoutMs);

/// A program of this build, next to the benchmark program's folder ("officeserver", "delmora").
QString buildProgram(const QString& name);

/// The stand-in office server with demo data of its own, on a free loopback port.
struct OfficeServer {
    explicit OfficeServer(const QStringList& extraArguments = {});
    /// "127.0.0.1:PORT"; empty when the server did not start.
    QString address;
    /// What it printed while starting (the demo sign-in among it).
    QString printed;
};

}  // namespace benchapp
