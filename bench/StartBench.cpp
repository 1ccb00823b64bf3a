// The start of the client, from the exec of its program to the login form ready for input (the
// first drawn frame that shows a box a tap reaches, as `delmora --report-start` tells), on a first
// start (an empty storage), beside the least a Qt program does to show a window: an empty window's
// first paint. Both run as programs of their own, in turn, on an X display: the one DISPLAY names,
// or an Xvfb started for the run and ended with it.
//
// Counters (medians over the rounds): the start's wall and processor time, the empty window's, and
// the processor-time ratio of the two. The iteration time is the start's wall time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>
#include <vector>

#include "BenchFigures.h"
#include "BenchProcesses.h"
#include "EmptyWindow.h"

namespace {

// The X display the programs show their windows on; empty when there is none to be had.
QString display() {
    static const QString name = [] {
        const QString own = qEnvironmentVariable("DISPLAY");
        if (!own.isEmpty()) return own;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return QString();
        // Tall enough for the tablet's window at nearly its own size.
        for (int n = 170 + int(getpid() % 50); n < 260; ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
            QProcess* server = benchapp::startProcess(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                                             QStringLiteral("1600x2200x24"), QStringLiteral("-nolisten"),
                                                             QStringLiteral("tcp")});
            if (!server) return QString();
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 5000 && server->state() == QProcess::Running &&
                   !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                QThread::msleep(20);
            if (server->state() == QProcess::Running) return QStringLiteral(":%1").arg(n);
            benchapp::endProcess(server);
        }
        return QString();
    }();
    return name;
}

struct Run {
    double wallMs = -1;
    double processorMs = -1;
};

// Runs the program until it prints its report; the time from its start to the report, and the
// processor time the report gives.
Run runToReport(const QString& program, const QStringList& arguments, const QRegularExpression& report) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DELMORA_TRACE"));
    QElapsedTimer t;
    t.start();
    QProcess* process = benchapp::startProcess(program, arguments, env);
    if (!process) return {};
    const QString out = benchapp::readUntil(*process, report, 60000);
    Run run;
    if (!out.isEmpty()) {
        run.wallMs = double(t.nsecsElapsed()) / 1e6;
        run.processorMs = report.match(out).captured(1).toDouble();
    }
    // Each ends by itself after its report.
    if (!process->waitForFinished(10000)) benchapp::endProcess(process);
    return run;
}

using benchapp::median;

void BM_StartToInteractiveLoginForm(benchmark::State& state) {
    if (display().isEmpty()) {
        state.SkipWithError("no X display: set DISPLAY, or install Xvfb");
        return;
    }
    const bool tablet = state.range(0) == 1;
    const QString device = tablet ? QStringLiteral("ipad") : QStringLiteral("iphone");
    const QString pixels = tablet ? QStringLiteral("1536x2048") : QStringLiteral("750x1334");
    static const QRegularExpression started(QStringLiteral("interactive \\d+ ms after exec, (\\d+) ms of processor time"));
    static const QRegularExpression painted(QStringLiteral("painted: ([\\d.]+) ms of processor time"));

    std::vector<double> startWall, startCpu, windowWall, windowCpu;
    for (auto _ : state) {
        const Run window = runToReport(QCoreApplication::applicationFilePath(),
                                       {QString::fromLatin1(benchapp::emptyWindowOption) + pixels}, painted);
        QTemporaryDir storage;
        const Run start = runToReport(benchapp::buildProgram(QStringLiteral("delmora")),
                                      {QStringLiteral("--device"), device, QStringLiteral("--storage"), storage.path(),
                                       QStringLiteral("--report-start")},
                                      started);
        if (window.wallMs < 0 || start.wallMs < 0) {
            state.SkipWithError(window.wallMs < 0 ? "the empty window did not report" : "the client did not report its start");
            return;
        }
        windowWall.push_back(window.wallMs);
        windowCpu.push_back(window.processorMs);
        startWall.push_back(start.wallMs);
        startCpu.push_back(start.processorMs);
        state.SetIterationTime(start.wallMs / 1e3);
    }
    state.counters["start_wall_ms"] = median(startWall);
    state.counters["start_cpu_ms"] = median(startCpu);
    state.counters["window_wall_ms"] = median(windowWall);
    state.counters["window_cpu_ms"] = median(windowCpu);
    state.counters["cpu_ratio"] = median(windowCpu) > 0 ? median(startCpu) / median(windowCpu) : 0;
    state.SetLabel(device.toStdString());
}
BENCHMARK(BM_StartToInteractiveLoginForm)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
