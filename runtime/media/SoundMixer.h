#pragma once
// The one mixer every sound passes through: a global volume and balance over all channels and
// video streams, and stopping every channel at once.
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {

class SoundChannel;
class SoundTransform;

class SoundMixer {
public:
    /// A copy of the global transform.
    static Ref<SoundTransform> soundTransform();
    /// Takes a copy; null leaves the transform as it is.
    static void setSoundTransform(const Ref<SoundTransform>& transform);
    /// Stops every playing channel; none of them sends SOUND_COMPLETE.
    static void stopAll();
    static bool areSoundsInaccessible() { return false; }

    /// The global gains of the left and right side (safe on the audio device's thread).
    static double leftGain();
    static double rightGain();
    /// Runs `f` after each change of the global transform (streams that set their own volume
    /// follow it); answers a handle for removeChangeListener.
    static int addChangeListener(std::function<void()> f);
    static void removeChangeListener(int handle);

private:
    friend class SoundChannel;
    static void track(SoundChannel* channel);
    static void untrack(SoundChannel* channel);
};

}  // namespace rt
