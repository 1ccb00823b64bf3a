#pragma once
// Sent around every change of the screen size: STAGE_RESIZING before the relayout (with the old
// visible area's corner), STAGE_RESIZED after it (with the new corner and the screen's size).
#include "runtime/display/Rectangle.h"
#include "runtime/events/Event.h"

class StageManagerEvent : public rt::Event {
    RT_OBJECT("stageManager::StageManagerEvent")
public:
    static inline const QString STAGE_RESIZED = QStringLiteral("STAGE_RESIZED");
    static inline const QString STAGE_RESIZING = QStringLiteral("STAGE_RESIZING");

    StageManagerEvent(QString type, const rt::Rectangle& stageRectangle)
        : rt::Event(std::move(type)), stageRectangle(stageRectangle) {}

    rt::Rectangle stageRectangle;

    rt::Ref<rt::Event> clone() const override { return rt::make<StageManagerEvent>(type(), stageRectangle); }
};
