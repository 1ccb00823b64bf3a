#pragma once
// Frame-driven fades and timeline stepping without a tweening library: a clip's alpha moves by a
// fixed step on every frame until it reaches 1 or 0, then a function is called; a timeline can
// be walked backwards or forwards one frame per frame.
//
//   AnimData::fadeOut(view, [this] { Obj::remove(view); });
//
// A clip has at most one fade: starting another one forgets the first without calling its
// function. A fade is dropped silently when its clip leaves the stage.
#include <functional>

namespace rt {
class MovieClip;
}

class AnimData {
public:
    using Done = std::function<void()>;

    /// The alpha step per frame when a fade is started with speed 0 (a full fade takes 20 frames).
    static double alphaV;

    /// Raises the clip's alpha from where it is by |speed| per frame (0: alphaV) up to 1.
    static void fadeIn(rt::MovieClip* clip, Done onDone = {}, double speed = 0);
    /// Lowers the clip's alpha from where it is by |speed| per frame (0: alphaV) down to 0.
    static void fadeOut(rt::MovieClip* clip, Done onDone = {}, double speed = 0);
    /// Stops the clip's fade where it is; its function is not called.
    static void cansel(rt::MovieClip* clip);
    /// Forgets the clip's fade and its listeners; nothing when it has none.
    static void deleteDataAbout(rt::MovieClip* clip);

    /// Steps the clip's timeline back one frame per frame until frame 1.
    static void rewind(rt::MovieClip* clip);
    /// Steps the clip's timeline on one frame per frame until its last frame.
    static void forward(rt::MovieClip* clip);

private:
    static void act(rt::MovieClip* clip, Done onDone, double signedSpeed);
};
