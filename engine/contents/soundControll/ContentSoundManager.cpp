/*
 * Runs the page music on two sound player channels that trade places. changeMainMusic loads a new
 * address on otherSoundId and then swaps the ids, so pausing, starting and muting address only
 * currentSoundId. The user's wish is a separate, stored flag: pauseMusic and startMusic write it,
 * while muting and changing the music do not. setUp must run first, since it sets both ids and the
 * player.
 */
#include "contents/soundControll/ContentSoundManager.h"

#include <cmath>
#include <memory>
#include <utility>

#include "contents/Contents.h"
#include "contents/PageData.h"
#include "runtime/core/Value.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Log.h"
#include "soundPlayer/SoundEventDispatcher.h"
#include "soundPlayer/SoundPlayer.h"
#include "soundPlayer/SoundPlayerEvent.h"

QString ContentSoundManager::lastPlayingMusic;
double ContentSoundManager::lastMusicVolume = NAN;
uint32_t ContentSoundManager::currentSoundId = 0;
uint32_t ContentSoundManager::otherSoundId = 0;

namespace {
const QString kState = QStringLiteral("state");
}

rt::SharedObject& ContentSoundManager::lastMusicState() {
    // Asked for each time (getLocal keeps one store per name), so a store read again after the
    // shared objects were released is the one written.
    return *rt::SharedObject::getLocal(QStringLiteral("lastMusicState"), QStringLiteral("/"));
}

void ContentSoundManager::storeState(bool wanted) {
    // Set before the flush is tried, so when saving fails the choice still holds for this run.
    lastMusicState().data()->set(kState, wanted);
    try {
        lastMusicState().flush();
    } catch (const std::exception& e) {
        rt::trace(QStringLiteral("ContentSoundManager : the music preference was not saved : ") +
                  QString::fromUtf8(e.what()));
    }
}

void ContentSoundManager::setUp(rt::Stage* stage) {
    currentSoundId = Contents::id_music;
    otherSoundId = Contents::id_music2;
    SoundPlayer::setUp(stage, true, false);
    changeMainMusic(QStringLiteral(""), 1);
    const rt::Value state = lastMusicState().data()->get(kState);
    if (state.isNullish()) storeState(true);
    if (lastMusicState().data()->get(kState).toBoolean()) SoundPlayer::play(currentSoundId);
}

bool ContentSoundManager::MusicIsPlaying() {
    return !(SoundPlayer::getStatuse_pause(currentSoundId) && SoundPlayer::getStatuse_pause(otherSoundId));
}

void ContentSoundManager::changeMainMusic(const QString& musicURL, double volume) {
    // Read before anything is paused: after the pause below both channels could report paused, and
    // the new music would not be started.
    const bool musicWasPlaying = MusicIsPlaying();
    QString url = musicURL;
    // lastPlayingMusic stays null until an address is registered, so if the home page names no
    // music, a later empty address asks the home page again.
    if (lastPlayingMusic.isNull() && url.isEmpty()) {
        const rt::Ref<PageData> home = Contents::homePage();
        url = home->musicURL;
        volume = home->musicVolume;
    }
    lastMusicVolume = volume;
    if (url.isEmpty() || url == lastPlayingMusic) {
        rt::trace(QStringLiteral("Music is duplicated on ContentSoundManager.changeMainMusic : ") + url);
        // With a.mp3 current at volume 1, a page asking for a.mp3 at 0.3, or for no music at 0.3,
        // keeps it as it is and only lowers it to 0.3.
        SoundPlayer::volumeContril(currentSoundId, volume);
        rt::trace(QStringLiteral("Change volume to : ") + QString::number(volume));
        return;
    }
    rt::trace(QStringLiteral("Change the music to : ") + url);
    rt::trace(QStringLiteral("Change volume to : ") + QString::number(volume));
    rt::trace(QStringLiteral("Pause the sound : ") + QString::number(currentSoundId));
    SoundPlayer::pause(currentSoundId);
    rt::trace(QStringLiteral("Add the sound : ") + QString::number(otherSoundId));
    SoundPlayer::addSound(url, otherSoundId, true, volume, INFINITY, true);
    // If the earlier music was paused, the new file is registered but not started; after the swap
    // it is on currentSoundId, where startMusic finds it.
    if (lastPlayingMusic.isNull() || musicWasPlaying) {
        rt::trace(QStringLiteral("lastPlayingMusic : ") + lastPlayingMusic);
        rt::trace(QStringLiteral("musicWasPlaying : ") + QString::fromLatin1(musicWasPlaying ? "true" : "false"));
        SoundPlayer::play(otherSoundId);
    }
    lastPlayingMusic = url;
    // With channel 1 current and 2 spare, 1 is paused, the file goes on 2 and 2 becomes current;
    // the next change reuses 1.
    std::swap(currentSoundId, otherSoundId);
}

void ContentSoundManager::pauseMusic() {
    SoundPlayer::pause(currentSoundId);
    storeState(false);
}

void ContentSoundManager::startMusic(double position) {
    if (std::isnan(position)) {
        SoundPlayer::play(currentSoundId);
    } else {
        rt::trace(QStringLiteral("soundPose  : ") + QString::number(position));
        SoundPlayer::play(currentSoundId, true, true, position);
    }
    storeState(true);
}

void ContentSoundManager::killOtherSounds() {
    // Both values are taken before pauseMusic, which ends playback and stores "no music";
    // startMusic in the listener below stores the wish for music again.
    const bool wasPlaying = MusicIsPlaying();
    const double position = SoundPlayer::getPlayedPrecent(currentSoundId);
    pauseMusic();
    rt::SoundMixer::stopAll();
    SoundPlayer::addSound(lastPlayingMusic, currentSoundId, true, lastMusicVolume, INFINITY, true);
    if (!wasPlaying) return;
    // A sound can only be sought once its length is known: the music goes on from where it was
    // when its file has loaded again.
    const uint32_t channel = currentSoundId;
    // The handle is known only once addEventListener returns, yet the callback needs it to remove
    // itself, so both share it.
    auto resume = std::make_shared<rt::EventDispatcher::Handle>(0);
    *resume = SoundPlayer::eventsDispatch->addEventListener(
        SoundPlayerEvent::LOADED, [channel, position, resume](rt::Event& e) {
            if (static_cast<SoundPlayerEvent&>(e).SoundID != channel) return;
            SoundPlayer::eventsDispatch->removeEventListener(SoundPlayerEvent::LOADED, *resume);
            // If the page music changed during loading, the ids have swapped, and the old music
            // must not start over the new one.
            if (channel == currentSoundId) startMusic(position);
        });
}

void ContentSoundManager::muteMusic() { SoundPlayer::volumeContril(currentSoundId, 0); }

void ContentSoundManager::unMuteMusit() { SoundPlayer::volumeContril(currentSoundId, 1); }
