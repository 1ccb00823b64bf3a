/*
 * Runs a table of sounds from one repeating timer. play and pause mainly set flags on an entry;
 * timing reads them on each tick, moves the volume one step and calls playSound or deactiveSound,
 * which start and stop the channel. setUp has to come first: until the timer exists, gI finds
 * nothing and addSound refuses. State changes are announced through dispathcEvent, whose listeners
 * may add or remove sounds, so several methods look an entry up again by id afterwards.
 */
#include "soundPlayer/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "Tolvar/utils/URLCorrector.h"
#include "runtime/display/Stage.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Timer.h"
#include "soundPlayer/SoundEventDispatcher.h"
#include "soundPlayer/SoundPlayerEvent.h"

using rt::make;
using rt::Ref;

// myPaused is what the caller wants and myStop is what the channel does, and the ramp works on the
// difference. Unpaused but stopped means waiting for a tick to start it; paused but not stopped
// means fading out. The level heard now is in myTrans, while myMaxVolume is the level the ramp
// heads for.
struct SoundPlayer::Entry {
    Ref<rt::Sound> mySound;
    Ref<rt::SoundTransform> myTrans;
    Ref<rt::SoundChannel> myChan;  // null until the first start
    uint32_t myID = 0;
    double myCallerID = INFINITY;
    bool silentOnBack = true;
    double myMaxVolume = 1;
    bool myLoop = false;
    bool myPaused = true;
    bool myStop = true;
    double myPosition = 0;   // ms where the next start begins
    double endPosition = 0;  // fraction where a segment play stops; 0 for none
    double myLength = 0;     // ms, known once loaded
    rt::EventDispatcher::Handle loadHandle = 0;
    rt::EventDispatcher::Handle errorHandle = 0;
};

const Ref<SoundEventDispatcher> SoundPlayer::eventsDispatch = make<SoundEventDispatcher>();
bool SoundPlayer::isActive = false;
bool SoundPlayer::diactiveAllOnBack = false;
bool SoundPlayer::deactivated = false;
Ref<rt::Timer> SoundPlayer::tim;
rt::WeakRef<rt::Stage> SoundPlayer::myStage;

// The vector is built on first use, so it does not depend on the initialisation order of the
// static members.
std::vector<SoundPlayer::Entry>& SoundPlayer::table() {
    static std::vector<Entry> entries;
    return entries;
}

namespace {

/// Runs one step of the player's work; a failure is logged and the caller goes on.
template <class F>
bool guarded(const char* what, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        rt::trace(QStringLiteral("SoundPlayer.%1 : ").arg(QLatin1String(what)) + QString::fromUtf8(e.what()));
        return false;
    }
}

void setMixerVolume(double volume) { rt::SoundMixer::setSoundTransform(make<rt::SoundTransform>(volume)); }

}  // namespace

// ---- set-up --------------------------------------------------------------------------------------

void SoundPlayer::setUp(rt::Stage* stage, bool muteOnBackground, bool exitOnBackKey) {
    // The timer marks the class as set up. Running the rest twice would register the application
    // listeners again and empty the table.
    if (tim) {
        if (myStage.expired()) myStage.reset(stage);
        return;
    }
    rt::trace(QStringLiteral("setUp !"));
    myStage.reset(stage);
    isActive = true;
    diactiveAllOnBack = muteOnBackground;
    rt::NativeApplication* app = rt::NativeApplication::nativeApplication();
    app->addEventListener(rt::Event::ACTIVATE, [](rt::Event&) { activate(); });
    app->addEventListener(rt::Event::DEACTIVATE, [](rt::Event&) { deActivate(); });
    if (exitOnBackKey) {
        app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [](rt::Event& e) {
            auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
            if (key && key->keyCode == rt::Keyboard::BACK) rt::NativeApplication::nativeApplication()->exit(0);
        });
    }
    table().clear();
    tim = make<rt::Timer>(timSpeed, 0);
    tim->addEventListener(rt::TimerEvent::TIMER, [](rt::Event&) { timing(); });
    tim->start();
}

// ---- the table -----------------------------------------------------------------------------------

int SoundPlayer::gI(uint32_t id) {
    if (!tim) return -1;
    const auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].myID == id) return int(i);
    return -1;
}

// Finds an entry by the address of its sound or channel, which is only compared. Null is refused
// because an entry not yet started has a null myChan and would match it.
int SoundPlayer::gI(const void* soundOrChannel) {
    if (!tim || !soundOrChannel) return -1;
    const auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].mySound.get() == soundOrChannel || t[i].myChan.get() == soundOrChannel) return int(i);
    return -1;
}

void SoundPlayer::addSound(const QString& url, uint32_t id, bool loop, double volume, double callerID,
                           bool silentOnBackground) {
    if (!tim) {
        rt::trace(QStringLiteral("soundPlayer Class , addSound : Error: SetUp this Class First"));
        return;
    }
    // Removing the old holder first keeps ids unique. If there was one, its PAUSED event, and
    // STOPED if it was running, go out before the new sound exists.
    removeSound(id);
    Entry e;
    e.mySound = make<rt::Sound>();
    e.myTrans = make<rt::SoundTransform>(volume);
    e.myID = id;
    e.myCallerID = callerID;
    e.silentOnBack = silentOnBackground;
    e.myMaxVolume = volume;
    e.myLoop = loop;
    rt::Sound* sound = e.mySound.get();
    // The listener holds a plain pointer, since a Ref stored inside the sound itself would keep it
    // alive for good.
    e.loadHandle = sound->addEventListener(rt::Event::COMPLETE, [sound](rt::Event&) { SoundLoadCompleted(sound); });
    e.errorHandle = sound->addEventListener(rt::IOErrorEvent::IO_ERROR, [](rt::Event& ev) {
        auto* io = dynamic_cast<rt::IOErrorEvent*>(&ev);
        soundNOtFounded(io ? io->text : QString());
    });
    // The entry goes into the table before the load begins, because SoundLoadCompleted has to find
    // it there.
    table().push_back(std::move(e));
    sound->load(make<rt::URLRequest>(URLCorrector::correct(url)));
}

void SoundPlayer::removeSound(uint32_t id) {
    if (gI(id) < 0) return;
    pause(id, true);
    const int i = gI(id);  // listeners of the events may have changed the table
    if (i < 0) return;
    Entry& e = table()[size_t(i)];
    e.mySound->removeEventListener(rt::Event::COMPLETE, e.loadHandle);
    e.mySound->removeEventListener(rt::IOErrorEvent::IO_ERROR, e.errorHandle);
    table().erase(table().begin() + i);
}

// ---- play, pause, volume -------------------------------------------------------------------------

void SoundPlayer::play(uint32_t id, bool startNow, bool seek, double seekFraction, bool stopCurrent,
                       double endFraction) {
    int i = gI(id);
    if (i < 0) return;
    if (seek) {
        // Marking the entry stopped is what lets playSound start it again. Without stopCurrent the
        // old channel sounds on, and its end is later ignored by mySoundIsCompleted.
        deactiveSound(i, false, stopCurrent);
        if ((i = gI(id)) < 0) return;
        Entry& e = table()[size_t(i)];
        // The fraction is held within the sound: with a length of 60000 ms, 0.25 gives 15000 and
        // 1.5 gives 60000. Before loading has finished the length is 0, so the position is 0 too.
        e.myPosition = std::min(e.myLength, std::max(0.0, e.myLength * seekFraction));
    }
    Entry& e = table()[size_t(i)];
    e.myPaused = false;
    // Overwritten by each call, so a plain play also clears the end of an earlier segment.
    e.endPosition = endFraction;
    // Starts straight at the target volume, without a fade. A sound already running is left as it
    // is.
    if (startNow) playSound(i, e.myMaxVolume);
    dispathcEvent(SoundPlayerEvent::PLAYED, id);
}

void SoundPlayer::pause(uint32_t id, bool now) {
    const int i = gI(id);
    if (i < 0) return;
    // Without now this flag is all that changes, and timing does the rest. From volume 0.25 the
    // ticks give 0.15, 0.05 and 0, and the fourth stops the channel.
    table()[size_t(i)].myPaused = true;
    if (now) deactiveSound(i, false, true);
    dispathcEvent(SoundPlayerEvent::PAUSED, id);
}

void SoundPlayer::volumeContril(uint32_t id, double volume) {
    const int i = gI(id);
    if (i < 0) return;
    table()[size_t(i)].myMaxVolume = std::clamp(volume, 0.0, 1.0);
}

// myTrans is updated even when there is no channel, because timing reads the present level from it
// to work out the next step.
void SoundPlayer::applyVolume(Entry& e, double volume) {
    e.myTrans->volume = volume;
    if (e.myChan) e.myChan->setSoundTransform(e.myTrans);
}

// Does nothing for a sound that is already running, so timing can call it on every tick. The index
// must be valid.
void SoundPlayer::playSound(int index, double volume) {
    Entry& e = table()[size_t(index)];
    if (!e.myStop) return;
    e.myPaused = false;
    e.myStop = false;
    const uint32_t id = e.myID;
    guarded("playSound", [&] {
        e.myTrans->volume = std::min(e.myMaxVolume, volume);
        e.myChan = e.mySound->play(e.myPosition, 0, {});
        if (!e.myChan) return;
        e.myChan->setSoundTransform(e.myTrans);
        rt::SoundChannel* channel = e.myChan.get();
        channel->addEventListener(rt::Event::SOUND_COMPLETE, [channel](rt::Event&) { mySoundIsCompleted(channel); });
    });
    dispathcEvent(SoundPlayerEvent::PLAYED, id);
}

// keepPausedFlag leaves myPaused alone, so a sound stopped only because the application went to
// the background is started again by timing once it is back in front. The saved channel position
// is where that start begins.
void SoundPlayer::deactiveSound(int index, bool keepPausedFlag, bool stopChannel) {
    Entry& e = table()[size_t(index)];
    if (e.myStop) return;
    const uint32_t id = e.myID;
    guarded("deactiveSound", [&] {
        if (!keepPausedFlag) e.myPaused = true;
        e.myStop = true;
        if (e.myChan) e.myPosition = e.myChan->position();
        if (stopChannel && e.myChan) e.myChan->stop();
    });
    dispathcEvent(SoundPlayerEvent::STOPED, id);
}

// ---- the ramp ------------------------------------------------------------------------------------

void SoundPlayer::timing() {
    // The size is read afresh on each pass, since listeners called from the loop may shrink the
    // table.
    for (size_t i = 0; i < table().size(); ++i) {
        const uint32_t id = table()[i].myID;
        bool fadingOut = false;
        const bool ok = guarded("timing", [&] {
            Entry& e = table()[i];
            // Sounds not marked silentOnBack skip this branch in the background and keep playing.
            if (!(e.myPaused || (!isActive && e.silentOnBack))) return;
            fadingOut = true;
            const double v = e.myTrans->volume;
            if (v <= 0) deactiveSound(int(i), !isActive, true);
            else applyVolume(e, std::max(0.0, v - volSpeed));
        });
        if (fadingOut || !ok) continue;
        if (i >= table().size() || table()[i].myID != id) continue;
        guarded("timing", [&] {
            // A stopped sound starts at 0 and gets its first step in this same tick. With a target
            // of 0.25 the ticks give 0.1, 0.2 and 0.25.
            playSound(int(i), 0);
            Entry& e = table()[i];
            const double v = e.myTrans->volume;
            if (v < e.myMaxVolume) applyVolume(e, std::min(e.myMaxVolume, v + volSpeed));
            else if (v > e.myMaxVolume) applyVolume(e, v - volSpeed);
        });
        // Listeners of PLAYED may have put another sound at this index; the id tells, and the rest
        // waits for a later tick.
        if (i >= table().size() || table()[i].myID != id) continue;
        guarded("timing", [&] {
            const Entry& e = table()[i];
            // The fraction stays 0 until the length is known, so a segment cannot end before
            // loading has finished. It is checked once a tick, so the stop can come slightly late.
            // Listeners get STOPED, PAUSED and then WORD_COMPLETED.
            if (e.endPosition != 0 && getPlayedPrecent(id) >= e.endPosition) {
                pause(id, true);
                dispathcEvent(SoundPlayerEvent::WORD_COMPLETED, id);
            }
        });
    }
}

// ---- sound and application events ----------------------------------------------------------------

void SoundPlayer::mySoundIsCompleted(const void* channel) {
    const int i = gI(channel);
    if (i < 0) return;
    Entry& e = table()[size_t(i)];
    if (e.myChan.get() != channel) return;  // an overlapped earlier play of the same sound
    // Remembered before the flag is overwritten: a looping sound that ends during its fade-out
    // must not start over.
    const bool wasPaused = e.myPaused;
    e.myPaused = true;
    e.myStop = true;
    if (e.myLoop && !wasPaused) {
        e.myPosition = 0;
        // Restarts at the present level, so a loop does not fade in anew on each round.
        playSound(i, e.myTrans->volume);
    } else {
        e.myPosition = e.myLength;
        dispathcEvent(SoundPlayerEvent::STOPED, e.myID);
    }
}

void SoundPlayer::SoundLoadCompleted(const void* sound) {
    const int i = gI(sound);
    if (i < 0) return;
    Entry& e = table()[size_t(i)];
    e.myLength = e.mySound->length();
    e.mySound->removeEventListener(rt::Event::COMPLETE, e.loadHandle);
    // Copied now because the event sent by playSound may change the table and leave e dangling.
    const uint32_t id = e.myID;
    // A play requested while loading may already have been started by a tick, and then this call
    // has no effect.
    if (!e.myPaused) playSound(i, 0);
    dispathcEvent(SoundPlayerEvent::LOADED, id);
}

void SoundPlayer::soundNOtFounded(const QString& error) { rt::trace(QStringLiteral("Sound error : ") + error); }

void SoundPlayer::deActivate() {
    // This alone makes timing fade out the silentOnBack sounds; the mixer mutes everything at
    // once.
    isActive = false;
    if (diactiveAllOnBack) setMixerVolume(0);
}

void SoundPlayer::activate() {
    isActive = true;
    // A mute set by deactiveAll outlasts the return to the front and is lifted by activateAll.
    if (diactiveAllOnBack && !deactivated) setMixerVolume(1);
}

void SoundPlayer::deactiveAll() {
    deactivated = true;
    setMixerVolume(0);
}

void SoundPlayer::activateAll() {
    deactivated = false;
    setMixerVolume(1);
}

void SoundPlayer::dispathcEvent(const QString& type, uint32_t id) {
    const int i = gI(id);
    // Read once before sending, so both targets get the same tag even if a stage listener removes
    // the sound. An id no longer in the table gets INFINITY.
    const double callerID = i < 0 ? INFINITY : table()[size_t(i)].myCallerID;
    if (auto stage = myStage.lock()) stage->dispatchEvent(make<SoundPlayerEvent>(type, id, callerID));
    eventsDispatch->dispatchEvent(make<SoundPlayerEvent>(type, id, callerID));
}

// ---- reading -------------------------------------------------------------------------------------

double SoundPlayer::getVolume(uint32_t id) {
    const int i = gI(id);
    return i < 0 ? -1 : table()[size_t(i)].myMaxVolume;
}

bool SoundPlayer::getStatuse_pause(uint32_t id) {
    const int i = gI(id);
    return i < 0 || table()[size_t(i)].myPaused;
}

double SoundPlayer::getPlayedPrecent(uint32_t id) {
    const int i = gI(id);
    if (i < 0) return 0;
    const Entry& e = table()[size_t(i)];
    if (e.myLength == 0) return 0;
    // A running channel knows its position; otherwise the saved one counts. 15000 of 60000 ms
    // gives 0.25.
    const double at = (e.myStop || !e.myChan) ? e.myPosition : e.myChan->position();
    return at / e.myLength;
}

double SoundPlayer::getMusicTime(uint32_t id) {
    const int i = gI(id);
    return i < 0 ? 0 : table()[size_t(i)].myLength;
}

double SoundPlayer::getLoadedSoundPrecent(uint32_t id) {
    const int i = gI(id);
    if (i < 0) return 0;
    const rt::Sound& s = *table()[size_t(i)].mySound;
    return s.bytesTotal() < 1 ? 0 : s.bytesLoaded() / s.bytesTotal();
}

// Null for an unknown id and for a sound that was never started.
Ref<rt::SoundChannel> SoundPlayer::getSoundChannle(uint32_t id) {
    const int i = gI(id);
    return i < 0 ? Ref<rt::SoundChannel>() : table()[size_t(i)].myChan;
}

QString SoundPlayer::getMusicTarget(uint32_t id) {
    const int i = gI(id);
    return i < 0 ? QString() : table()[size_t(i)].mySound->url();
}

void SoundPlayer::getExtractedData(uint32_t id, rt::ByteArray& target) {
    const int i = gI(id);
    if (i < 0) {
        rt::trace(QStringLiteral("SoundPlayer.getExtractedData : no sound with the id ") + QString::number(id));
        return;
    }
    const Entry& e = table()[size_t(i)];
    // The length in ms becomes a sample count: 2000 ms asks for 88200. Before loading has finished
    // it is 0, so no samples are requested.
    e.mySound->extract(target, std::floor(e.myLength / 1000 * 44100), 0);
    // Rewound so that the caller reads from the beginning.
    target.setPosition(0);
}
