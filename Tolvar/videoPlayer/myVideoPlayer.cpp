/*
 * Plays a video file through a stream shared by the whole class, with controls that belong to each
 * player. playeMyVideo checks the file, stores its address and has the newest player rebuild
 * connection, stream and picture; the stream's metadata then sizes the picture and reveals the
 * controls. From there enterFrame moves the knob along with the playing time or, during a drag,
 * moves the stream to the knob. Pause and mute have no flags of their own: the current frames of
 * the two buttons are the state. Leaving the stage closes the stream.
 */
#include "videoPlayer/myVideoPlayer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStream.h"
#include "runtime/media/NetStreamClient.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/media/StageVideoAvailabilityEvent.h"
#include "runtime/media/Video.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

namespace {
// The stream's client: the player it was started for, reached weakly, so that a stream kept in
// the class never keeps a removed player alive.
class PlayerClient : public rt::Object, public rt::NetStreamClient {
public:
    explicit PlayerClient(myVideoPlayer* player) { player_.reset(player); }
    void onMetaData(const rt::Value& info) override {
        if (auto p = player_.lock()) p->onMetaData(info);
    }
    void onPlayStatus(const rt::Value& info) override {
        if (auto p = player_.lock()) p->onPlayStatus(info);
    }
    void onXMPData(const rt::Value& info) override {
        if (auto p = player_.lock()) p->onXMPData(info);
    }

private:
    rt::WeakRef<myVideoPlayer> player_;
};
}  // namespace

rt::Ref<rt::MovieClip> myVideoPlayer::backGround;
rt::Ref<rt::Video> myVideoPlayer::vid;
rt::Ref<rt::NetConnection> myVideoPlayer::nc;
rt::Ref<rt::NetStream> myVideoPlayer::ns;

myVideoPlayer::myVideoPlayer() : myVideoPlayer(rt::Symbol::of<myVideoPlayer>()) {}

// Any part may be absent from the artwork, so the pointers can be null and each use is guarded.
myVideoPlayer::myVideoPlayer(const rt::Symbol* art) : rt::MovieClip(art) {
    // The newest player takes over as the target of playeMyVideo.
    ME.reset(this);
    seekLine = gt(QStringLiteral("seek_line_mc"));
    seek = gt(QStringLiteral("seek_mc"));
    playBTN = gt(QStringLiteral("play_mc"));
    soundBTN = gt(QStringLiteral("sound_mc"));
    // A running clip would change its frame by itself, and the frame number is what the toggles
    // read.
    if (playBTN) playBTN->stop();
    if (soundBTN) soundBTN->stop();
    backGround = gt(QStringLiteral("back_mc"));
    controllStage();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &myVideoPlayer::unLoad);
    addEventListener(rt::Event::ENTER_FRAME, this, &myVideoPlayer::enterFrame);
    if (seek) seek->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &myVideoPlayer::startSeek);
    if (seekLine) seekLine->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &myVideoPlayer::seekLinePressd);
    if (playBTN) playBTN->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &myVideoPlayer::onPlayPressed);
    if (backGround) backGround->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &myVideoPlayer::onPlayPressed);
    if (soundBTN) soundBTN->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &myVideoPlayer::onSoundPressed);
    hideBTNs(true);
}

myVideoPlayer::~myVideoPlayer() = default;

rt::MovieClip* myVideoPlayer::gt(const QString& name) const { return Obj::get<rt::MovieClip>(name, this); }

void myVideoPlayer::hideBTNs(bool hide) {
    for (rt::MovieClip* part : {soundBTN.get(), playBTN.get(), seek.get(), seekLine.get()})
        if (part) part->setVisible(!hide);
}

// Called directly and as a listener: without a stage it registers itself for the arrival and
// returns, and once there is one it unregisters and does the real work.
void myVideoPlayer::controllStage() {
    if (!stage()) {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &myVideoPlayer::controllStage);
        return;
    }
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &myVideoPlayer::controllStage);
    stage()->addEventListener(rt::StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, this,
                              &myVideoPlayer::stageVideoIsReady);
    // Listened for on the stage, because the pointer may be released far from the knob that
    // started the drag.
    stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &myVideoPlayer::seekEnded);
}

void myVideoPlayer::playeMyVideo(const QString& address) {
    rt::trace(QStringLiteral("play this video : ") + address);
    rt::Ref<rt::File> file;
    // A path that cannot be resolved leaves file null and is then treated like a missing file.
    try {
        file = rt::File::applicationDirectory()->resolvePath(address);
    } catch (...) {
    }
    if (!file || !file->exists()) {
        rt::trace(QStringLiteral("VIDEO IS NOT EXISTED!!"));
        return;
    }
    // Kept only for a file that exists: the next restart of the stream plays it again.
    vid_target = address;
    // With no living player the address is only remembered.
    if (auto player = ME.lock()) player->setup();
}

void myVideoPlayer::close() {
    if (ns) ns->close();
}

void myVideoPlayer::setup() { stageVideoIsReady(); }

void myVideoPlayer::keepAwake(bool awake) {
    rt::NativeApplication::nativeApplication()->setSystemIdleMode(awake ? rt::SystemIdleMode::KEEP_AWAKE
                                                                        : rt::SystemIdleMode::NORMAL);
}

// Builds connection, stream and picture anew on every call, whether it comes from setup or from
// the stage's event. The order matters: the stream needs the connection, and the picture needs the
// stream.
void myVideoPlayer::stageVideoIsReady() {
    // The class's stream goes with the application, before the program's statics do.
    static const bool released = [] {
        qAddPostRoutine([] {
            if (ns) ns->close();
            ns = nullptr;
            nc = nullptr;
            vid = nullptr;
            backGround = nullptr;
        });
        return true;
    }();
    (void)released;
    // The old stream is closed before its reference is replaced, and the device may sleep until a
    // new video starts.
    if (ns) {
        keepAwake(false);
        ns->close();
    }
    nc = rt::make<rt::NetConnection>();
    // A null address means no media server, which is the mode for playing plain files.
    nc->connect(rt::Value(nullptr));
    ns = rt::make<rt::NetStream>(nc.get());
    auto client = rt::make<PlayerClient>(this);
    rt::LiveObjects::lasting(client.get());  // held by the class's stream, like the stream itself
    ns->setClient(client.get());
    // The picture is shared by the class, so the old one may still sit in another player.
    if (vid) Obj::remove(vid.get());
    vid = rt::make<rt::Video>(320, 240);
    vid->attachNetStream(ns.get());
    // Right above the background, under the controls: on top it would take their presses.
    rt::MovieClip* back = gt(QStringLiteral("back_mc"));
    // With the background at index 0 the picture goes to index 1; without a background it goes to
    // the very bottom.
    addChildAt(vid.get(), back ? getChildIndex(back) + 1 : 0);
    checkForReadyVideo();
}

void myVideoPlayer::checkForReadyVideo() {
    // The stage's event can come before any address was given; the stream then exists but stays
    // idle, and the device is not kept awake.
    if (vid_target.isEmpty()) return;
    keepAwake(true);
    ns->play(vid_target);
}

void myVideoPlayer::onMetaData(const rt::Value& info) {
    if (!info.isObject() || !backGround) return;
    rt::Object* meta = info.as<rt::Object>();
    double w = meta->get(QStringLiteral("width")).toNumber();
    double h = meta->get(QStringLiteral("height")).toNumber();
    // A stream that does not tell its size keeps the picture size it has (320 x 240 until told).
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) {
        w = vid->videoWidth() > 0 ? vid->videoWidth() : 320;
        h = vid->videoHeight() > 0 ? vid->videoHeight() : 240;
    }
    // The smaller ratio fits the picture whole. A 1280 x 960 video on a 640 x 360 background gives
    // min(0.5, 0.375) = 0.375, so 480 x 360 with vid_x = 80 and vid_y = 0.
    const double s = std::min(backGround->width() / w, backGround->height() / h);
    vid_width = s * w;
    vid_height = s * h;
    vid_x = (backGround->width() - vid_width) * 0.5;
    vid_y = (backGround->height() - vid_height) * 0.5;
    vid->setWidth(vid_width);
    vid->setHeight(vid_height);
    vid->setX(backGround->x() + vid_x);
    vid->setY(backGround->y() + vid_y);
    // A length that is not above zero, NaN included, keeps enterFrame idle.
    vid_duration = meta->get(QStringLiteral("duration")).toNumber();
    hideBTNs(false);
    // Frame 2 matches a stream that is already playing, so the next press pauses it.
    if (playBTN) playBTN->gotoAndStop(2);
    if (soundBTN) soundBTN->gotoAndStop(1);
    enterFrame();
}

void myVideoPlayer::onPlayStatus(const rt::Value&) { togglePause(nullptr, 0); }

void myVideoPlayer::enterFrame() {
    // Nothing to follow before a stream has been made and its length is known.
    if (!ns || !seekLine || !seek || !(vid_duration > 0)) return;
    if (!seeking) {
        // The played share of the length becomes a share of the bar: 25 s of 100 s on a bar at x =
        // 10, 200 wide, puts the knob at 60.
        seek->setX(seekLine->x() + (ns->time() / vid_duration) * seekLine->width());
        return;
    }
    // A pointer resting where the knob already is causes no further seek.
    if (seek->x() == mouseX()) return;
    const double left = seekLine->x();
    const double right = seekLine->x() + seekLine->width();
    seek->setX(std::clamp(mouseX(), left, right));
    // The same mapping backwards: a knob at 60 means 25 s. The right end, 210, would mean 100 s
    // and is held at 99, one second before the end.
    double t = (seek->x() - left) / seekLine->width() * vid_duration;
    if (t > vid_duration - 1) t = vid_duration - 1;
    ns->seek(std::floor(t));
}

void myVideoPlayer::startSeek() { seeking = true; }
void myVideoPlayer::seekLinePressd() { seeking = true; }
void myVideoPlayer::seekEnded() { seeking = false; }

// The default frame of -1 matches neither test, so the button's own frame decides; passing 1
// resumes whatever the button shows.
void myVideoPlayer::togglePause(rt::MouseEvent*, int frame) {
    if (!ns || !playBTN) return;
    if (playBTN->currentFrame() == 1 || frame == 1) {
        // Resuming within the last two seconds starts over: at 58.5 s of 60 the video goes back to
        // 0. While the length is NaN the comparison is false and playback simply goes on.
        if (ns->time() > vid_duration - 2) ns->seek(0);
        keepAwake(true);
        ns->resume();
        playBTN->gotoAndStop(2);
    } else if (playBTN->currentFrame() == 2 || frame == 0) {
        keepAwake(false);
        ns->pause();
        playBTN->gotoAndStop(1);
    }
}

void myVideoPlayer::toggleSound(rt::MouseEvent*, int frame) {
    if (!ns || !soundBTN) return;
    if (soundBTN->currentFrame() == 1 || frame == 1) {
        // Muting sets the volume to 0 and unmuting sets it to 1; no earlier volume is remembered.
        ns->setSoundTransform(rt::make<rt::SoundTransform>(0));
        soundBTN->gotoAndStop(2);
    } else if (soundBTN->currentFrame() == 2 || frame == 0) {
        ns->setSoundTransform(rt::make<rt::SoundTransform>(1));
        soundBTN->gotoAndStop(1);
    }
}

void myVideoPlayer::unLoad() {
    if (ns) {
        keepAwake(false);
        ns->close();
    }
    // The two stage listeners are taken off here, since the stage outlives the player and would go
    // on calling it.
    if (rt::Stage* s = stage()) {
        s->removeEventListener(rt::StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, this,
                               &myVideoPlayer::stageVideoIsReady);
        s->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &myVideoPlayer::seekEnded);
    }
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &myVideoPlayer::unLoad);
    removeEventListener(rt::Event::ENTER_FRAME, this, &myVideoPlayer::enterFrame);
}

RT_REGISTER_CLASS(myVideoPlayer, "videoPlayer.myVideoPlayer", "rt.display.MovieClip")
