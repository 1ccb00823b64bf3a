#pragma once
// The video player with its own controls: a background in which the picture is fitted whole, a
// play/pause button (frame 1 offers play, frame 2 pause), a sound button (frame 1 on, frame 2
// muted) and a seek bar with a draggable knob. One player plays at a time: the stream, the picture
// and the address are the class's, and the player made last is the one that plays.
//
//   auto player = rt::make<myVideoPlayer>();
//   addChild(player.get());
//   myVideoPlayer::playeMyVideo(path);          // a missing file leaves the current stream alone
//   ...
//   myVideoPlayer::close();
//
// The device is kept awake while the video plays and may sleep again when it pauses, ends or the
// player leaves the stage (which also closes the stream). The controls show once the stream's
// metadata has arrived.
#include <QString>
#include <cmath>

#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
class NetConnection;
class NetStream;
class Value;
class Video;
}  // namespace rt

class myVideoPlayer : public rt::MovieClip {
    RT_OBJECT("videoPlayer::myVideoPlayer")
public:
    myVideoPlayer();
    explicit myVideoPlayer(const rt::Symbol* art);
    ~myVideoPlayer() override;

    /// Plays the file at the address (relative to the application folder, or absolute) in the
    /// player made last, from its start; an address that names no file changes nothing.
    static void playeMyVideo(const QString& address);
    /// Closes the current stream, if there is one.
    static void close();

    void setup();
    /// The stream's client calls.
    void onMetaData(const rt::Value& info);
    void onPlayStatus(const rt::Value& info);
    void onXMPData(const rt::Value& info) {}

    rt::Ref<rt::MovieClip> seekLine;
    rt::Ref<rt::MovieClip> seek;
    rt::Ref<rt::MovieClip> playBTN;
    rt::Ref<rt::MovieClip> soundBTN;
    bool seeking = false;

    static inline rt::WeakRef<myVideoPlayer> ME;
    static rt::Ref<rt::MovieClip> backGround;
    static rt::Ref<rt::Video> vid;
    static rt::Ref<rt::NetConnection> nc;
    static rt::Ref<rt::NetStream> ns;
    static inline QString vid_target;
    static inline double vid_duration = NAN;
    static inline double vid_width = NAN;
    static inline double vid_height = NAN;
    static inline double vid_x = NAN;
    static inline double vid_y = NAN;

private:
    void controllStage();
    void unLoad();
    void seekEnded();
    void startSeek();
    void hideBTNs(bool hide = true);
    rt::MovieClip* gt(const QString& name) const;
    void stageVideoIsReady();
    void checkForReadyVideo();
    void enterFrame();
    void seekLinePressd();
    void togglePause(rt::MouseEvent* event, int frame = -1);
    void toggleSound(rt::MouseEvent* event, int frame = -1);
    void onPlayPressed(rt::MouseEvent& event) { togglePause(&event); }
    void onSoundPressed(rt::MouseEvent& event) { toggleSound(&event); }
    static void keepAwake(bool awake);
};
