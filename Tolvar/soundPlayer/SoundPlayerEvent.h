#pragma once
// What the sound player tells about one of its sounds: the caller's id of the sound and the
// caller's own tag for it. Always bubbling; sent on the stage and on SoundPlayer::eventsDispatch.
#include <cmath>
#include <cstdint>

#include "runtime/events/Event.h"

class SoundPlayerEvent : public rt::Event {
    RT_OBJECT("soundPlayer::SoundPlayerEvent")
public:
    /// A channel was started, or play was called.
    static inline const QString PLAYED = QStringLiteral("soundPlayed");
    /// pause was called.
    static inline const QString PAUSED = QStringLiteral("soundPasued");
    /// A playing channel was stopped, or a sound that does not loop ended.
    static inline const QString STOPED = QStringLiteral("soundStoped");
    /// The sound finished loading.
    static inline const QString LOADED = QStringLiteral("LOADED");
    /// A segment play reached its end fraction.
    static inline const QString WORD_COMPLETED = QStringLiteral("WORD_COMPLETED");

    SoundPlayerEvent(QString type, uint32_t SoundID, double CallerID = INFINITY)
        : Event(std::move(type), true, false), SoundID(SoundID), CallerID(CallerID) {}

    uint32_t SoundID;
    double CallerID;

    rt::Ref<rt::Event> clone() const override { return rt::make<SoundPlayerEvent>(type(), SoundID, CallerID); }
};
