#include "Hints.h"

#include "Lang.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

namespace {
bool open = false;
unsigned autoClose = 0;
}  // namespace

void Hints::show(const QString& text, bool withBack, int closeAfterMs) {
    // One window: a new dialog replaces the one shown, together with its automatic close.
    hide();
    const int ms = closeAfterMs == -1 ? int(showTimer) : closeAfterMs;
    QString line = QStringLiteral("Hint: ") + text;
    if (withBack) line += QStringLiteral(" [") + Lang::t(QStringLiteral("back")) + QLatin1Char(']');
    rt::Log::write(line);
    open = true;
    if (ms > 0) autoClose = rt::setTimeout([] { autoClose = 0, open = false; }, ms);
}

void Hints::hide() {
    if (autoClose) rt::clearTimeout(autoClose);
    autoClose = 0;
    open = false;
}

bool Hints::isOpen() { return open; }
