/*
 * Filters and delivers trace lines: write drops them while the log is off, otherwise masks the
 * registered secrets and passes the result to the sink or standard error. One mutex guards the
 * sink and the secrets.
 */
#include "runtime/system/Log.h"

#include <QMutex>
#include <cstdio>

namespace rt {

namespace {
struct LogState {
    // Read once, when the state is first used; setEnabled overrides it afterwards.
    bool enabled = qEnvironmentVariableIntValue("DELMORA_TRACE") != 0;
    std::function<void(const QString&)> sink;
    QStringList secrets;
    QMutex mutex;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

bool Log::enabled() { return state().enabled; }
void Log::setEnabled(bool on) { state().enabled = on; }

void Log::setSink(std::function<void(const QString&)> sink) {
    QMutexLocker lock(&state().mutex);
    state().sink = std::move(sink);
}

void Log::addSecret(const QString& secret) {
    if (secret.size() < 3) return;
    QMutexLocker lock(&state().mutex);
    if (!state().secrets.contains(secret)) state().secrets.append(secret);
}

void Log::removeSecret(const QString& secret) {
    QMutexLocker lock(&state().mutex);
    state().secrets.removeAll(secret);
}

QString Log::mask(const QString& line) {
    QMutexLocker lock(&state().mutex);
    QString out = line;
    // Longest first, so a secret that contains another is masked whole.
    QStringList sorted = state().secrets;
    // With "abc" and "abcd" registered, replacing the shorter first would turn "abcd" into "****d"
    // and show its last letter.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& s : sorted) out.replace(s, QStringLiteral("****"));
    return out;
}

void Log::write(const QString& line) {
    if (!enabled()) return;
    QString masked = mask(line);
    std::function<void(const QString&)> sink;
    {
        // Only the copy is made under the lock. The mutex is not recursive, so a sink that called
        // addSecret or setSink while it was held would deadlock.
        QMutexLocker lock(&state().mutex);
        sink = state().sink;
    }
    if (sink) sink(masked);
    else std::fprintf(stderr, "%s\n", masked.toUtf8().constData());
}

}  // namespace rt
