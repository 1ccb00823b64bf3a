#pragma once
// The background music of pages. Each page record may name a music file and its volume; the
// manager keeps two music channels of the sound player and cross-fades between them when the
// music changes: the playing channel fades out while the new music is registered on the spare
// one and fades in, then the two swap roles. Whether the user wants music at all is kept in the
// local shared object "lastMusicState" (key `state`).
//
//   ContentSoundManager::setUp(stage);                                  // the home page's music
//   ContentSoundManager::changeMainMusic(page->musicURL, page->musicVolume);
//
// The same address again, or none, keeps the music going and only takes the new volume.
#include <QString>
#include <cmath>
#include <cstdint>

namespace rt {
class SharedObject;
class Stage;
}  // namespace rt

class ContentSoundManager {
public:
    /// The sound player's channels of the page engine.
    static constexpr uint32_t MusicID = 1001;
    static constexpr uint32_t MusicID2 = 1004;
    static constexpr uint32_t EffectsID = 1002;
    static constexpr uint32_t NarationID = 1003;

    /// Chooses the channels, sets the sound player up and starts the home page's music (playing
    /// on only when the stored preference wants music).
    static void setUp(rt::Stage* stage);
    /// False only when both channels are paused (or hold nothing).
    static bool MusicIsPlaying();
    /// Stops every other sound and lets the music go on from where it was (once its file has
    /// loaded again).
    static void killOtherSounds();
    /// Plays the music (fading in), or from `position` (a fraction of its length) at once; the
    /// preference becomes "music wanted".
    static void startMusic(double position = NAN);
    /// Fades the music out; the preference becomes "no music".
    static void pauseMusic();
    static void muteMusic();
    static void unMuteMusit();
    /// The music of a new page: an empty address before any music played means the home page's.
    static void changeMainMusic(const QString& musicURL = QStringLiteral(""), double volume = 1);

    /// The address on the current channel; null before any music.
    static QString lastPlayingMusic;
    static double lastMusicVolume;
    static uint32_t currentSoundId;
    static uint32_t otherSoundId;

private:
    static rt::SharedObject& lastMusicState();
    static void storeState(bool wanted);
};
