/*
 * Keeps one temporary folder for the whole test program and offers waits in real time that keep Qt
 * events running.
 */
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

namespace testenv {

namespace {
QTemporaryDir& dir() {
    // Created at first use and removed when the program exits.
    static QTemporaryDir d;
    return d;
}
}  // namespace

QString storageRoot() { return dir().path(); }

QString sourceDir() { return QStringLiteral(DELMORA_SOURCE_DIR); }

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The condition is asked before the clock, so one that already holds succeeds even with a
        // zero timeout.
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!done()) QThread::usleep(200);
    }
    return true;
}

void pumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace testenv
