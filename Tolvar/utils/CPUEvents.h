#pragma once
// The frame-rate monitor's report on each frame: in time, a little late, or badly late.
#include "runtime/events/Event.h"

class CPUEvents : public rt::Event {
    RT_OBJECT("utils::CPUEvents")
public:
    static inline const QString PERVECT_CPU = QStringLiteral("PERVECT_CPU");
    static inline const QString SLOW_CPU = QStringLiteral("SLOW_CPU");
    static inline const QString DOWN_CPU = QStringLiteral("DOWN_CPU");

    explicit CPUEvents(QString type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    rt::Ref<rt::Event> clone() const override { return rt::make<CPUEvents>(type(), bubbles(), cancelable()); }
};
