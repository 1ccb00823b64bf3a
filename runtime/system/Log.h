#pragma once
// The trace log: silent unless switched on (--trace or DELMORA_TRACE=1). Secrets registered with
// Log::addSecret (passwords, tickets) are masked in every line, so no caller can leak them by
// tracing a request or a reply.
#include <QString>
#include <QStringList>
#include <functional>

#include "runtime/core/Value.h"

namespace rt {

class Log {
public:
    static bool enabled();
    static void setEnabled(bool on);
    /// Where lines go (standard error by default); tests capture them.
    static void setSink(std::function<void(const QString&)> sink);
    static void write(const QString& line);
    /// Masks this text wherever it appears in later lines. Empty or very short texts are ignored
    /// (masking "1" would garble every number).
    static void addSecret(const QString& secret);
    static void removeSecret(const QString& secret);
    static QString mask(const QString& line);
};

/// trace(a, b, ...): the arguments' texts joined by a space, as one log line.
template <class... A>
void trace(const A&... args) {
    if (!Log::enabled()) return;
    QStringList parts;
    (parts.append(Value(args).toString()), ...);
    Log::write(parts.join(QLatin1Char(' ')));
}

}  // namespace rt
