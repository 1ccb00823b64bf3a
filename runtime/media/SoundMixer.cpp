/*
 * Keeps the global volume and pan, the list of playing channels and the listeners to be told of a
 * change. Setting the transform works out both gains once and stores them as atomics, so the audio
 * thread can read them without touching the rest, which has no locking. Channels enter the list
 * through track when they start and leave it through untrack.
 */
#include "runtime/media/SoundMixer.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundTransform.h"

namespace rt {

namespace {
struct Mixer {
    double volume = 1;
    double pan = 0;
    std::atomic<double> left{1}, right{1};
    std::vector<WeakRef<SoundChannel>> channels;
    std::map<int, std::function<void()>> listeners;
    int nextHandle = 1;
};
// Never destroyed: streams held by statics leave the mixer's listeners in their destructors at exit.
Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}
}  // namespace

Ref<SoundTransform> SoundMixer::soundTransform() { return make<SoundTransform>(mixer().volume, mixer().pan); }

void SoundMixer::setSoundTransform(const Ref<SoundTransform>& transform) {
    if (!transform) return;
    Mixer& m = mixer();
    m.volume = transform->volume;
    m.pan = transform->pan;
    m.left.store(transform->leftGain());
    m.right.store(transform->rightGain());
    // Run from a copy, because a listener may add or remove listeners, which would upset a walk
    // over the map itself.
    const auto listeners = m.listeners;
    for (const auto& [handle, f] : listeners) f();
}

void SoundMixer::stopAll() {
    // stop() leads to untrack, which erases from the list, so the walk goes over a copy.
    const std::vector<WeakRef<SoundChannel>> channels = mixer().channels;
    for (const auto& w : channels)
        if (Ref<SoundChannel> c = w.lock()) c->stop();
}

double SoundMixer::leftGain() { return mixer().left.load(); }
double SoundMixer::rightGain() { return mixer().right.load(); }

int SoundMixer::addChangeListener(std::function<void()> f) {
    const int handle = mixer().nextHandle++;
    mixer().listeners[handle] = std::move(f);
    return handle;
}

void SoundMixer::removeChangeListener(int handle) { mixer().listeners.erase(handle); }

void SoundMixer::track(SoundChannel* channel) {
    auto& all = mixer().channels;
    all.erase(std::remove_if(all.begin(), all.end(), [](const WeakRef<SoundChannel>& w) { return w.expired(); }),
              all.end());
    all.emplace_back(channel);
}

void SoundMixer::untrack(SoundChannel* channel) {
    auto& all = mixer().channels;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [channel](const WeakRef<SoundChannel>& w) {
                                 // A channel also gets here from its destructor, when its weak
                                 // reference may already read as expired; either test removes it.
                                 return w.expired() || w.unsafeGet() == channel;
                             }),
              all.end());
}

}  // namespace rt
