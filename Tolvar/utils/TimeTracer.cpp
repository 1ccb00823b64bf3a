/*
 * Writes a value's text and the runtime's millisecond timer to the trace log as one line.
 */
#include "Tolvar/utils/TimeTracer.h"

#include "runtime/core/Value.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

void TimeTracer::tr(const rt::Value& value) {
    rt::trace(QStringLiteral("\u2022 ") + value.toString() + QStringLiteral(" : ") + QString::number(rt::getTimer()));
}
