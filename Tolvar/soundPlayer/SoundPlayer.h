#pragma once
// The one sound service: a table of sounds, each registered by its caller under a numeric id and
// streamed from an address, played, paused, sought and re-levelled by id. Every change of volume
// is a ramp: a 100 ms timer moves each sound 0.1 a tick towards its target, so sounds fade in
// when they start and fade out before they stop. In the background the player can mute
// everything at once and stops the sounds marked silent in the background; back in front it
// restarts them where they were.
//
//   SoundPlayer::setUp(stage, true, false);
//   SoundPlayer::addSound(url, 1001, true, 0.8);   // looping, registered paused
//   SoundPlayer::play(1001);                        // fades in on the next ticks
//   SoundPlayer::pause(1001);                       // fades out, then stops where it was
//
// Events (SoundPlayerEvent) go to the stage given to setUp and to `eventsDispatch`. An id that
// was never added is answered quietly (see each member).
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/core/Ref.h"

namespace rt {
class ByteArray;
class SoundChannel;
class Stage;
class Timer;
}  // namespace rt
class SoundEventDispatcher;

class SoundPlayer {
public:
    /// Volume step per tick, and the tick in milliseconds.
    static constexpr double volSpeed = 0.1;
    static constexpr double timSpeed = 100;
    /// Second target of every sound event.
    static const rt::Ref<SoundEventDispatcher> eventsDispatch;
    /// The application is in front.
    static bool isActive;
    /// Mute every sound while the application is in the background.
    static bool diactiveAllOnBack;
    /// deactiveAll muted everything; coming to the front leaves it muted.
    static bool deactivated;

    /// Once only (later calls only replace a stage that is gone). With exitOnBackKey the device
    /// back key ends the application.
    static void setUp(rt::Stage* stage, bool muteOnBackground = false, bool exitOnBackKey = true);
    /// Registers the sound at `url` under `id`, paused at its start, replacing a sound of that id.
    static void addSound(const QString& url, uint32_t id, bool loop, double volume, double callerID = INFINITY,
                         bool silentOnBackground = true);
    /// Unpauses the sound: without startNow the next tick starts it at volume 0 and fades it in.
    /// With seek it first stops and moves to the fraction of its length; a non-zero endFraction
    /// stops it there (WORD_COMPLETED). stopCurrent cuts a sought sound's running play short.
    static void play(uint32_t id, bool startNow = false, bool seek = false, double seekFraction = 0,
                     bool stopCurrent = false, double endFraction = 0);
    /// Fades the sound out and stops it where it was; with now, stops it at once.
    static void pause(uint32_t id, bool now = false);
    static void removeSound(uint32_t id);
    /// The volume the sound fades to, clamped to 0..1.
    static void volumeContril(uint32_t id, double volume);

    /// The target volume; -1 for an unknown id.
    static double getVolume(uint32_t id);
    /// True when paused, and for an unknown id.
    static bool getStatuse_pause(uint32_t id);
    /// The part of the length played so far, 0 .. 1.
    static double getPlayedPrecent(uint32_t id);
    /// The length in ms once loaded, else 0.
    static double getMusicTime(uint32_t id);
    /// The part of the file loaded, 0 .. 1.
    static double getLoadedSoundPrecent(uint32_t id);
    static rt::Ref<rt::SoundChannel> getSoundChannle(uint32_t id);
    /// The address the sound loads from; "" for an unknown id.
    static QString getMusicTarget(uint32_t id);
    /// The whole sound as 44.1 kHz stereo float samples into `target`, read back from its start.
    static void getExtractedData(uint32_t id, rt::ByteArray& target);

    /// Mutes every sound until activateAll.
    static void deactiveAll();
    static void activateAll();

private:
    struct Entry;
    static std::vector<Entry>& table();
    static int gI(uint32_t id);
    static int gI(const void* soundOrChannel);
    static void timing();
    static void activate();
    static void deActivate();
    static void playSound(int index, double volume = 0);
    static void deactiveSound(int index, bool keepPausedFlag, bool stopChannel = true);
    static void SoundLoadCompleted(const void* sound);
    static void mySoundIsCompleted(const void* channel);
    static void soundNOtFounded(const QString& error);
    static void dispathcEvent(const QString& type, uint32_t id);
    static void applyVolume(Entry& entry, double volume);

    static rt::Ref<rt::Timer> tim;  // made by the set-up: its presence means the class is set up
    // The second target of the sound events, held weakly: the class is set up once for the run,
    // and a stage that is replaced (tests replace theirs) must not be kept with its whole display
    // tree. A set-up after that stage is gone takes the new one.
    static rt::WeakRef<rt::Stage> myStage;
};
